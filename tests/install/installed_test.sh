#!/usr/bin/env bash
# `cmake --install` into a scratch prefix, then everything run from another directory with the
# prefix's bin/ on PATH: the files installed, --version, the manual pages, a batch run, its
# replay from the status file, a preset, --explain, a small sweep and a chart, the completion,
# and (with the window, under a display) the window finding the installed script, also once the
# prefix has been moved.
# Usage: installed_test.sh BUILD_DIR SOURCE_DIR WINDOW(ON|OFF) VERSION
source "$(dirname "$0")/support.sh"
build=$(realpath "$1") source_dir=$(realpath "$2") window=$3 version=$4
prefix=$scratch/prefix work=$scratch/work
mkdir -p "$work" "$scratch/home"
keep_manifest "$build"
cmake --install "$build" --prefix "$prefix" > "$scratch/install.txt" || { echo "FAIL cmake --install"; exit 1; }
export PATH=$prefix/bin:$PATH HOME=$scratch/home   # GNU parallel keeps files in HOME
cd "$work"

check "the prefix holds exactly the files expected" \
  diff <(expected_files "$source_dir" "$window") <(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
for program in prisoner prisoner-sweep prisoner-chart; do
  check "$program --version names the version" version_line "$program" "$version" "$("$program" --version)"
  check "man -l renders $program(1) with its examples" \
    bash -c "MANWIDTH=80 man -l '$prefix/share/man/man1/$program.1.gz' 2>/dev/null | grep -q '^EXAMPLES'"
done

# A batch run, then the same run from its status file, written where the program was started.
check "a batch run" bash -c \
  "prisoner --batch --seed=5 --popSize=6 --maxGen=3 --opponents=AlwaysCooperate,Spite > batch.txt"
check "its log has 3 generations" [ "$(wc -l < prisoner.log)" -eq 3 ]
check "the same run from its status file" bash -c \
  "prisoner @prisoner.status --status= --LogFile=again.log > again.txt && cmp batch.txt again.txt && cmp prisoner.log again.log"
check "a batch run with the installed preset" bash -c \
  "prisoner --batch @'$prefix/share/prisoner/presets/strong.params' --popSize=12 --maxGen=2 --status= --LogFile=preset.log > preset.txt"
check "--explain" bash -c \
  "prisoner --explain=1101001111100110110001010111001100010001101011101111010010001111011010 > explain.txt && [ -s explain.txt ]"
check "a sweep of two runs, with the installed program" bash -c \
  "prisoner-sweep sweep --seeds=1,2 --popSize=6 --maxGen=3 --opponents=AlwaysCooperate -j 1 > sweep.txt 2>&1"
check "its summary and chart" bash -c "[ \$(wc -l < sweep/summary.csv) -eq 2 ] && [ -s sweep/best.svg ]"
check "a chart of the batch run's log" bash -c "prisoner-chart prisoner.log > chart.txt && [ -s prisoner.png ] && [ -s prisoner.svg ]"

complete_line() { # complete_line LINE: what the installed completion offers at the end of LINE
  bash -c 'source "$1"; COMP_LINE=$2 COMP_POINT=${#2}; _prisoner; printf "%s\n" "${COMPREPLY[@]}"' \
    complete "$prefix/share/bash-completion/completions/prisoner" "$1"
}
check "the installed completion offers --popSize=" [ "$(complete_line 'prisoner --pop')" = --popSize= ]
check "and GrimTrigger" [ "$(complete_line 'prisoner --opponents=Grim')" = GrimTrigger ]

if [ "$window" = ON ] && [ -n "${DISPLAY-}" ]; then
  check "the window finds the installed script" window_opens "$prefix/bin/prisoner"
  mv "$prefix" "$scratch/moved"
  check "and finds it when the prefix has been moved" window_opens "$scratch/moved/bin/prisoner"
else
  echo "skip the window runs (no window built, or no display)"
fi
finish
