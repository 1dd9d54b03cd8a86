#!/usr/bin/env bash
# Throughput of prisoner-sweep in runs per minute, one run at a time (-j 1) and one per core,
# and the ratio of the two. Each figure is a whole sweep (checks, runs, summary and plots) of
# RUNS seeds of the default setting with GENERATIONS generations.
# Usage: bench/sweep_rate.sh [PRISONER_SWEEP] [RUNS] [GENERATIONS]   (build target: bench_sweep)
set -euo pipefail
sweep=$(realpath "${1:-build/prisoner-sweep}")
runs=${2:-16} generations=${3:-300} cores=$(nproc)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# runs_per_minute JOBS
runs_per_minute() {
  local start end
  start=$(date +%s.%N)
  "$sweep" "$dir/j$1" --seeds=1-"$runs" --maxGen="$generations" -j "$1" 2> "$dir/j$1.err" ||
    { cat "$dir/j$1.err" >&2; exit 1; }
  end=$(date +%s.%N)
  awk -v runs="$runs" -v start="$start" -v end="$end" 'BEGIN { printf "%.1f\n", runs * 60 / (end - start) }'
}

one=$(runs_per_minute 1)
all=$(runs_per_minute "$cores")
echo "$runs runs of $generations generations (population 50, all eleven opponents)"
printf "%-14s %s runs per minute\n" "-j 1:" "$one"
printf "%-14s %s runs per minute\n" "-j $cores (cores):" "$all"
awk -v one="$one" -v all="$all" 'BEGIN { printf "%-14s %.2fx\n", "ratio:", all / one }'
