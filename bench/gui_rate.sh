#!/usr/bin/env bash
# Runs prisoner under Xvfb with the run going (population 50, all eleven opponents) and prints
# its generations per second and resident memory at 1,000, 10,000 and 100,000 generations.
# The rate is taken over the 1,000 generations before each mark.
# Usage: bench/gui_rate.sh PRISONER [LAST_GENERATION]   (build target: bench_gui)
set -euo pipefail
prisoner=$(realpath "$1")
last=${2:-100000}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/gui"
cat > "$dir/gui/gui.txt" <<EOF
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
    puts stderr [format "generation %6d: %7.1f generations/s, resident memory %6d KiB" \$Generace \$rate [residentKiB]]
    if {\$Generace == $last} c_exit
}
trace add variable ::Generace write measure
after 200 {.selekce.exit invoke; after 200 {.buttons.continue invoke}}
EOF
cd "$dir"
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  "$prisoner" --popSize=50 --seed=1 --status= > /dev/null
