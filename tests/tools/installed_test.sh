#!/usr/bin/env bash
# The tools installed by `cmake --install` into a scratch prefix find their module from bin/:
# each prints its help, and prisoner-chart draws a chart.
# Usage: installed_test.sh BUILD_DIR
set -uo pipefail
build=$(realpath "$1")
prefix=$(mktemp -d "$build/installed.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null || { echo "FAIL cmake --install"; exit 1; }
failures=0
check() { if "$@" > /dev/null 2>&1; then echo "ok   $*"; else echo "FAIL $*"; failures=$((failures + 1)); fi; }
check "$prefix/bin/prisoner-sweep" --help
check "$prefix/bin/prisoner-chart" --help
printf '1 250 240 3\n2 251 241 3\n' > "$prefix/run.log"
check "$prefix/bin/prisoner-chart" "$prefix/run.log"
check test -s "$prefix/run.svg"
[ $failures -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
[ $failures -eq 0 ]
