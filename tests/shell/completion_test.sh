#!/usr/bin/env bash
# Runs the bash completion on typed command lines and checks what it offers.
#   completion_test.sh COMPLETION_SCRIPT
# Exit 77 (skipped) where the bash-completion package is missing.
script=$(realpath "$1")
framework=/usr/share/bash-completion/bash_completion
if [ ! -r "$framework" ]; then
    echo "SKIPPED: $framework is missing (Debian package bash-completion)"
    exit 77
fi
# shellcheck disable=SC1090
source "$framework"
# shellcheck disable=SC1090
source "$script"
set -u

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch genes.txt fig.png fig.emf notes.pdf notes.odt
mkdir sub

failures=0
# check "typed words" "expected offers, sorted, space-separated"
check() {
    local line=$1 expected=$2
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _quorvel
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//')
    if [ "$got" != "$expected" ]; then
        echo "FAILED: '$line' offered '$got', expected '$expected'"
        failures=$((failures + 1))
    fi
}

check "quorvel --su" "--summary --support"
check "quorvel --ver" "--version"
check "quorvel --o" "--outdir --output"
check "quorvel -" "--align --cladogram --colors --dpi --exon-numbers --exons --export --feature-coords --features --fit-names --font-size --format --genes --height --help --id-map --import --input-format --legend --long-names --max-evalue --no-summary --noncoding --outdir --output --page --quiet --scale --scale-bar --shorten-introns --strand --style --summary --support --threads --transcripts --tree --utr-lengths --version --width --zoom -h -o -q"
check "quorvel --export " "fig.emf fig.png notes.pdf sub"
check "quorvel --export fig.png " "fig.emf fig.png genes.txt notes.odt notes.pdf sub"
check "quorvel --export fig.png genes.txt --z" "--zoom"
check "quorvel --summary g" "genes.txt"
check "quorvel --summary -o " "fig.emf fig.png genes.txt notes.odt notes.pdf sub"
check "quorvel --summary --outdir " "sub"
check "quorvel --format " "bmp emf jpeg jpg pdf png svg tif tiff"
check "quorvel --format png,j" "png,jpeg png,jpg"
# The commands, each with its own options.
check "quorvel d" "draw"
check "quorvel s" "sub summary"
check "quorvel draw --l" "--legend --long-names"
check "quorvel draw -o " "fig.emf fig.png notes.pdf sub"
check "quorvel summary -" "--help --outdir --output --quiet --threads --utr-lengths -h -o -q"
check "quorvel import --input-format g" "genbank gff2 gff3 gtf"
# After an import, --format names an annotation format, not a picture's.
check "quorvel --import x.gff3 --format " "bed embl genbank gff2 gff3 gtf"
check "quorvel import x.gff3 --format g" "genbank gff2 gff3 gtf"

[ $failures -eq 0 ] && echo "OK: completion offers what is typed for"
exit $((failures > 0))
