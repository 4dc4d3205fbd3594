#!/usr/bin/env bash
# The commands (summary, draw, import) and the older spellings they replace give the same
# files; options in any order; usage errors; the window's arguments without a display.
#   commands_test.sh QUORVEL_EXE
set -uo pipefail
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

printf '>geneA\njoin(12..80,200..311,400..452)\n>geneB\n500..860\n>geneC\ncomplement(join(1000..1100,1300..1420))\n' >g.txt
printf '##gff-version 3\nchr1\tt\tgene\t100\t400\t.\t+\t.\tID=g1;Name=alpha\nchr1\tt\tmRNA\t100\t400\t.\t+\t.\tID=t1;Parent=g1\nchr1\tt\tCDS\t100\t150\t.\t+\t0\tParent=t1\nchr1\tt\tCDS\t300\t400\t.\t+\t0\tParent=t1\n' >a.gff3

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
# same "what" FILE1 FILE2
same() { cmp -s "$2" "$3" || fail "$1: $2 and $3 differ"; }
# status "what" EXPECTED command...
status() {
    local what=$1 expected=$2
    shift 2
    "$@" >out 2>err
    local got=$?
    [ "$got" -eq "$expected" ] || fail "$what: exit $got, expected $expected ($(head -c 300 err))"
}

# Each command and its older spelling.
status "summary" 0 "$exe" summary g.txt -o new_sum.txt
status "--summary" 0 "$exe" --summary g.txt -o old_sum.txt
same "summary" new_sum.txt old_sum.txt
status "draw -o" 0 "$exe" draw -o new.svg -o new.png g.txt --no-summary
status "--export" 0 "$exe" --export old.svg --export old.png g.txt
same "draw svg" new.svg old.svg
same "draw png" new.png old.png
status "draw --format" 0 "$exe" draw --format svg,emf --outdir newdir g.txt
status "--format" 0 "$exe" --format svg,emf --outdir olddir g.txt
same "draw --format" newdir/g.svg olddir/g.svg
same "draw --format emf" newdir/g.emf olddir/g.emf
status "import" 0 "$exe" import a.gff3 -o new.rec
status "--import" 0 "$exe" --import a.gff3 -o old.rec
same "import" new.rec old.rec
# Options anywhere, the older --format of an import with its line on stderr.
status "-q --import" 0 "$exe" -q --import a.gff3 --input-format gff3
[ -s err ] && fail "-q --import wrote to stderr: $(cat err)"
status "--import --format" 0 "$exe" --import a.gff3 --format gff3
grep -q "deprecated; use --input-format gff3" err || fail "--import --format: no deprecation line"
status "import then --threads" 0 "$exe" summary --threads 2 -q g.txt -o threads_sum.txt
same "--threads" threads_sum.txt new_sum.txt

# Pictures to standard output, with the format from --format; a pipe from an import.
status "draw -o - svg" 0 "$exe" draw -o - --format svg g.txt --no-summary
same "draw -o - svg" out new.svg
status "draw -o - png" 0 "$exe" draw -o - --format png g.txt --no-summary
[ "$(head -c 4 out | od -An -c | tr -d ' ')" = "211PNG" ] || fail "draw -o - png: not a PNG"
status "draw -o - pdf" 0 "$exe" draw --format pdf -o - g.txt --no-summary
[ "$(head -c 4 out)" = "%PDF" ] || fail "draw -o - pdf: not a PDF"
"$exe" import a.gff3 2>import.err | "$exe" draw -o - --format svg - >pipe.svg 2>err ||
    fail "import | draw: $(cat err)"
head -c 5 pipe.svg | grep -q '<?xml' || fail "import | draw: standard output is not the SVG alone"

# --genes when drawing: only those, in the list's order.
printf 'geneC\ngeneA\n' >two.txt
status "draw --genes" 0 "$exe" draw -o two.svg --genes two.txt g.txt --no-summary
grep -q geneB two.svg && fail "draw --genes: geneB drawn"
[ "$(grep -o 'gene[AC]' two.svg | uniq | tr '\n' ' ')" = "geneC geneA " ] ||
    fail "draw --genes: not in the list's order"

# Each command's own help.
for command in summary draw import; do
    status "$command --help" 0 "$exe" "$command" --help
    grep -q "quorvel $command" out || fail "$command --help does not show its usage"
done
grep -q -- "--zoom" out && fail "import --help lists draw's --zoom"

# Usage errors: exit 2 and a hint, never the window.
for args in "-v" "-V" "--bogus" "summary --bogus g.txt" "draw g.txt" "summary --zoom 20 g.txt" \
    "import" "draw -o - g.txt"; do
    # shellcheck disable=SC2086
    status "$args" 2 "$exe" $args
    grep -q "Try 'quorvel --help'" err || fail "$args: no hint"
done

# No display, and the window's arguments: say what to use instead (exit 2, not an abort).
for args in "" "g.txt"; do
    # shellcheck disable=SC2086
    status "no display: '$args'" 2 "$exe" $args
    [ "$(cat err)" = "quorvel: no display; use quorvel draw / summary / import for the command line (quorvel --help)" ] ||
        fail "no display: '$args' said: $(cat err)"
done

[ $failures -eq 0 ] && echo "OK: commands and their older spellings agree"
exit $((failures > 0))
