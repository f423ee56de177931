#!/usr/bin/env python3
"""Draws the instructions per call of bench/run.sh as one SVG bar chart: for
each case, one bar per way and compiler (the direct call, the prepared call
and the invoker in each mode; libffi, five to fifty times the direct call, is in the tables
only), from the summary.json files that bench/report.py wrote. Plain SVG text, no plotting library needed."""

import argparse
import json
from xml.sax.saxutils import escape

# (way, label, colour per compiler in the order given).
WAYS = [
    ("direct", "direct call", ["#9e9e9e", "#cfcfcf"]),
    ("prepared", "prepared call", ["#b35c00", "#f0b070"]),
    ("invoke", "invoke<R>, compiled", ["#1f5fa8", "#7fb0e6"]),
    ("invoke_header_only", "invoke<R>, header-only",
     ["#1b7a3a", "#80cf97"]),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("summaries", nargs="+")
    args = ap.parse_args()
    runs = []
    for path in args.summaries:
        with open(path) as f:
            runs.append(json.load(f))
    cases = runs[0]["cases"]

    bar, gap, pad = 18, 44, 60
    per_case = bar * len(WAYS) * len(runs)
    width = pad + len(cases) * (per_case + gap) + 20
    width = max(width, pad + len(WAYS) * 205 + 20)  # room for the legend
    height, top, bottom = 430, 40, 330
    top_value = max(r["ir"].get(f"{c}/{w}", 0) for r in runs for c in cases
                    for w, _, _ in WAYS)
    scale = (bottom - top) / (top_value * 1.1)

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" '
           f'height="{height}" font-family="sans-serif" font-size="11">',
           f'<rect width="{width}" height="{height}" fill="white"/>',
           f'<text x="{pad}" y="20" font-size="14">Instructions per call '
           f'(callgrind, -O2), lower is better</text>']
    step = 25 if top_value < 250 else 50
    for v in range(0, int(top_value * 1.1) + 1, step):
        y = bottom - v * scale
        out.append(f'<line x1="{pad - 4}" y1="{y:.1f}" x2="{width - 20}" '
                   f'y2="{y:.1f}" stroke="#e6e6e6"/>')
        out.append(f'<text x="{pad - 8}" y="{y + 4:.1f}" '
                   f'text-anchor="end">{v}</text>')
    for i, case in enumerate(cases):
        x0 = pad + gap / 2 + i * (per_case + gap)
        for j, (way, _, colours) in enumerate(WAYS):
            for k, run in enumerate(runs):
                value = run["ir"].get(f"{case}/{way}", 0)
                x = x0 + (j * len(runs) + k) * bar
                h = value * scale
                out.append(f'<rect x="{x:.1f}" y="{bottom - h:.1f}" '
                           f'width="{bar - 2}" height="{h:.1f}" '
                           f'fill="{colours[k % len(colours)]}"/>')
                out.append(f'<text x="{x + (bar - 2) / 2:.1f}" '
                           f'y="{bottom - h - 3:.1f}" font-size="9" '
                           f'text-anchor="middle">{value:.0f}</text>')
        out.append(f'<text x="{x0 + per_case / 2:.1f}" y="{bottom + 16}" '
                   f'text-anchor="middle">{escape(case)}</text>')
    out.append(f'<line x1="{pad}" y1="{bottom}" x2="{width - 20}" '
               f'y2="{bottom}" stroke="black"/>')
    y = bottom + 40
    for j, (_, label, colours) in enumerate(WAYS):
        x = pad + j * ((width - pad) / len(WAYS))
        for k, run in enumerate(runs):
            out.append(f'<rect x="{x:.1f}" y="{y + k * 16}" width="12" '
                       f'height="12" fill="{colours[k % len(colours)]}"/>')
            out.append(f'<text x="{x + 16:.1f}" y="{y + k * 16 + 10}">'
                       f'{escape(label)}, {escape(run["compiler"])}</text>')
    versions = "; ".join(escape(r["version"]) for r in runs)
    versions += f"; {escape(runs[0]['machine'])}"
    out.append(f'<text x="{pad}" y="{height - 8}" font-size="9" '
               f'fill="#555">{versions}</text>')
    out.append("</svg>")
    with open(args.out, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
