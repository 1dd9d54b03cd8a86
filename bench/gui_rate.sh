#!/usr/bin/env bash
# The running window's pace beside a batch run's: population 50, all eleven opponents, the
# whole-run chart shown. Each round times a batch run of N generations (--batch --maxGen=N),
# then the window going as fast as possible for N generations (Run N from generation 0 until
# it pauses, by the program's clock), then the batch run again. It prints, for each round:
#   window rate / mean batch rate, by the clock (target: at least 0.75), and by processor time,
#     the window's taken with the X server's (both share the machine's cores)
#   window rate over its last 1,000 generations / over its first 1,000 (target: at least 0.8)
#   resident memory growth from generation 1,000 to N (allowed: 5 MB + 16 bytes a generation)
# and the ranges of the two rate ratios over the rounds.
# Usage: bench/gui_rate.sh PRISONER [N [ROUNDS]]   (build target: bench_gui; N 100000, ROUNDS 3)
set -euo pipefail
prisoner=$(realpath "$1")
generations=${2:-100000}
rounds=${3:-3}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2> /dev/null && wait "$server" 2> /dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
mkdir "$dir/gui"
cat > "$dir/gui/gui.txt" <<EOF2
source {$source_dir/gui/gui.txt}
proc cpuSeconds {pid} {
    set stat [open /proc/\$pid/stat]
    set text [read \$stat]
    close \$stat
    set fields [string range \$text [expr {[string last ")" \$text] + 2}] end]
    return [expr {([lindex \$fields 11] + [lindex \$fields 12]) / 100.0}]
}
proc residentKiB {} {
    set status [open /proc/[pid]/status]
    regexp {VmRSS:\s+(\d+)} [read \$status] -> kib
    close \$status
    return \$kib
}
# Run N generations from generation 0; the run's state changes only when it starts and when it
# pauses after the Nth, so watching it costs nothing per generation. The first 1,000
# generations and the last 1,000 are watched one by one, for their rates and the memory.
proc measure {args} {
    global started startedCpu startedServer lastStart firstRate memoryAt1000
    if {\$::runState eq "Running"} {
        set started [clock microseconds]
        set startedCpu [cpuSeconds [pid]]
        set startedServer [cpuSeconds $::env(BENCH_SERVER)]
        trace add variable ::Generace write nearTheStart
        after 10 watchForTheEnd
    } elseif {[info exists started] && \$::Generace == $generations} {
        set now [clock microseconds]
        set seconds [expr {(\$now - \$started) / 1e6}]
        set lastRate [expr {1000 * 1e6 / (\$now - \$lastStart)}]
        puts stderr [format "window %.3f %.3f %.3f %.1f %.1f %d %d" \$seconds [expr {[cpuSeconds [pid]] - \$startedCpu}] \
            [expr {[cpuSeconds $::env(BENCH_SERVER)] - \$startedServer}] \$firstRate \$lastRate \$memoryAt1000 [residentKiB]]
        c_exit
    }
}
proc nearTheStart {args} {
    if {\$::Generace != 1000} return
    set ::firstRate [expr {1000 * 1e6 / ([clock microseconds] - \$::started)}]
    set ::memoryAt1000 [residentKiB]
    trace remove variable ::Generace write nearTheStart
}
proc watchForTheEnd {} {
    if {\$::Generace < $generations - 1500} { after 10 watchForTheEnd; return }
    trace add variable ::Generace write nearTheEnd
}
proc nearTheEnd {args} {
    if {\$::Generace != $generations - 1000} return
    set ::lastStart [clock microseconds]
    trace remove variable ::Generace write nearTheEnd
}
trace add variable ::runState write measure
proc start {} {
    if {\$::Generace ne "0" || \$::runState ne "Paused"} { after 50 start; return }
    set ::runCount $generations
    .pace.run invoke
}
after 200 {.selekce.exit invoke; after 200 start}
EOF2
cd "$dir"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5> display.txt 2> /dev/null &
server=$!
for _ in $(seq 50); do [ -s display.txt ] && break; sleep 0.1; done
display=:$(cat display.txt)

# Wall-clock and processor seconds of a batch run of N generations.
batchSeconds() {
  local TIMEFORMAT='%R %U %S'
  { time env -u DISPLAY "$prisoner" --batch --popSize=50 --seed=1 --status= --LogFile=batch.log \
      --maxGen="$generations" > /dev/null 2>&1; } 2>&1 | awk '{ print $1, $2 + $3 }'
}
ratios=() cpuRatios=()
for round in $(seq "$rounds"); do
  read -r before beforeCpu < <(batchSeconds)
  DISPLAY=$display BENCH_SERVER=$server "$prisoner" --popSize=50 --seed=1 --status= --LogFile=window.log \
    > /dev/null 2> window.txt
  read -r _ windowSeconds programCpu serverCpu firstRate lastRate memoryFirst memoryLast < <(grep '^window' window.txt)
  read -r after afterCpu < <(batchSeconds)
  ratio=$(awk -v n="$generations" -v w="$windowSeconds" -v b="$before" -v a="$after" \
    'BEGIN { printf "%.2f", (n / w) / ((n / b + n / a) / 2) }')
  # The processor time a generation takes in the batch run, over what it takes the window and
  # the X server together.
  cpuRatio=$(awk -v p="$programCpu" -v s="$serverCpu" -v b="$beforeCpu" -v a="$afterCpu" \
    'BEGIN { printf "%.2f", ((b + a) / 2) / (p + s) }')
  ratios+=("$ratio")
  cpuRatios+=("$cpuRatio")
  awk -v n="$generations" -v w="$windowSeconds" -v p="$programCpu" -v s="$serverCpu" -v b="$before" -v a="$after" \
      -v bc="$beforeCpu" -v ac="$afterCpu" -v r="$ratio" -v c="$cpuRatio" -v round="$round" 'BEGIN {
    printf "round %d: window %.0f generations/s in %.2f s (CPU: program %.2f s, X server %.2f s); ", round, n / w, w, p, s
    printf "batch %.0f and %.0f generations/s (CPU %.2f s, %.2f s); ratio %.2f wall, %.2f CPU\n", n / b, n / a, bc, ac, r, c }' >&2
  awk -v f="$firstRate" -v l="$lastRate" -v m1="$memoryFirst" -v m2="$memoryLast" -v n="$generations" 'BEGIN {
    printf "  window: last 1,000 generations %.0f/s, first 1,000 %.0f/s (ratio %.2f, target at least 0.8); ", l, f, l / f
    printf "resident memory %d KiB at 1,000, %d KiB at %d (growth %.2f MB, allowed 5 MB + 16 bytes a generation)\n", m1, m2, n, (m2 - m1) / 1024 }' >&2
done
range() { printf '%s\n' "$@" | sort -n | awk '{ r[NR] = $1 } END { printf "%.2f to %.2f", r[1], r[NR] }'; }
printf "window rate / batch rate over %d rounds: %s by the clock, %s by processor time (program and X server)\n" \
  "$rounds" "$(range "${ratios[@]}")" "$(range "${cpuRatios[@]}")" >&2
echo "target: at least 0.75 by the clock" >&2
