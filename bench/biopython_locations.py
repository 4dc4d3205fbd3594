#!/usr/bin/env python3
"""Reads the same record file as quorvel --summary and parses every record's location
with Biopython's Location.fromstring.  Usage: biopython_locations.py FILE"""
import sys

from Bio.SeqFeature import Location


def main():
    parsed = 0
    exons = 0
    pending = []
    with open(sys.argv[1]) as records:
        for line in records:
            line = line.strip()
            if not line:
                continue
            if line.startswith(">"):
                pending = []
                continue
            pending.append(line)
            # A record ends at a ')' or, for a single range, on its only line.
            if line.endswith(")") or (len(pending) == 1 and line[0].isdigit()):
                location = Location.fromstring("".join(pending))
                exons += len(location.parts)
                parsed += 1
                pending = []
    print("%d locations, %d exons" % (parsed, exons), file=sys.stderr)


if __name__ == "__main__":
    main()
