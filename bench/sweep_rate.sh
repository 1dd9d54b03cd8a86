#!/usr/bin/env bash
# Throughput of prisoner-sweep in runs per minute: the same runs as a plain loop of batch runs
# (the baseline), as a sweep with -j 1, and as a sweep with one run per core; the ratios to the
# baseline. Each sweep is whole (checks, runs, summary and plots): RUNS seeds of the default
# setting with GENERATIONS generations. The three alternate for ROUNDS rounds and the best round
# of each counts, so that a burst of load elsewhere weighs less. On a machine busy with other
# sessions' work the per-core figure says little: the kernel shares the cores between sessions.
# Usage: bench/sweep_rate.sh [PRISONER_SWEEP] [RUNS] [GENERATIONS] [ROUNDS]   (target: bench_sweep)
set -euo pipefail
sweep=$(realpath "${1:-build/prisoner-sweep}")
runs=${2:-8} generations=${3:-2000} rounds=${4:-3} cores=$(nproc)
prisoner=${PRISONER:-$(dirname "$sweep")/prisoner}
load=$(cut -d" " -f1-3 /proc/loadavg)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# seconds COMMAND...: the wall-clock time of the command
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" 2> "$dir/err" || { cat "$dir/err" >&2; exit 1; }
  end=$(date +%s.%N)
  awk -v start="$start" -v end="$end" 'BEGIN { print end - start }'
}
plain_loop() {
  local seed
  for (( seed = 1; seed <= runs; seed++ )); do
    (cd "$dir" && "$prisoner" --batch --seed=$seed --maxGen="$generations" --status= > /dev/null)
  done
}
a_sweep() { rm -rf "$dir/sweep"; "$sweep" "$dir/sweep" --seeds=1-"$runs" --maxGen="$generations" -j "$1"; }
shorter() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == 0 || b < a) ? b : a }'; }

best_loop=0 best_one=0 best_all=0
for (( round = 1; round <= rounds; round++ )); do
  loop=$(seconds plain_loop) one=$(seconds a_sweep 1) all=$(seconds a_sweep "$cores")
  echo "round $round: plain loop ${loop}s, sweep -j 1 ${one}s, sweep -j $cores ${all}s"
  best_loop=$(shorter "$best_loop" "$loop") best_one=$(shorter "$best_one" "$one") best_all=$(shorter "$best_all" "$all")
done
echo "$runs runs of $generations generations (population 50, all eleven opponents);" \
     "load average at the start: $load"
awk -v runs="$runs" -v loop="$best_loop" -v one="$best_one" -v all="$best_all" -v cores="$cores" 'BEGIN {
  printf "%-22s %6.1f runs per minute\n", "plain loop (baseline):", runs * 60 / loop
  printf "%-22s %6.1f runs per minute, %.2fx the baseline\n", "sweep -j 1:", runs * 60 / one, loop / one
  printf "%-22s %6.1f runs per minute, %.2fx the baseline, %.2fx -j 1\n", "sweep -j " cores " (cores):",
         runs * 60 / all, loop / all, one / all
}'
