#!/usr/bin/env bash
# Installs what is missing, builds, and starts prisoner in this directory (where gui/gui.txt is).
# Options are passed on: scripts/start.sh --popSize=30 --seed=7
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
exec build/prisoner "$@"
