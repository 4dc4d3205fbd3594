#!/usr/bin/env bash
# Set-up, build, run and test in one place, for a fresh Debian or Ubuntu machine.
#   ./dev.sh run       install what is missing, build, open the bundled example
#   ./dev.sh test      install what is missing, build, run every test (and build the
#                      core alone, without the window, to keep Widgets out of it)
#   ./dev.sh sanitize  the tests again, built with AddressSanitizer and UBSan
#   ./dev.sh bench     build in release mode and run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"

# Debian packages: the build, the window, the fonts the diagram maps its faces to.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev qt6-image-formats-plugins
    fonts-liberation2 fonts-dejavu-core)
# The tests: GoogleTest, and LibreOffice Draw (no GUI) to read our metafiles back.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev libreoffice-draw-nogui)
# The benchmarks compare with Biopython's location parser.
BENCH_PACKAGES=(libbenchmark-dev python3-biopython hyperfine)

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

build() {  # build DIR [cmake options...]
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$(cpu_count)"
}

run_tests() {  # run_tests DIR
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" --output-on-failure -j "$(cpu_count)"
}

case "${1:-}" in
run)
    install_missing "${BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev libbenchmark-dev
    build build
    example=examples/three-genes.txt
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        exec build/quorvel "$example"
    fi
    echo "No display: writing the summary and the diagram of $example instead."
    build/quorvel --export build/three-genes.png "$example"
    echo "Wrote ${example%.txt}_sum.txt and build/three-genes.png"
    ;;
test)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    checked=(-DQUORVEL_WERROR=ON -DQUORVEL_ASSERTIONS=ON)
    build build-test "${checked[@]}"
    run_tests build-test
    # The core on its own: a Widgets include below app/ and dialogs/ fails this build.
    build build-core "${checked[@]}" -DQUORVEL_BUILD_GUI=OFF -DQUORVEL_BUILD_BENCH=OFF
    run_tests build-core
    ;;
sanitize)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON -DQUORVEL_ASSERTIONS=ON
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-asan
    ;;
bench)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
    build build-release -DCMAKE_BUILD_TYPE=Release
    for bench in build-release/bench/*_bench; do
        [ -x "$bench" ] && QT_QPA_PLATFORM=offscreen "$bench"
    done
    [ -x bench/compare_biopython.sh ] && bench/compare_biopython.sh build-release
    ;;
*)
    sed -n '2,7p' "$0"
    exit 2
    ;;
esac
