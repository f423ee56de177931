#!/usr/bin/env python3
"""What a type set of one's own costs to compile: one translation unit per
row, each instantiating one caller<int, Types, MaxArity>::call (the whole
tree of binder nodes and call thunks for one result type), compiled with
-std=c++17 -O2 -c by each compiler. Each point is the fastest of --runs
compiles (wall time), with the peak memory of the compiler (getrusage of
the driver, which includes the compiler proper it waits for) and the code
size (`size` text: code, read-only data, unwind tables). A reference file
of standard headers only (bench/baseline.cpp) is compiled in the same run,
and the default set's time is given as a multiple of it.

    bench/compile_cost.py                  # g++ and clang++, every row
    bench/compile_cost.py --cxx clang++ --jobs 2 --max-thunks 400

A benchmark, not a test: the times move with the machine and its load.
"""

import argparse
import concurrent.futures
import os
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

BASE_TYPES = ["int", "float", "char*"]
# (label, candidate types, arity): the default set first.
ROWS = [
    ("int, float, char* · 4", BASE_TYPES, 4),
    ("+ double · 4", BASE_TYPES + ["double"], 4),
    ("+ double, long long · 4", BASE_TYPES + ["double", "long long"], 4),
    ("int, float, char* · 5", BASE_TYPES, 5),
    ("int, float, char* · 6", BASE_TYPES, 6),
]

SOURCE = """\
#include <zarnik/invoke.hpp>

template int zarnik::caller<int, zarnik::type_list<{types}>, {arity}>::call(
    zarnik::slot*);
"""


def thunks(types, arity):
    """1 + t + t^2 + ... + t^arity: the tree's thunks per result type."""
    return sum(len(types) ** k for k in range(arity + 1))


def compile_once(cxx, source, obj):
    """(wall s, peak RSS MB, size text bytes) of one compile."""
    start = os.times().elapsed
    proc = subprocess.Popen([cxx, "-std=c++17", "-O2", "-I", ROOT, "-c",
                             source, "-o", obj])
    _, status, usage = os.wait4(proc.pid, 0)
    wall = os.times().elapsed - start
    if status != 0:
        raise SystemExit(f"{cxx}: compiling {source} failed")
    size = subprocess.run(["size", obj], capture_output=True, text=True,
                          check=True).stdout.splitlines()[1].split()
    return wall, usage.ru_maxrss / 1024, int(size[0])


def version(cxx):
    return subprocess.run([cxx, "--version"], capture_output=True,
                          text=True, check=True).stdout.splitlines()[0]


def cpu_model():
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return "unknown CPU"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cxx", nargs="+", default=["g++", "clang++"])
    ap.add_argument("--runs", type=int, default=3,
                    help="compiles per point; the fastest is reported")
    ap.add_argument("--jobs", type=int, default=1,
                    help="compiles at a time (more makes each one slower)")
    ap.add_argument("--max-thunks", type=int, default=None,
                    help="leave out the rows with more thunks than this")
    args = ap.parse_args()

    rows = [r for r in ROWS
            if args.max_thunks is None or thunks(r[1], r[2]) <= args.max_thunks]
    with tempfile.TemporaryDirectory() as tmp:
        sources = {"reference": os.path.join(HERE, "baseline.cpp")}
        for i, (_, types, arity) in enumerate(rows):
            path = os.path.join(tmp, f"row{i}.cpp")
            with open(path, "w") as f:
                f.write(SOURCE.format(types=", ".join(types), arity=arity))
            sources[i] = path
        # Largest first, so that the slow compiles do not end the run alone.
        order = sorted(sources,
                       key=lambda s: -1 if s == "reference"
                       else -thunks(rows[s][1], rows[s][2]))
        jobs = [(cxx, s, run) for s in order for cxx in args.cxx
                for run in range(args.runs)]
        results = {}
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            futures = {pool.submit(compile_once, cxx, sources[s],
                                   os.path.join(tmp, f"{os.path.basename(cxx)}"
                                                f"-{s}-{run}.o")): (cxx, s)
                       for cxx, s, run in jobs}
            for future in concurrent.futures.as_completed(futures):
                results.setdefault(futures[future], []).append(future.result())

    print(f"machine: {os.cpu_count()} CPUs (nproc), {cpu_model()}")
    print(f"each point: the fastest of {args.runs} compiles, "
          f"{args.jobs} compile(s) at a time; -std=c++17 -O2 -c")
    for cxx in args.cxx:
        print()
        print(f"{version(cxx)}:")
        print()
        print("| types, arity | thunks | time | peak memory | text "
              "| ms per thunk |")
        print("|---|---|---|---|---|---|")
        for i, (label, types, arity) in enumerate(rows):
            points = results[(cxx, i)]
            wall = min(p[0] for p in points)
            rss = min(p[1] for p in points)
            text = min(p[2] for p in points)
            n = thunks(types, arity)
            print(f"| {label} | {n} | {wall:.1f} s | {rss:.0f} MB "
                  f"| {text / 1024:.0f} KB | {1000 * wall / n:.0f} |")
        reference = min(p[0] for p in results[(cxx, "reference")])
        default = min(p[0] for p in results[(cxx, 0)])
        print()
        print(f"reference (bench/baseline.cpp: <functional>, <iostream>, "
              f"<string>): {reference:.2f} s; the default set takes "
              f"{default / reference:.1f} times as long")


if __name__ == "__main__":
    main()
