#!/usr/bin/env python3
"""Writes gene records to FILE.

  make_records.py FILE SIZE_MB
      about SIZE_MB megabytes of records in every record form: forward join,
      complement(join(...)), join(complement(...),...), records over several lines,
      and single ranges.
  make_records.py FILE --genes N [--kind human|yeast] [--longest BP]
      N records shaped like a whole genome's coding sequences, one chromosome after
      another: human-like (about 10 exons of ~150 bp, introns from ~100 bp to tens of
      kilobases, half the genes on the complement strand), or yeast-like (almost every
      gene a single range of 300 bp to 5 kb, a few with one short intron). --longest
      caps a gene's span (default: 2.4 Mb human, 15 kb yeast). The same N, kind and cap
      always give the same file.
"""
import argparse
import math
import random
import sys


def write_by_size(path, size_mb):
    target = int(size_mb * 1e6)
    rng = random.Random(20240521)
    written = 0
    position = 1000
    gene = 0
    with open(path, "w", newline="\n") as out:
        while written < target:
            form = gene % 5
            count = 1 if form == 4 else rng.randint(6, 14)
            ranges = []
            for _ in range(count):
                end = position + rng.randint(60, 400)
                ranges.append("%d..%d" % (position, end))
                position = end + rng.randint(80, 3000)
            position = 1000 if position > 2000000000 else position + 5000
            if form == 0:
                location = "join(%s)\n" % ",".join(ranges)
            elif form == 1:
                location = "complement(join(%s))\n" % ",".join(ranges)
            elif form == 2:
                location = "join(%s)\n" % ",".join("complement(%s)" % r for r in reversed(ranges))
            elif form == 3:
                lines = [",".join(ranges[i:i + 3]) for i in range(0, count, 3)]
                location = "join(" + ",\n".join(lines) + ")\n"
            else:
                location = ranges[0] + "\n"
            record = ">Gene%d\n%s" % (gene, location)
            out.write(record)
            written += len(record)
            gene += 1


def human_gene(rng, longest):
    """Exon and intron lengths of one human-like coding sequence."""
    while True:
        exons = max(1, min(120, int(rng.lognormvariate(math.log(8), 0.8))))
        if rng.random() < 0.08:
            exons = 1
        lengths = [max(3, int(rng.lognormvariate(math.log(130), 0.6))) for _ in range(exons)]
        introns = [max(60, int(rng.lognormvariate(math.log(1600), 1.5))) for _ in range(exons - 1)]
        if sum(lengths) + sum(introns) <= longest:
            return lengths, introns


def yeast_gene(rng, longest, number=0):
    if number % 3000 == 1234:
        # The longest yeast coding sequences run to about 14.7 kb in one piece.
        return [min(longest, 14733)], []
    while True:
        coding = max(150, int(rng.lognormvariate(math.log(1300), 0.6)))
        if rng.random() < 0.05:
            first = rng.randint(3, min(120, coding - 3))
            intron = rng.randint(60, 900)
            lengths, introns = [first, coding - first], [intron]
        else:
            lengths, introns = [coding], []
        if sum(lengths) + sum(introns) <= longest:
            return lengths, introns


def write_genome(path, genes, kind, longest):
    rng = random.Random(genes * 7919 + (1 if kind == "human" else 2) + longest)
    make = human_gene if kind == "human" else yeast_gene
    chromosome_length = 150_000_000 if kind == "human" else 900_000
    position = rng.randint(10_000, 60_000)
    chromosome = 1
    with open(path, "w", newline="\n") as out:
        for number in range(genes):
            lengths, introns = (make(rng, longest, number) if kind == "yeast" else
                                make(rng, longest))
            span = sum(lengths) + sum(introns)
            if position + span > chromosome_length:
                chromosome += 1
                position = rng.randint(10_000, 60_000)
            ranges = []
            start = position
            for j, length in enumerate(lengths):
                ranges.append((start, start + length - 1))
                start += length
                if j < len(introns):
                    start += introns[j]
            position = start + (rng.randint(2_000, 40_000) if kind == "human" else rng.randint(200, 1_500))
            if kind == "human":
                name = "NM_%06d.%d chr%d" % (1000 + number * 3, rng.randint(1, 9), chromosome)
            else:
                name = "Y%s%03d%s" % ("ABCDEFGHIJKLMNOP"[(chromosome - 1) % 16], number % 1000,
                                      "WC"[number % 2])
            text = ["%d..%d" % r for r in ranges]
            reverse = rng.random() < 0.5
            if len(text) == 1:
                location = "complement(%s)" % text[0] if reverse else text[0]
            elif reverse:
                location = "complement(join(%s))" % ",".join(text)
            else:
                location = "join(%s)" % ",".join(text)
            # Long locations wrap as the record files do, at a comma.
            lines, line = [], ""
            for piece in location.split(","):
                if line and len(line) + len(piece) > 78:
                    lines.append(line + ",")
                    line = piece
                else:
                    line = piece if not line else line + "," + piece
            lines.append(line)
            out.write(">%s\n%s\n" % (name, "\n".join(lines)))


def main():
    if len(sys.argv) == 3 and not sys.argv[2].startswith("-"):
        write_by_size(sys.argv[1], float(sys.argv[2]))
        return
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file")
    parser.add_argument("--genes", type=int, required=True)
    parser.add_argument("--kind", choices=["human", "yeast"], default="human")
    parser.add_argument("--longest", type=int)
    args = parser.parse_args()
    longest = args.longest or (2_400_000 if args.kind == "human" else 15_000)
    write_genome(args.file, args.genes, args.kind, longest)


if __name__ == "__main__":
    main()
