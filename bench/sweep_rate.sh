#!/usr/bin/env bash
# Throughput of prisoner-sweep in runs per minute, one run at a time (-j 1) and one per core,
# and the ratio of the two. Each figure is a whole sweep (checks, runs, summary and plots) of
# RUNS seeds of the default setting with GENERATIONS generations; the two alternate for ROUNDS
# rounds and the best round of each counts, so that a burst of load elsewhere weighs less.
# Usage: bench/sweep_rate.sh [PRISONER_SWEEP] [RUNS] [GENERATIONS] [ROUNDS]   (target: bench_sweep)
set -euo pipefail
sweep=$(realpath "${1:-build/prisoner-sweep}")
runs=${2:-8} generations=${3:-2000} rounds=${4:-3} cores=$(nproc)
load=$(cut -d" " -f1-3 /proc/loadavg)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# seconds JOBS: the wall-clock time of one sweep
seconds() {
  local start end
  rm -rf "$dir/sweep"
  start=$(date +%s.%N)
  "$sweep" "$dir/sweep" --seeds=1-"$runs" --maxGen="$generations" -j "$1" 2> "$dir/err" ||
    { cat "$dir/err" >&2; exit 1; }
  end=$(date +%s.%N)
  awk -v start="$start" -v end="$end" 'BEGIN { print end - start }'
}

best_one=0 best_all=0
for (( round = 1; round <= rounds; round++ )); do
  one=$(seconds 1) all=$(seconds "$cores")
  echo "round $round: -j 1 ${one}s, -j $cores ${all}s"
  best_one=$(awk -v a="$best_one" -v b="$one" 'BEGIN { print (a == 0 || b < a) ? b : a }')
  best_all=$(awk -v a="$best_all" -v b="$all" 'BEGIN { print (a == 0 || b < a) ? b : a }')
done
echo "$runs runs of $generations generations (population 50, all eleven opponents);" \
     "load average at the start: $load"
awk -v runs="$runs" -v one="$best_one" -v all="$best_all" -v cores="$cores" 'BEGIN {
  printf "%-16s %.1f runs per minute\n", "-j 1:", runs * 60 / one
  printf "%-16s %.1f runs per minute\n", "-j " cores " (cores):", runs * 60 / all
  printf "%-16s %.2fx\n", "ratio:", one / all
}'
