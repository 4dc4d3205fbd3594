#!/usr/bin/env bash
# quorvel --import against gffread and GenomeTools (gt gff3, and its library through
# gff3_reader_compare) on a ~1 GB RefSeq-shaped GFF3 made here, with and without a 50-gene
# list, and on any real GFF3 files given after the size; peak memory with GNU time.
#   bench/compare_import.sh [BUILD_DIR] [SIZE_MB] [REAL.gff3 ...]   (default build-release, 1000)
# Needs hyperfine, gffread, genometools, libgenometools0-dev and GNU time (Debian).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
size=${2:-1000}
shift $(($# < 2 ? $# : 2))
for tool in "$build/quorvel" "$build/bench/gff3_reader_compare"; do
    [ -x "$tool" ] || { echo "no $tool: build it first" >&2; exit 2; }
done
quorvel=$(realpath "$build/quorvel")
compare=$(realpath "$build/bench/gff3_reader_compare")
core=${CORE:-12}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gff="$work/annotation.gff3"
# Every tool writes its output into a regular file here: an output path is never a device,
# which a program that saves through a rename would replace with a file.
out="$work/out"
python3 bench/make_annotation.py gff3 "$gff" "$size" "$work/genes50.txt"
echo "GFF3: $(du -m "$gff" | cut -f1) MB, $(wc -l <"$gff") rows"

run() { taskset -c "$core" "$@"; }
echo "Peak memory (GNU time, max RSS) and wall time:"
for label in "quorvel --import, 50 genes" "quorvel --import, every gene" "gffread" "gt gff3 -tidy" \
    "GenomeTools library"; do
    case $label in
    "quorvel --import, 50 genes") cmd=("$quorvel" --import "$gff" --genes "$work/genes50.txt" -o "$out") ;;
    "quorvel --import, every gene") cmd=("$quorvel" --import "$gff" -o "$out") ;;
    gffread) cmd=(gffread "$gff" -o "$out") ;;
    "gt gff3 -tidy") cmd=(gt gff3 -tidy -o "$out" -force "$gff") ;;
    "GenomeTools library") cmd=("$compare" genometools "$gff") ;;
    esac
    /usr/bin/time -f "  $label: %e s, %M kB" taskset -c "$core" "${cmd[@]}" >/dev/null 2>"$work/err" || true
    tail -1 "$work/err"
done

hyperfine --runs "${RUNS:-3}" --warmup 1 \
    -n "quorvel --import, 50 genes" "taskset -c $core $quorvel --import $gff --genes $work/genes50.txt -o $out 2>/dev/null" \
    -n "quorvel --import, every gene" "taskset -c $core $quorvel --import $gff -o $out 2>/dev/null" \
    -n "gffread" "taskset -c $core gffread $gff -o $out 2>/dev/null" \
    -n "gt gff3 -tidy" "taskset -c $core gt gff3 -tidy $gff >/dev/null 2>&1"

for real in "$@"; do
    echo "Real file $real: $(du -k "$real" | cut -f1) kB"
    hyperfine --runs 5 --warmup 1 \
        -n "our reader" "taskset -c $core $compare ours $real" \
        -n "GenomeTools library" "taskset -c $core $compare genometools $real 2>/dev/null" \
        -n "gffread" "taskset -c $core gffread $real -o $out 2>/dev/null" \
        -n "gt gff3 -tidy" "taskset -c $core gt gff3 -tidy $real >/dev/null 2>&1"
done
