#!/usr/bin/env bash
# prisoner-chart on a long statistics log (200,000 generations) and on a run history of 2,048
# stretches with marks, beside the baseline measured in the same run: gnuplot drawing every line
# of the log as it is (PNG and SVG, as the chart tool did before it reduced its input).
# Prints times (best of ROUNDS) and file sizes, and their ratios to the baseline.
# Usage: bench/chart_rate.sh [PRISONER_CHART] [ROUNDS]   (target: bench_chart)
set -euo pipefail
chart=$(realpath "${1:-build/prisoner-chart}")
rounds=${2:-3}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
awk 'BEGIN { srand(1); b = 250
  for (g = 1; g <= 200000; g++) { b += rand() * 4 - 2; if (b < 200) b = 200; if (b > 330) b = 330
    printf "%d %.6g %.6g %.6g\n", g, b, b - 20 + rand() * 10 - 5, 20.5 } }' > long.log
awk 'BEGIN { srand(2); b = 250; print "# prisoner run history"
  for (i = 0; i < 2048; i++) { b += rand() * 4 - 2
    printf "%d %d %.4g %.4g %.4g %.4g\n", i * 98 + 1, i * 98 + 98, b - 3, b + 3, b - 25, b - 15
    if (i % 400 == 399) printf "# mark %d rates 0.70/0.20\n", i * 98 + 98 } }' > run.history
baseline() {
  gnuplot <<'GNUPLOT'
set terminal pngcairo size 900,500
set output 'baseline.png'
plot 'long.log' using 1:2 with lines title 'best', '' using 1:3 with lines title 'mean'
set terminal svg size 900,500 dynamic
set output 'baseline.svg'
replot
GNUPLOT
}
seconds() {
  local start end
  start=$(date +%s.%N); "$@" > /dev/null; end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }'
}
best() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }
b= l= h=
for (( round = 1; round <= rounds; round++ )); do
  b=$(best "$b" "$(seconds baseline)")
  l=$(best "$l" "$(seconds "$chart" long.log long "200,000 generations")")
  h=$(best "$h" "$(seconds "$chart" run.history history "2,048 stretches")")
done
size() { stat -c %s "$1"; }
awk -v b="$b" -v l="$l" -v h="$h" -v bp="$(size baseline.png)" -v bs="$(size baseline.svg)" \
    -v lp="$(size long.png)" -v ls="$(size long.svg)" -v hp="$(size history.png)" -v hs="$(size history.svg)" 'BEGIN {
  printf "%-44s %7s %10s %10s\n", "", "time", "PNG", "SVG"
  printf "%-44s %6.2fs %9.0fK %9.0fK\n", "baseline: gnuplot, every line of the log", b, bp / 1024, bs / 1024
  printf "%-44s %6.2fs %9.0fK %9.0fK   %.2fx %.2fx %.3fx the baseline\n", "prisoner-chart, 200,000-line log", l,
         lp / 1024, ls / 1024, l / b, lp / bp, ls / bs
  printf "%-44s %6.2fs %9.0fK %9.0fK   %.2fx %.2fx %.3fx the baseline\n", "prisoner-chart, 2,048-line history", h,
         hp / 1024, hs / 1024, h / b, hp / bp, hs / bs
}'
