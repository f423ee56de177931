#!/usr/bin/env python3
"""Prints the benchmark table of bench/run.sh: time (median of the
repetitions) and instructions per call for each case and way, with ratios to
the direct call and to libffi (the invoker in each mode: compiled, out of
line in zarnik::compiled, and header-only), then the compile cost of a
user's file in each mode and of the TU that instantiates all 363 signatures,
against a TU of standard headers only, and the code size of zarnik::compiled.
Writes the figures to <results>/summary.json as well, for bench/chart.py."""

import argparse
import glob
import json
import os
import re
import statistics
import subprocess
import tempfile

WAYS = ["direct", "thunk_only", "invoke", "invoke_header_only", "prepared",
        "ffi_prep_call", "ffi_prepared"]
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def times(path):
    with open(path) as f:
        data = json.load(f)
    result = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") == "median":
            result[b["run_name"]] = b["cpu_time"]
    return result


def instructions(folder, calls):
    result = {}
    for path in glob.glob(os.path.join(folder, "callgrind.out.*")):
        name = total = None
        with open(path) as f:
            for line in f:
                m = re.match(r"desc: Trigger: Client Request: (.*)", line)
                if m:
                    name = m.group(1).strip()
                m = re.match(r"totals: (\d+)", line)
                if m:
                    total = int(m.group(1))
        if name and total is not None:
            result[name] = total / calls
    return result


def compile_cost(cxx, source, defines=(), runs=3):
    """Median wall time, largest peak RSS (MB), `size` text (code, read-only
    data, unwind tables) and code alone (.text sections) of one TU."""
    walls, rss = [], []
    with tempfile.TemporaryDirectory() as tmp:
        obj = os.path.join(tmp, "tu.o")
        for _ in range(runs):
            start = os.times().elapsed
            proc = subprocess.Popen([cxx, "-std=c++17", "-O2", "-I", ROOT]
                                    + [f"-D{d}" for d in defines]
                                    + ["-c", source, "-o", obj])
            _, status, usage = os.wait4(proc.pid, 0)
            walls.append(os.times().elapsed - start)
            if status != 0:
                raise SystemExit(f"compiling {source} failed")
            rss.append(usage.ru_maxrss / 1024)
        size = subprocess.run(["size", obj], capture_output=True, text=True,
                              check=True).stdout.splitlines()[1].split()
        code = 0
        for line in subprocess.run(["size", "-A", obj], capture_output=True,
                                   text=True, check=True).stdout.splitlines():
            parts = line.split()
            if len(parts) >= 2 and parts[0].startswith(".text"):
                code += int(parts[1])
    return statistics.median(walls), max(rss), int(size[0]), code


def library_text(path):
    """The `size` text of a static library: all its members together."""
    lines = subprocess.run(["size", "-t", path], capture_output=True,
                           text=True, check=True).stdout.splitlines()
    return int(lines[-1].split()[0])


def header_only(results):
    """The header-only run's figures, renamed to the way invoke_header_only."""
    return {k.replace("/invoke", "/invoke_header_only"): v
            for k, v in results.items() if k.endswith("/invoke")}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--results", required=True)
    ap.add_argument("--calls", type=int, required=True)
    ap.add_argument("--cxx", required=True)
    ap.add_argument("--machine", default="")
    ap.add_argument("--library", required=True,
                    help="the static library of zarnik::compiled")
    args = ap.parse_args()

    ns = times(os.path.join(args.results, "time.json"))
    ir = instructions(os.path.join(args.results, "callgrind"), args.calls)
    only = os.path.join(args.results, "header_only")
    ns.update(header_only(times(os.path.join(only, "time.json"))))
    ir.update(header_only(instructions(os.path.join(only, "callgrind"),
                                       args.calls)))
    cases = []
    for name in ns:
        case = name.rsplit("/", 1)[0]
        if case not in cases:
            cases.append(case)
    compiler = os.path.basename(args.cxx)

    version = subprocess.run([args.cxx, "--version"], capture_output=True,
                             text=True).stdout.splitlines()[0]
    print(f"machine: {args.machine}")
    print(f"compiler: {version}, -O2")
    print("per call: time = median CPU ns of 5 repetitions, "
          "Ir = instructions per loop iteration (callgrind)")
    print()
    head = ("| case | way | ns | Ir | ns / direct | Ir / direct "
            "| ns / invoke | Ir / invoke |")
    print(head)
    print("|" + "---|" * 8)
    for case in cases:
        d_ns, d_ir = ns[f"{case}/direct"], ir.get(f"{case}/direct", 0)
        i_ns, i_ir = ns[f"{case}/invoke"], ir.get(f"{case}/invoke", 0)
        for way in WAYS:
            t, n = ns[f"{case}/{way}"], ir.get(f"{case}/{way}", 0)
            print(f"| {case} | {way} | {t:.2f} | {n:.0f} "
                  f"| {t / d_ns:.2f} | {n / d_ir:.2f} "
                  f"| {t / i_ns:.2f} | {n / i_ir:.2f} |")
    print()
    print(f"invoke<R> instructions per call, {compiler}:")
    print("| case | compiled | header-only |")
    print("|---|---|---|")
    for case in cases:
        print(f"| {case} | {ir[case + '/invoke']:.0f} "
              f"| {ir[case + '/invoke_header_only']:.0f} |")
    print()
    print(f"prepared call instructions per call against the direct call, "
          f"{compiler}:")
    print("| case | direct | prepared | prepared / direct |")
    print("|---|---|---|---|")
    for case in cases:
        d, p = ir[case + "/direct"], ir[case + "/prepared"]
        print(f"| {case} | {d:.0f} | {p:.0f} | {p / d:.2f} |")
    print()

    # (label, source, macros): the user's file once in each mode; the whole
    # tree is zarnik::compiled's one file, compiled once for all users.
    tus = [
        ("baseline: <functional>, <iostream>, <string>",
         os.path.join(HERE, "baseline.cpp"), ()),
        ("user's file, header-only: calls the three invoke<R>",
         os.path.join(HERE, "user_file.cpp"), ()),
        ("user's file, compiled mode (ZARNIK_COMPILED)",
         os.path.join(HERE, "user_file.cpp"), ("ZARNIK_COMPILED",)),
        ("whole tree: src/invoke.cpp, all 363 signatures",
         os.path.join(ROOT, "src", "invoke.cpp"), ("ZARNIK_COMPILED",)),
        ("prepared calls: src/prepared_call.cpp, all 363 signatures",
         os.path.join(ROOT, "src", "prepared_call.cpp"), ("ZARNIK_COMPILED",)),
        ("floor: 363 closures in std::function, no walk",
         os.path.join(HERE, "floor_std_function.cpp"), ()),
    ]
    costs = [compile_cost(args.cxx, f, d) for _, f, d in tus]
    base = costs[0]
    print("compile cost of one TU (-std=c++17 -O2 -c), median of 3 runs; "
          "ratios to the baseline:")
    print("| TU | wall s | x base | peak RSS MB | x base "
          "| size text bytes | code (.text) bytes |")
    print("|---|---|---|---|---|---|---|")
    for (label, _, _), c in zip(tus, costs):
        print(f"| {label} | {c[0]:.2f} | {c[0] / base[0]:.1f} | {c[1]:.0f} "
              f"| {c[1] / base[1]:.1f} | {c[2]} | {c[3]} |")
    text = library_text(args.library)
    print()
    print(f"zarnik::compiled ({os.path.basename(args.library)}, -O2, "
          f"position-independent): size text {text} bytes")

    summary = {
        "compiler": compiler,
        "version": version,
        "machine": args.machine,
        "cases": cases,
        "ways": WAYS,
        "ns": ns,
        "ir": ir,
        "compile": [{"tu": label, "wall_s": c[0], "rss_mb": c[1],
                     "text": c[2], "code": c[3]}
                    for (label, _, _), c in zip(tus, costs)],
        "library_text": text,
    }
    with open(os.path.join(args.results, "summary.json"), "w") as f:
        json.dump(summary, f, indent=1)


if __name__ == "__main__":
    main()
