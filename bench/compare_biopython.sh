#!/usr/bin/env bash
# quorvel --summary against Biopython's Location.fromstring on the same ~100 MB of records.
#   bench/compare_biopython.sh [BUILD_DIR] [SIZE_MB]     (default build-release, 100)
# Needs python3-biopython and hyperfine (Debian); uses the system's /usr/bin/python3.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
size=${2:-100}
python=/usr/bin/python3
[ -x "$build/quorvel" ] || { echo "no $build/quorvel: build it first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
records="$work/records.txt"
"$python" bench/make_records.py "$records" "$size"
echo "Records: $(du -m "$records" | cut -f1) MB, $(grep -c '^>' "$records") genes"

hyperfine --runs 3 --warmup 1 --export-json "$work/times.json" \
    -n "quorvel --summary" "$build/quorvel --summary $records" \
    -n "Biopython Location.fromstring" "$python bench/biopython_locations.py $records"
echo "Summary: $(du -m "$work/records_sum.txt" | cut -f1) MB"
"$python" - "$work/times.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
q, b = r[0], r[1]
print("quorvel %.2f s (user %.2f, system %.2f); Biopython %.2f s (user %.2f): %.1fx faster"
      % (q["mean"], q["user"], q["system"], b["mean"], b["user"], b["mean"] / q["mean"]))
PY
