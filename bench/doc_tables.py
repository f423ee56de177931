#!/usr/bin/env python3
"""Prints the tables of docs/benchmarks.md from the summary.json files that
bench/report.py wrote, one per compiler run: the calls per compiler, the
invoker's and the prepared call's instruction counts side by side, and the
compile cost."""

import json
import re
import sys


def calls_table(run):
    ns, ir = run["ns"], run["ir"]
    print(f"{run['version']} -O2:")
    print()
    print("| case | direct ns / Ir | thunk_only ns / Ir "
          "| invoke ns / Ir | invoke, header-only ns / Ir "
          "| prepared ns / Ir "
          "| invoke / direct (ns) | ffi prep+call / invoke (ns, Ir) "
          "| ffi prepared / invoke (ns, Ir) |")
    print("|---|---|---|---|---|---|---|---|---|")
    for case in run["cases"]:
        def cell(way):
            return f"{ns[case + '/' + way]:.2f} / {ir[case + '/' + way]:.0f}"

        def ratio(way):
            return (f"{ns[case + '/' + way] / ns[case + '/invoke']:.1f}, "
                    f"{ir[case + '/' + way] / ir[case + '/invoke']:.1f}")
        print(f"| {case} | {cell('direct')} | {cell('thunk_only')} "
              f"| {cell('invoke')} | {cell('invoke_header_only')} "
              f"| {cell('prepared')} "
              f"| {ns[case + '/invoke'] / ns[case + '/direct']:.1f} "
              f"| {ratio('ffi_prep_call')} | {ratio('ffi_prepared')} |")
    print()


def main():
    runs = []
    for path in sys.argv[1:]:
        with open(path) as f:
            runs.append(json.load(f))
    for run in runs:
        calls_table(run)

    names = [r["compiler"] for r in runs]
    print("| case | " + " | ".join(f"{n} compiled | {n} header-only"
                                   for n in names) + " |")
    print("|---|" + "---|---|" * len(runs))
    for case in runs[0]["cases"]:
        cells = []
        for r in runs:
            cells += [f"{r['ir'][case + '/invoke']:.0f}",
                      f"{r['ir'][case + '/invoke_header_only']:.0f}"]
        print(f"| {case} | " + " | ".join(cells) + " |")
    print()

    # The prepared call beside the direct call and its libffi peer, a cif
    # prepared once: instructions per call and their ratio to the direct.
    print("| case | " + " | ".join(
        f"{n} direct | {n} prepared | {n} prepared / direct "
        f"| {n} ffi prepared / direct" for n in names) + " |")
    print("|---|" + "---|---|---|---|" * len(runs))
    for case in runs[0]["cases"]:
        cells = []
        for r in runs:
            ir = r["ir"]
            d = ir[case + "/direct"]
            cells += [f"{d:.0f}", f"{ir[case + '/prepared']:.0f}",
                      f"{ir[case + '/prepared'] / d:.2f}",
                      f"{ir[case + '/ffi_prepared'] / d:.1f}"]
        print(f"| {case} | " + " | ".join(cells) + " |")
    print()

    print("| translation unit | " + " | ".join(
        f"{n} s | {n} MB" for n in names) + " | code bytes "
        + " / ".join(names) + " |")
    print("|---|" + "---|---|" * len(runs) + "---|")
    for i, tu in enumerate(runs[0]["compile"]):
        cells = []
        for r in runs:
            c = r["compile"][i]
            cells += [f"{c['wall_s']:.2f}", f"{c['rss_mb']:.0f}"]
        code = " / ".join(str(r["compile"][i]["code"]) for r in runs)
        label = re.sub(r"([\w:./]*<[^>]*>)", r"`\1`", tu["tu"])
        print(f"| {label} | " + " | ".join(cells) + f" | {code} |")
    print()
    print("zarnik::compiled, `size` text of the static library: "
          + ", ".join(f"{r['compiler']} {r['library_text']} bytes"
                      for r in runs))


if __name__ == "__main__":
    main()
