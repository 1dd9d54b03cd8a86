#!/usr/bin/env bash
# Runs prisoner under Xvfb with the run going (population 50, all eleven opponents, the
# whole-run chart shown) and prints its generations per second and resident memory at 1,000,
# 10,000 and 100,000 generations; then times a batch run (`--batch --maxGen=N`, same
# population and opponents) of N generations, and prints the ratios:
#   window rate at the last mark / at 1,000     (issue target: at least 0.8)
#   resident memory growth from 1,000 to the last mark, against 5 MB + 16 bytes a generation
#   window rate / batch rate                    (issue target: at least 0.75)
# The rate is taken over the 1,000 generations before each mark.
# Usage: bench/gui_rate.sh PRISONER [LAST_GENERATION [BATCH_GENERATIONS]]   (build target: bench_gui)
set -euo pipefail
prisoner=$(realpath "$1")
last=${2:-100000}
batchGenerations=${3:-10000}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/gui"
cat > "$dir/gui/gui.txt" <<EOF2
source {$source_dir/gui/gui.txt}
set marks {}
foreach mark {1000 10000 100000} { if {\$mark <= $last} { lappend marks \$mark } }
if {[lindex \$marks end] != $last} { lappend marks $last }
set starts {}
foreach mark \$marks { lappend starts [expr {max(1, \$mark - 1000)}] }
proc residentKiB {} {
    set status [open /proc/[pid]/status]
    regexp {VmRSS:\s+(\d+)} [read \$status] -> kib
    close \$status
    return \$kib
}
proc measure {args} {
    global Generace marks starts started
    if {\$Generace in \$starts} { set started(\$Generace) [clock microseconds] }
    set i [lsearch -exact \$marks \$Generace]
    if {\$i < 0} return
    set from [lindex \$starts \$i]
    set rate [expr {(\$Generace - \$from) * 1e6 / ([clock microseconds] - \$started(\$from))}]
    puts stderr [format "window generation %6d: %7.1f generations/s, resident memory %6d KiB" \$Generace \$rate [residentKiB]]
    if {\$Generace == $last} c_exit
}
trace add variable ::Generace write measure
after 200 {.selekce.exit invoke; after 200 {.buttons.continue invoke}}
EOF2
cd "$dir"
# The batch run before and after the window's, so that a change in the machine's load during
# the measurement shows in both: the batch rate is their mean.
batchRun() {
  local start end
  start=$(date +%s%N)
  env -u DISPLAY "$prisoner" --batch --popSize=50 --seed=1 --status= --LogFile=batch.log \
    --maxGen="$batchGenerations" > /dev/null 2>&1
  end=$(date +%s%N)
  awk -v n="$batchGenerations" -v ns=$((end - start)) 'BEGIN { print n * 1e9 / ns }'
}
before=$(batchRun)
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  "$prisoner" --popSize=50 --seed=1 --status= --LogFile=window.log > /dev/null 2> window.txt
grep '^window' window.txt >&2
after=$(batchRun)
batchRate=$(awk -v a="$before" -v b="$after" 'BEGIN { print (a + b) / 2 }')
printf "batch  %d generations: %7.1f generations/s before the window run, %7.1f after\n" \
  "$batchGenerations" "$before" "$after" >&2

awk -v batch="$batchRate" -v last="$last" '
  /^window/ { rate[++n] = $4; mem[n] = $9 }
  END {
    printf "ratio: window rate at %d / at 1000 = %.2f\n", last, rate[n] / rate[1]
    growth = (mem[n] - mem[1]) / 1024
    allowed = 5 + 16 * (last - 1000) / 1048576
    printf "resident memory growth from 1000 to %d: %.1f MB (allowed %.1f MB): ratio %.2f\n", last, growth, allowed, growth / allowed
    printf "ratio: window rate at %d / batch rate = %.2f\n", last, rate[n] / batch
  }' window.txt >&2
