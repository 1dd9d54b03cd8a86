#!/usr/bin/env bash
# The running window's pace beside a batch run's: population 50, all eleven opponents, the
# whole-run chart shown. Each round times a batch run of N generations (--batch --maxGen=N),
# then the window going as fast as possible for N generations (Run N from generation 0 until
# it pauses, by the program's clock), then the batch run again; the window's rate over the mean of the two
# batch rates is the round's ratio (target: at least 0.75). The X server's processor time during
# the window's run is shown beside the program's: both share the machine's cores.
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
# Run N generations from generation 0; the run's state changes only when it starts and when it
# pauses after the Nth, so watching it costs nothing per generation.
proc measure {args} {
    global started startedCpu startedServer
    if {\$::runState eq "Running"} {
        set started [clock microseconds]
        set startedCpu [cpuSeconds [pid]]
        set startedServer [cpuSeconds $::env(BENCH_SERVER)]
    } elseif {[info exists started] && \$::Generace == $generations} {
        set seconds [expr {([clock microseconds] - \$started) / 1e6}]
        puts stderr [format "window %.3f %.3f %.3f" \$seconds [expr {[cpuSeconds [pid]] - \$startedCpu}] \
            [expr {[cpuSeconds $::env(BENCH_SERVER)] - \$startedServer}]]
        c_exit
    }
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
  read -r _ windowSeconds programCpu serverCpu < <(grep '^window' window.txt)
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
done
range() { printf '%s\n' "$@" | sort -n | awk '{ r[NR] = $1 } END { printf "%.2f to %.2f", r[1], r[NR] }'; }
printf "window rate / batch rate over %d rounds: %s by the clock, %s by processor time (program and X server)\n" \
  "$rounds" "$(range "${ratios[@]}")" "$(range "${cpuRatios[@]}")" >&2
echo "target: at least 0.75 by the clock" >&2
