#!/usr/bin/env bash
# Runs prisoner under Xvfb with the run going (population 50, all eleven opponents, the
# whole-run chart shown) and prints its generations per second and resident memory at 1,000,
# 10,000 and 100,000 generations; then times a batch run (`--batch --maxGen=N`, same
# population and opponents) of N generations, and prints the ratios:
#   window rate at the last mark / at 1,000     (issue target: at least 0.8)
#   resident memory growth from 1,000 to the last mark, against 5 MB + 16 bytes a generation
#   window rate / batch rate                    (issue target: at least 0.75)
# The rate is taken over the 1,000 generations before each mark, by the clock (wall) and by the
# processor time that the program itself used (CPU: user + system). On a machine shared with
# other work the wall-clock rates follow the load; the CPU rates compare the work done.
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
proc cpuSeconds {} {
    set stat [open /proc/[pid]/stat]
    set text [read \$stat]
    close \$stat
    set fields [string range \$text [expr {[string last ")" \$text] + 2}] end]
    return [expr {([lindex \$fields 11] + [lindex \$fields 12]) / 100.0}]
}
proc measure {args} {
    global Generace marks starts started startedCpu
    if {\$Generace in \$starts} { set started(\$Generace) [clock microseconds]; set startedCpu(\$Generace) [cpuSeconds] }
    set i [lsearch -exact \$marks \$Generace]
    if {\$i < 0} return
    set from [lindex \$starts \$i]
    set rate [expr {(\$Generace - \$from) * 1e6 / ([clock microseconds] - \$started(\$from))}]
    set cpuRate [expr {(\$Generace - \$from) / max(0.01, [cpuSeconds] - \$startedCpu(\$from))}]
    puts stderr [format "window generation %6d: %7.1f generations/s wall, %7.1f CPU, resident memory %6d KiB" \
        \$Generace \$rate \$cpuRate [residentKiB]]
    if {\$Generace == $last} c_exit
}
trace add variable ::Generace write measure
after 200 {.selekce.exit invoke; after 200 {.buttons.continue invoke}}
EOF2
cd "$dir"
# The batch run before and after the window's, so that a change in the machine's load during
# the measurement shows in both: the batch rate is their mean.
batchRun() {
  local TIMEFORMAT='%R %U %S'
  { time env -u DISPLAY "$prisoner" --batch --popSize=50 --seed=1 --status= --LogFile=batch.log \
      --maxGen="$batchGenerations" > /dev/null 2>&1; } 2>&1 |
    awk -v n="$batchGenerations" '{ print n / $1, n / ($2 + $3) }'
}
before=($(batchRun))
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  "$prisoner" --popSize=50 --seed=1 --status= --LogFile=window.log > /dev/null 2> window.txt
grep '^window' window.txt >&2
after=($(batchRun))
printf "batch  %d generations: %7.1f generations/s wall, %7.1f CPU before the window run; %7.1f wall, %7.1f CPU after\n" \
  "$batchGenerations" "${before[0]}" "${before[1]}" "${after[0]}" "${after[1]}" >&2

awk -v wall="$(echo "${before[0]} ${after[0]}" | awk '{ print ($1 + $2) / 2 }')" \
    -v cpu="$(echo "${before[1]} ${after[1]}" | awk '{ print ($1 + $2) / 2 }')" -v last="$last" '
  /^window/ { rate[++n] = $4; cpuRate[n] = $7; mem[n] = $11 }
  END {
    printf "ratio: window rate at %d / at 1000 = %.2f wall, %.2f CPU\n", last, rate[n] / rate[1], cpuRate[n] / cpuRate[1]
    growth = (mem[n] - mem[1]) / 1024
    allowed = 5 + 16 * (last - 1000) / 1048576
    printf "resident memory growth from 1000 to %d: %.2f MB (allowed %.1f MB): ratio %.2f\n", last, growth, allowed, growth / allowed
    printf "ratio: window rate at %d / batch rate (mean of both batch runs) = %.2f wall, %.2f CPU\n", last, rate[n] / wall, cpuRate[n] / cpu
  }' window.txt >&2
