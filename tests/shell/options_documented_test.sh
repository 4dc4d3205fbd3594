#!/usr/bin/env bash
# Every option the program's --help names is in the manual page and in the bash completion,
# and the manual page formats without warnings.
#   options_documented_test.sh QUORVEL_EXE MAN_PAGE COMPLETION_SCRIPT
set -euo pipefail
exe=$1
page=$2
completion=$3

failures=0
# The words the completion offers for a typed '-'.
offered=" $(tr -s '\n ' ' ' <"$completion" | grep -oE -- "compgen -W '-[^']*'" |
    sed "s/compgen -W '//; s/'\$//" | tr '\n' ' ' || true) "
options=$(env -u DISPLAY "$exe" --help | grep -oE -- '(^|[ [(])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z-]+' | sort -u)
[ -n "$options" ] || { echo "FAILED: --help names no options"; exit 1; }
for option in $options; do
    # roff writes a dash as \-.
    roff=${option//-/\\\\-}
    if ! grep -qE -- "(^|[^a-z\\\\-])$roff([^a-z-]|$)" "$page"; then
        echo "FAILED: the manual page lacks $option"
        failures=$((failures + 1))
    fi
    if [[ $offered != *" $option "* ]]; then
        echo "FAILED: the completion lacks $option"
        failures=$((failures + 1))
    fi
done

if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null || true)
    if [ -n "$warnings" ]; then
        echo "FAILED: the manual page formats with warnings:"
        echo "$warnings"
        failures=$((failures + 1))
    fi
fi
[ $failures -eq 0 ] && echo "OK: $(echo "$options" | wc -w) options documented and completed"
exit $((failures > 0))
