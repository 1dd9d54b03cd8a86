#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless (one Xvfb display
# for all window tests); then the same suite in a build with AddressSanitizer and UBSan, and
# the tests that need no window against a build without it (no Tcl/Tk, no X).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
scripts/setup.sh build-asan -DPRISONER_SANITIZE=ON -DPRISONER_BENCHMARKS=OFF
scripts/setup.sh build-nowindow -DPRISONER_WINDOW=OFF -DPRISONER_BENCHMARKS=OFF

run_suite() {
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    ctest --test-dir "$1" --output-on-failure --timeout 120 -j "$(nproc)"
}
echo "== Tests =="
run_suite build
echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
run_suite build-asan
echo "== Tests of the build without the window =="
env -u DISPLAY ctest --test-dir build-nowindow --output-on-failure --timeout 120 -j "$(nproc)"
