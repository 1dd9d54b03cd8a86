#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless (one Xvfb display
# for all window tests); then the program's tests in a build with AddressSanitizer and UBSan,
# and the tests that need no window against a build without it (no Tcl/Tk, no X).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
scripts/setup.sh build-asan -DPRISONER_SANITIZE=ON
scripts/setup.sh build-nowindow -DPRISONER_WINDOW=OFF

run_suite() { # run_suite BUILD_DIR [ctest options...]
  local build=$1; shift
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    ctest --test-dir "$build" --output-on-failure --timeout 120 -j "$(nproc)" "$@"
}
echo "== Tests =="
run_suite build
# The Python tools' tests (sweeps, charts, scripts) and the installation's exercise the program
# through paths that the program's own tests cover under the sanitizers; they run in the other
# two builds.
echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
run_suite build-asan -LE 'sweep|tools|install'

# Without the window, all but the sweep tool's tests of its own chunks, faults and processes,
# which drive the program only through the batch runs and the help that the others cover.
echo "== Tests of the build without the window =="
env -u DISPLAY ctest --test-dir build-nowindow --output-on-failure --timeout 120 -j "$(nproc)" \
  -E '^(SweepFaults|SweepProcesses)$'

