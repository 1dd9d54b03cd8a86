#!/usr/bin/env bash
# Throughput of prisoner-sweep in runs per minute, with -j 1 and with one run per core, beside
# the same runs without the sweep: plain batch runs one at a time, and one per core at a time
# (the parallelism the machine gives at the moment; on a machine busy with other sessions' work
# the kernel shares the cores between sessions, and this ratio falls towards 1). Each sweep is
# whole (checks, runs, summary and plots): RUNS seeds of the default setting with GENERATIONS
# generations. The four alternate for ROUNDS rounds and the best round of each counts, so that a
# burst of load elsewhere weighs less.
# Usage: bench/sweep_rate.sh [PRISONER_SWEEP] [RUNS] [GENERATIONS] [ROUNDS]   (target: bench_sweep)
set -euo pipefail
sweep=$(realpath "${1:-build/prisoner-sweep}")
runs=${2:-8} generations=${3:-20000} rounds=${4:-2} cores=$(nproc)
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
# plain_loop AT_ONCE: the runs without the sweep, AT_ONCE at a time, each in a directory of its own
plain_loop() {
  seq 1 "$runs" | xargs -P "$1" -I{} sh -c \
    "mkdir -p '$dir/plain-{}' && cd '$dir/plain-{}' && exec '$prisoner' --batch --seed={} --maxGen=$generations --status= > /dev/null"
}
a_sweep() { rm -rf "$dir/sweep"; "$sweep" "$dir/sweep" --seeds=1-"$runs" --maxGen="$generations" -j "$1"; }
shorter() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == 0 || b < a) ? b : a }'; }

best_loop=0 best_pairs=0 best_one=0 best_all=0
for (( round = 1; round <= rounds; round++ )); do
  loop=$(seconds plain_loop 1) pairs=$(seconds plain_loop "$cores")
  one=$(seconds a_sweep 1) all=$(seconds a_sweep "$cores")
  echo "round $round: plain ${loop}s, plain $cores at once ${pairs}s, sweep -j 1 ${one}s, sweep -j $cores ${all}s"
  best_loop=$(shorter "$best_loop" "$loop") best_pairs=$(shorter "$best_pairs" "$pairs")
  best_one=$(shorter "$best_one" "$one") best_all=$(shorter "$best_all" "$all")
done
echo "$runs runs of $generations generations (population 50, all eleven opponents);" \
     "load average at the start: $load"
awk -v runs="$runs" -v loop="$best_loop" -v pairs="$best_pairs" -v one="$best_one" -v all="$best_all" \
    -v cores="$cores" 'BEGIN {
  printf "%-26s %6.1f runs per minute\n", "plain, one at a time:", runs * 60 / loop
  printf "%-26s %6.1f runs per minute, %.2fx one at a time (what the machine gives)\n",
         "plain, " cores " at a time:", runs * 60 / pairs, loop / pairs
  printf "%-26s %6.1f runs per minute, %.2fx plain one at a time\n", "sweep -j 1:", runs * 60 / one, loop / one
  printf "%-26s %6.1f runs per minute, %.2fx sweep -j 1, %.2fx plain " cores " at a time\n",
         "sweep -j " cores " (cores):", runs * 60 / all, one / all, pairs / all
}'
