#!/usr/bin/env bash
# Set-up, build, run and test in one place, for a fresh Debian or Ubuntu machine.
#   ./dev.sh run       install what is missing, build the program alone, open the bundled example
#   ./dev.sh test      install what is missing, check the formatting, build, run every test,
#                      build the core alone (without Qt, to keep Qt out of it) and run its
#                      tests, then the tests below the window again under AddressSanitizer
#                      and UBSan, a minute of each fuzz harness, and the web page in
#                      headless Chromium
#   ./dev.sh sanitize  every test, built with AddressSanitizer and UBSan
#   ./dev.sh tidy      clang-tidy over every source, with the checks in .clang-tidy
#   ./dev.sh bench     build in release mode and run the benchmarks
#   ./dev.sh fuzz [S]  build the fuzz harnesses with clang (libFuzzer, ASan, UBSan) and
#                      run each for S seconds (default 60), all at once
#   ./dev.sh package   build in release mode, make the Debian package and try it
#   ./dev.sh web       install Emscripten and Chromium if missing, build the web page into
#                      build-web/site/ (open build-web/site/index.html)
set -euo pipefail
cd "$(dirname "$0")"

# Debian packages: the build, the window, the fonts the diagram maps its faces to, zlib for
# compressed annotation files, libpng and libtiff for the pictures written strip by strip.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev qt6-image-formats-plugins
    fonts-liberation2 fonts-dejavu-core zlib1g-dev libpng-dev libtiff-dev)
# The tests: GoogleTest; LibreOffice Draw (no GUI) to read our metafiles back; librsvg and
# poppler to render our SVG and PDF files and read their text, qpdf to check them; the formatter that keeps the
# sources in the style of .clang-format; for the package, the manual page, the completion and
# the workflow example: the Debian packaging tools and the checks a distribution runs on a
# package (lintian, AppStream's and the desktop entry's validators), man, bash-completion and
# Snakemake; gffread to read the real GFF3 files as another program does; Biopython to read
# the Newick trees as another program does, and the tools that made the gene-family fixtures
# (HMMER, MAFFT, FastTree) to make them again.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev libreoffice-draw-nogui librsvg2-bin
    poppler-utils qpdf clang-format dpkg-dev appstream lintian desktop-file-utils shared-mime-info man-db bash-completion
    snakemake gffread python3-biopython hmmer mafft fasttree)
# The Python module and its tests: pybind11 and Python's headers; pytest, pandas (for
# to_dataframe) and a notebook kernel with nbclient to run the example notebook.
PYTHON_PACKAGES=(pybind11-dev python3-dev python3-pytest python3-pandas python3-nbclient
    python3-nbformat python3-ipykernel)
# The static checks of ./dev.sh tidy.
TIDY_PACKAGES=(clang-tidy)
# The package: cpack's DEB generator needs dpkg-dev (dpkg-shlibdeps computes the dependencies).
PACKAGE_PACKAGES=(dpkg-dev appstream lintian desktop-file-utils shared-mime-info)
# The benchmarks compare with Biopython's location parser, and the annotation import with
# GenomeTools (its library and gt) and gffread.
BENCH_PACKAGES=(libbenchmark-dev python3-biopython hyperfine libgenometools0-dev genometools gffread python3-matplotlib bedtools-test)
# The fuzz harnesses need clang and its runtime (libFuzzer and the sanitizers).
FUZZ_PACKAGES=(clang libclang-rt-dev)
# The web page: the core compiled with Emscripten; its tests drive a headless Chromium over
# the DevTools protocol (python3-websocket).
WEB_PACKAGES=(emscripten chromium python3-websocket python3-pytest)

install_missing() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

cpu_count() { nproc 2>/dev/null || echo 2; }

configure() {  # configure DIR [cmake options...]
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

build() {  # build DIR [cmake options...]
    configure "$@"
    cmake --build "$1" -j "$(cpu_count)"
}

# Runs a step and says how long it took, so that slow steps show in CI's log.
timed() {  # timed NAME command...
    local name=$1 start=$SECONDS
    shift
    "$@"
    echo "== $name: $((SECONDS - start)) s"
}

sources() {  # the C++ sources, tracked ones where this is a git checkout
    git ls-files '*.h' '*.cpp' 2>/dev/null ||
        find . -path './build*' -prune -o \( -name '*.h' -o -name '*.cpp' \) -print
}

check_format() {
    sources | xargs clang-format --dry-run --Werror
}

sanitized_tests() {  # sanitized_tests DIR [cmake options...]
    build "$@" -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON -DQUORVEL_ASSERTIONS=ON \
        -DQUORVEL_BUILD_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests "$1"
}

run_tests() {  # run_tests DIR
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" --output-on-failure -j "$(cpu_count)"
    # ctest shows no output of a skipped test: say why each one was skipped.
    grep -h '^SKIPPED: ' "$1/Testing/Temporary/LastTest.log" || true
}

# Builds the web page into build-web/ (the core compiled with Emscripten; no Qt, no zlib) and
# assembles the static site in build-web/site/. Emscripten's node modules (acorn) are in
# Debian's node folder, where the node it runs does not look by itself.
build_web() {
    export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
    emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build-web -j "$(cpu_count)"
}

# The page in headless Chromium, beside the command line of build-test/.
# Without Emscripten the tests skip and say so.
web_tests() {
    local site=
    if command -v emcmake >/dev/null; then
        build_web
        site=$PWD/build-web/site
    fi
    QUORVEL_WEB_SITE=$site QUORVEL_EXE=$PWD/build-test/quorvel \
        QUORVEL_EXAMPLES=$PWD/examples QUORVEL_TEST_DATA=$PWD/tests/data \
        /usr/bin/python3 -m pytest -q -rs -p no:cacheprovider tests/web
}

# Builds the harnesses in build-fuzz/ and runs each for $1 seconds, in parallel. New inputs
# go to build-fuzz/corpus/NAME, crashes to build-fuzz/artifacts/, output to build-fuzz/logs/.
fuzz() {
    local seconds=${1:-60} dir=build-fuzz
    install_missing "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
    build "$dir" -DCMAKE_CXX_COMPILER=clang++ -DQUORVEL_BUILD_FUZZ=ON -DQUORVEL_BUILD_GUI=OFF \
        -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCH=OFF
    mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/logs"
    local names=() pids=()
    for harness in "$dir"/fuzz/*_fuzz; do
        local name
        name=$(basename "$harness" _fuzz)
        mkdir -p "$dir/corpus/$name"
        # The first folder collects what the fuzzer finds; the others seed it.
        QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=fuzz/lsan.supp \
            "$harness" -max_total_time="$seconds" -timeout=30 \
            -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$dir/artifacts/$name-" \
            "$dir/corpus/$name" fuzz/seeds tests/data examples >"$dir/logs/$name.log" 2>&1 &
        names+=("$name")
        pids+=($!)
    done
    local failed=0
    for i in "${!pids[@]}"; do
        local log="$dir/logs/${names[$i]}.log" status=ok runs
        wait "${pids[$i]}" || status=FAILED
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz ${names[$i]}: $status, ${runs:-?} inputs in ${seconds} s ($log)"
        if [ "$status" != ok ]; then
            tail -n 40 "$log"
            failed=1
        fi
    done
    return "$failed"
}

case "${1:-}" in
run)
    # The program alone: no tests, no benchmarks, none of their packages.
    install_missing "${BUILD_PACKAGES[@]}"
    configure build -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCH=OFF
    cmake --build build -j "$(cpu_count)" --target quorvel
    example=examples/three-genes.txt
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        exec build/quorvel "$example"
    fi
    echo "No display: writing the summary and the diagram of $example instead."
    build/quorvel --export build/three-genes.png "$example"
    echo "Wrote ${example%.txt}_sum.txt and build/three-genes.png"
    ;;
test)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${PYTHON_PACKAGES[@]}" \
        "${WEB_PACKAGES[@]}"
    timed format check_format
    checked=(-DQUORVEL_WERROR=ON -DQUORVEL_ASSERTIONS=ON)
    timed "build and tests" eval 'build build-test "${checked[@]}" && run_tests build-test'
    # The core on its own, without Qt (no Qt package is looked for): a Qt include in core/
    # fails it.
    core=(-DQUORVEL_BUILD_QT=OFF -DQUORVEL_BUILD_BENCH=OFF)
    timed "core alone" eval 'build build-core "${checked[@]}" "${core[@]}" && run_tests build-core'
    # What ASan and UBSan see below the window (the core, the graphics backends and the
    # command line); ./dev.sh sanitize runs the window's tests too.
    timed "core sanitized" sanitized_tests build-asan-core -DQUORVEL_BUILD_GUI=OFF \
        -DQUORVEL_BUILD_BENCH=OFF
    # A minute of each fuzz harness.
    timed "fuzz" fuzz 60
    # The web page, built with Emscripten and driven in headless Chromium.
    timed "web" web_tests
    ;;
sanitize)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${PYTHON_PACKAGES[@]}"
    sanitized_tests build-asan
    ;;
tidy)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${TIDY_PACKAGES[@]}"
    configure build-test -DQUORVEL_WERROR=ON -DQUORVEL_ASSERTIONS=ON
    # The generated sources (moc, resources) come with the build.
    cmake --build build-test -j "$(cpu_count)"
    sources | grep '\.cpp$' | sed "s|^|$PWD/|" |
        xargs run-clang-tidy -p build-test -quiet -j "$(cpu_count)"
    ;;
bench)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
    build build-release -DCMAKE_BUILD_TYPE=Release
    for bench in build-release/bench/*_bench; do
        [ -x "$bench" ] && QT_QPA_PLATFORM=offscreen "$bench"
    done
    [ -x bench/compare_biopython.sh ] && bench/compare_biopython.sh build-release
    ;;
fuzz)
    fuzz "${2:-60}"
    ;;
package)
    install_missing "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
    build build-package -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCH=OFF
    (cd build-package && cpack -G DEB)
    tests/shell/deb_package_test.sh build-package examples
    echo "Built $(ls build-package/*.deb)"
    ;;
web)
    install_missing "${WEB_PACKAGES[@]}"
    build_web
    echo "Built build-web/site/: open build-web/site/index.html, or serve the folder"
    ;;
*)
    sed -n '2,15p' "$0"
    exit 2
    ;;
esac
