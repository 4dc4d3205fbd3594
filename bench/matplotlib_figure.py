#!/usr/bin/env python3
"""The peer of the figure bitmap benchmark: matplotlib (Debian's python3-matplotlib, Agg)
draws the same records as a PNG at a resolution, the way a script for a paper would: one row
per gene in transcription order, exons as boxes, introns as bars coloured by phase with the
phase digit over each, the name on the left, a kb axis on top.

    matplotlib_figure.py RECORDS OUT.png WIDTH_PX HEIGHT_PX DPI

WIDTH_PX x HEIGHT_PX is the picture's size (ours at the same DPI), so that both programs
write the same number of pixels.
"""
import re
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.collections import LineCollection, PolyCollection  # noqa: E402

RANGE = re.compile(r"(\d+)\.\.(\d+)")
PHASE_COLOURS = ("#0072b2", "#e69f00", "#cc79a7")


def read_records(path):
    genes = []
    name, text = None, []
    with open(path) as f:
        for line in f:
            if line.startswith(">"):
                if name is not None:
                    genes.append((name, "".join(text)))
                name, text = line[1:].strip(), []
            else:
                text.append(line.strip())
    if name is not None:
        genes.append((name, "".join(text)))
    rows = []
    for name, location in genes:
        ranges = [(int(a), int(b)) for a, b in RANGE.findall(location)]
        if not ranges:
            continue
        if location.startswith("complement"):
            ranges = [(b, a) for a, b in reversed(ranges)]  # transcription order
        rows.append((name, ranges))
    return rows


def main():
    records, out, width_px, height_px, dpi = sys.argv[1:6]
    width_px, height_px, dpi = int(width_px), int(height_px), int(dpi)
    rows = read_records(records)
    fig = plt.figure(figsize=(width_px / dpi, height_px / dpi), dpi=dpi)
    ax = fig.add_axes([0.12, 0.01, 0.86, 0.97])
    exons, introns, intron_colours = [], [], []
    longest = 1
    for r, (name, ranges) in enumerate(rows):
        y = len(rows) - r
        x = 0
        coding = 0
        previous_end = None
        for start, end in ranges:
            if previous_end is not None:
                gap = abs(start - previous_end) - 1
                introns.append([(x, y), (x + gap, y)])
                intron_colours.append(PHASE_COLOURS[coding % 3])
                ax.text(x, y + 0.25, str(coding % 3), fontsize=3, fontweight="bold")
                x += gap
            length = abs(end - start) + 1
            exons.append([(x, y - 0.3), (x + length, y - 0.3), (x + length, y + 0.3),
                          (x, y + 0.3)])
            x += length
            coding += length
            previous_end = end
        longest = max(longest, x)
        ax.text(-longest * 0.01, y, name, fontsize=4, ha="right", va="center",
                family="monospace")
    ax.add_collection(PolyCollection(exons, facecolors="#008400", edgecolors="none"))
    ax.add_collection(LineCollection(introns, colors=intron_colours, linewidths=0.8))
    ax.set_xlim(0, longest)
    ax.set_ylim(0, len(rows) + 1)
    ax.xaxis.tick_top()
    ax.set_xticks(ax.get_xticks())
    ax.set_xticklabels([f"{t / 1000:g}" for t in ax.get_xticks()], fontsize=4)
    ax.set_xlim(0, longest)
    ax.set_yticks([])
    for side in ("right", "bottom", "left"):
        ax.spines[side].set_visible(False)
    fig.savefig(out, dpi=dpi)


if __name__ == "__main__":
    main()
