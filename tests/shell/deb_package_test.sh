#!/usr/bin/env bash
# Builds the Debian package of a build folder, unpacks it into a temporary root and runs the
# program from there: its version, and an export of an example without a display.
#   deb_package_test.sh BUILD_DIR EXAMPLES_DIR
# Exit 77 (skipped) where the Debian packaging tools are missing.
set -euo pipefail
build=$1
examples=$2

for tool in cpack dpkg-deb dpkg-shlibdeps; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (Debian package dpkg-dev)"
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack did not build the package"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, got: ${debs[*]}"
deb=${debs[0]}

# Dependencies computed from the binary: Qt from the system, nothing bundled.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6core6 libqt6gui6 libc6 fonts-liberation2; do
    [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/quorvel usr/share/applications/quorvel.desktop \
    usr/share/icons/hicolor/48x48/apps/quorvel.png usr/share/icons/hicolor/scalable/apps/quorvel.svg \
    usr/share/man/man1/quorvel.1.gz usr/share/bash-completion/completions/quorvel \
    usr/share/metainfo/org.quorvel.quorvel.metainfo.xml usr/share/mime/packages/quorvel.xml \
    usr/share/doc/quorvel/copyright usr/share/doc/quorvel/changelog.gz; do
    [ -f "$root/$file" ] || fail "the package lacks $file"
done
if [ -d "$root/usr/lib" ]; then
    fail "the package ships libraries: $(find "$root/usr/lib" -type f | head -5)"
fi
# The packaged binary must not need a library the system lacks.
if ldd "$root/usr/bin/quorvel" | grep -q 'not found'; then
    fail "unresolved libraries: $(ldd "$root/usr/bin/quorvel" | grep 'not found')"
fi

# The desktop entry claims no type that every text file has.
if grep -q 'text/plain' "$root/usr/share/applications/quorvel.desktop"; then
    fail "the desktop entry claims text/plain"
fi

# What a distribution checks before shipping a package; each skipped where it is missing.
skipped=()
if command -v appstreamcli >/dev/null; then
    appstreamcli validate-tree --no-net "$root" >"$work/appstream.log" 2>&1 ||
        { cat "$work/appstream.log"; fail "appstreamcli validate-tree failed"; }
    appstreamcli validate --pedantic --no-net \
        "$root/usr/share/metainfo/org.quorvel.quorvel.metainfo.xml" >"$work/pedantic.log" 2>&1 ||
        { cat "$work/pedantic.log"; fail "appstreamcli validate --pedantic failed"; }
    if grep -qE '^[EWI]:' "$work/pedantic.log"; then
        cat "$work/pedantic.log"
        fail "appstreamcli validate --pedantic has remarks"
    fi
else
    skipped+=("appstreamcli (Debian package appstream)")
fi
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/quorvel.desktop" ||
        fail "desktop-file-validate found faults in the desktop entry"
else
    skipped+=("desktop-file-validate (Debian package desktop-file-utils)")
fi
if command -v update-mime-database >/dev/null; then
    mkdir -p "$work/mime/packages"
    cp "$root/usr/share/mime/packages/quorvel.xml" "$work/mime/packages/"
    XDG_DATA_DIRS=$work update-mime-database "$work/mime" >"$work/mime.log" 2>&1 &&
        ! grep -q . "$work/mime.log" ||
        { cat "$work/mime.log"; fail "update-mime-database rejects the record file type"; }
    grep -q 'text/x-quorvel-records' "$work/mime/magic" || fail "the record type has no content rule"
else
    skipped+=("update-mime-database (Debian package shared-mime-info)")
fi
if command -v lintian >/dev/null; then
    # Errors and warnings fail; informational tags are shown only.
    lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 || true
    if grep -qE '^[EW]: ' "$work/lintian.log"; then
        cat "$work/lintian.log"
        fail "lintian reports errors or warnings"
    fi
else
    skipped+=("lintian (Debian package lintian)")
fi

version=$(env -u DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/quorvel" --version)
[ "$version" = "Quorvel 2.0" ] || fail "--version printed '$version'"

cp "$examples/three-genes.txt" "$work/genes.txt"
(cd "$work" && env -u DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/quorvel" --export genes.png genes.txt) ||
    fail "the export exited with $?"
[ "$(head -c 8 "$work/genes.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "genes.png is not a PNG"
grep -q '^#ZmCab1 ' "$work/genes_sum.txt" || fail "the summary lacks ZmCab1"
echo "OK: $(basename "$deb") installs and runs"
for tool in "${skipped[@]}"; do
    echo "not checked, missing: $tool"
done
