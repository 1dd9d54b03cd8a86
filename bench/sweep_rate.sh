#!/usr/bin/env bash
# prisoner-sweep beside plain shell loops of the same runs, all in one run of this script so that
# every figure is a ratio to a baseline measured alongside it:
#   A. 40 runs of 500 generations (population 50, all eleven opponents): a plain loop one run
#      after another; the same runs as one loop per core side by side (the speed-up the machine
#      gives plain runs, about 1.0 on a machine busy with other work); prisoner-sweep -j 1 and
#      -j CORES, each whole (grid check, runs, summary and charts); the summary alone.
#      Targets: sweep -j 1 at most 1.15x the loop; sweep -j CORES at most 1.15x the loop
#      divided by the speed-up.
#   B. 400 runs of 100 generations: runs per second of the loop and of the sweep (-j 1, -j CORES).
# Each measure is the best of ROUNDS rounds, the measures alternating, so that a burst of load
# elsewhere weighs less.
# Usage: bench/sweep_rate.sh [PRISONER_SWEEP] [ROUNDS]   (target: bench_sweep)
set -euo pipefail
sweep=$(realpath "${1:-build/prisoner-sweep}")
rounds=${2:-3} cores=$(nproc)
prisoner=${PRISONER:-$(dirname "$sweep")/prisoner}
load=$(cut -d" " -f1-3 /proc/loadavg)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export HOME=$dir   # parallel keeps its files in HOME

# seconds COMMAND...: the wall-clock time of the command, in seconds
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" > /dev/null 2> "$dir/err" || { cat "$dir/err" >&2; exit 1; }
  end=$(date +%s.%N)
  awk -v start="$start" -v end="$end" 'BEGIN { printf "%.3f\n", end - start }'
}
# loop FIRST STEP LAST GENERATIONS: plain runs, one after another, each in a directory of its own
# with the files a sweep's run writes
loop() {
  local seed
  for (( seed = $1; seed <= $3; seed += $2 )); do
    mkdir -p "$dir/plain/seed-$seed"
    (cd "$dir/plain/seed-$seed" && "$prisoner" --batch --seed="$seed" --maxGen="$4" \
       --LogFile=prisoner.log --status=prisoner.status > stdout.txt 2> stderr.txt < /dev/null)
  done
}
plain() { rm -rf "$dir/plain"; loop 1 1 "$1" "$2"; }
# side by side: one loop per core, each taking every CORES-th seed
side_by_side() {
  local first
  rm -rf "$dir/plain"
  for (( first = 1; first <= cores; first++ )); do loop "$first" "$cores" "$1" "$2" & done
  wait
}
# a_sweep RUNS GENERATIONS JOBS; the time its parallel jobs took, added up, goes to jobs-RUNS-JOBS
a_sweep() {
  rm -rf "$dir/sweep"; "$sweep" "$dir/sweep" --seeds=1-"$1" --maxGen="$2" -j "$3"
  awk -F'\t' 'NR > 1 { total += $4 } END { print total }' "$dir/sweep/joblog" > "$dir/jobs-$1-$3"
}
summary_alone() { "$sweep" --summary "$dir/sweep"; }
best() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }

declare -A t=()
for (( round = 1; round <= rounds; round++ )); do
  line="round $round:"
  for measure in "plain 40 500" "side_by_side 40 500" "a_sweep 40 500 1" "a_sweep 40 500 $cores" \
                 "summary_alone" "plain 400 100" "a_sweep 400 100 1" "a_sweep 400 100 $cores"; do
    # shellcheck disable=SC2086 # the measure's words
    s=$(seconds $measure)
    t[$measure]=$(best "${t[$measure]:-}" "$s")
    [ "$measure" != "a_sweep 40 500 1" ] || t[jobs]=$(best "${t[jobs]:-}" "$(cat "$dir/jobs-40-1")")
    line+=" ${measure// /_}=${s}s"
  done
  echo "$line"
done

echo "load average at the start: $load; $cores cores; best of $rounds rounds"
awk -v loop="${t[plain 40 500]}" -v pair="${t[side_by_side 40 500]}" -v one="${t[a_sweep 40 500 1]}" \
    -v all="${t[a_sweep 40 500 $cores]}" -v summ="${t[summary_alone]}" -v jobs="${t[jobs]}" -v cores="$cores" \
    -v loop4="${t[plain 400 100]}" -v one4="${t[a_sweep 400 100 1]}" -v all4="${t[a_sweep 400 100 $cores]}" 'BEGIN {
  speedup = loop / pair
  print "A. 40 runs of 500 generations"
  printf "  plain loop, one after another       %6.2f s\n", loop
  printf "  plain loops side by side (%d)        %6.2f s  speed-up %.2f\n", cores, pair, speedup
  printf "  prisoner-sweep -j 1                 %6.2f s  %.2fx the loop (target at most 1.15)\n", one, one / loop
  printf "  prisoner-sweep -j %d                 %6.2f s  %.2fx the loop / speed-up (target at most 1.15)\n",
         cores, all, all / (loop / speedup)
  printf "  -j 1: its parallel job alone        %6.2f s  %.2fx the loop (the runs, one after another)\n", jobs, jobs / loop
  printf "  its summary alone (CSV and charts)  %6.2f s  %.2fx the loop\n", summ, summ / loop
  printf "  sweep -j 1 less its summary         %6.2f s  %.2fx the loop\n", one - summ, (one - summ) / loop
  printf "  sweep -j %d less its summary         %6.2f s  %.2fx the loop / speed-up\n", cores, all - summ,
         (all - summ) / (loop / speedup)
  print "B. 400 runs of 100 generations"
  printf "  plain loop                          %6.1f runs/s\n", 400 / loop4
  printf "  prisoner-sweep -j 1                 %6.1f runs/s  %.2fx the loop'"'"'s time\n", 400 / one4, one4 / loop4
  printf "  prisoner-sweep -j %d                 %6.1f runs/s  %.2fx the loop'"'"'s time\n", cores, 400 / all4, all4 / loop4
}'
