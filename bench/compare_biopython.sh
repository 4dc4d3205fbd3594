#!/usr/bin/env bash
# quorvel --summary against the I/O floor and Biopython's Location.fromstring on the same
# ~100 MB of records, side by side in one hyperfine run.
#   bench/compare_biopython.sh [BUILD_DIR] [SIZE_MB] [BEFORE_BINARY]
#       (default build-release, 100; BEFORE_BINARY, when given, is another quorvel timed
#       the same way, such as a build of an earlier commit)
#   RUNS=N (default 5) sets the runs per command; NO_BIOPYTHON=1 leaves Biopython out.
# The floor is reading the input (cat INPUT > /dev/null) plus writing a file of the
# summary's size with dd: over an existing file, and as a new file. quorvel is timed the
# same two ways: with the old summary of the previous run in place, and with none.
# Needs python3-biopython and hyperfine (Debian); uses the system's /usr/bin/python3.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
size=${2:-100}
before=${3:-}
runs=${RUNS:-5}
python=/usr/bin/python3
[ -x "$build/quorvel" ] || { echo "no $build/quorvel: build it first" >&2; exit 2; }
quorvel=$(realpath "$build/quorvel")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
records="$work/records.txt"
"$python" bench/make_records.py "$records" "$size"
echo "Records: $(du -m "$records" | cut -f1) MB, $(grep -c '^>' "$records") genes"
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)," \
    "load $(cut -d' ' -f1-3 /proc/loadavg), $(df -T "$work" | awk 'NR==2 {print $2}') in $work"

# Each quorvel reads the records through a link of its own, so each writes its own summary
# (beside the path it was given).
mkdir "$work/after" "$work/before"
ln -s "$records" "$work/after/records.txt"
ln -s "$records" "$work/before/records.txt"
"$quorvel" --summary "$work/after/records.txt"
summary_bytes=$(stat -c %s "$work/after/records_sum.txt")
summary_mb=$(((summary_bytes + 1048575) / 1048576))
echo "Summary: $summary_mb MB"
floor_file="$work/floor.txt"
floor="cat $records > /dev/null && dd if=/dev/zero of=$floor_file bs=1M count=$summary_mb status=none"

commands=(
    --command-name "floor: cat + dd over an old file" --prepare "true" "$floor"
    --command-name "floor: cat + dd to a new file" --prepare "rm -f $floor_file" "$floor"
    --command-name "quorvel --summary" --prepare "true" "$quorvel --summary $work/after/records.txt"
    --command-name "quorvel --summary, no old summary" --prepare "rm -f $work/after/records_sum.txt"
    "$quorvel --summary $work/after/records.txt"
)
if [ -n "$before" ]; then
    "$before" --summary "$work/before/records.txt"
    commands+=(
        --command-name "before: quorvel --summary" --prepare "true"
        "$before --summary $work/before/records.txt"
        --command-name "before: quorvel --summary, no old summary"
        --prepare "rm -f $work/before/records_sum.txt" "$before --summary $work/before/records.txt"
    )
fi
if [ -z "${NO_BIOPYTHON:-}" ]; then
    commands+=(--command-name "Biopython Location.fromstring" --prepare "true"
        "$python bench/biopython_locations.py $records")
fi
hyperfine --runs "$runs" --warmup 1 --export-json "$work/times.json" "${commands[@]}"

"$python" - "$work/times.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
def line(name):
    x = r[name]
    return "%-42s mean %.3f s  range %.3f-%.3f s  user %.3f  system %.3f" % (
        name, x["mean"], x["min"], x["max"], x["user"], x["system"])
for name in r:
    print(line(name))
old, new = r["floor: cat + dd over an old file"], r["floor: cat + dd to a new file"]
q, qn = r["quorvel --summary"], r["quorvel --summary, no old summary"]
print("quorvel / floor: %.2fx over an old summary, %.2fx with none" % (
    q["mean"] / old["mean"], qn["mean"] / new["mean"]))
b = r.get("Biopython Location.fromstring")
if b:
    print("Biopython / quorvel: %.1fx over an old summary, %.1fx with none" % (
        b["mean"] / q["mean"], b["mean"] / qn["mean"]))
PY
