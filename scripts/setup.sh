#!/usr/bin/env bash
# Installs what the build, the tests and the benchmarks need (Debian), then configures and builds.
# Usage: scripts/setup.sh [--program-only] [BUILD_DIR] [extra cmake arguments...]
#   --program-only  builds the program alone (what scripts/start.sh needs), not the tests,
#                   which take most of a full build's time
set -euo pipefail
cd "$(dirname "$0")/.."

targets=()
if [ "${1:-}" = "--program-only" ]; then
  targets=(--target prisoner)
  shift
fi

packages=(cmake g++ make pkg-config tcl8.6-dev tk8.6-dev libgtest-dev libbenchmark-dev
          xvfb xdotool x11-utils xauth imagemagick fonts-dejavu-core openbox
          parallel gnuplot-nox rsync python3 ccache openssh-server help2man man-db dpkg-dev file)
bash scripts/install-packages.sh "${packages[@]}"

build=${1:-build}; shift || true
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
