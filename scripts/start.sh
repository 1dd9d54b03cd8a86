#!/usr/bin/env bash
# Installs what is missing, builds the program (only it: the tests build in scripts/test.sh),
# and starts it in this directory (where gui/gui.txt is).
# Options are passed on: scripts/start.sh --popSize=30 --seed=7
# PRISONER_BUILD names the build directory (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PRISONER_BUILD:-build}
scripts/setup.sh --program-only "$build"
exec "$build/prisoner" "$@"
