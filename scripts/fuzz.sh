#!/usr/bin/env bash
# Fuzzes the program's options (command line and @file text) with libFuzzer under AddressSanitizer
# and UndefinedBehaviorSanitizer. Opt-in: not part of scripts/test.sh.
# Usage: scripts/fuzz.sh [SECONDS=300] [extra libFuzzer options...]
# Installs clang and its libFuzzer runtime if missing (Debian), builds build-fuzz/fuzz/fuzz_parser,
# and runs it (FUZZ_JOBS processes, default 1) with a corpus kept in build-fuzz/corpus; a crash is left as
# build-fuzz/crash-* (run the target on that file to reproduce it).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-300}; shift || true

packages=(clang libclang-rt-14-dev)
bash scripts/install-packages.sh "${packages[@]}"

build=build-fuzz
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRISONER_FUZZ=ON \
      -DPRISONER_WINDOW=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j2 --target fuzz_parser

# Seeds: a status file with every option given, quoted values, and the forms of the command line.
corpus="$build/corpus"
mkdir -p "$corpus"
printf '%s\0%s\0%s' '--popSize=20 # comment
-C=0.3	-b0.02
--LogFile="my log.txt" --status="a \"b\" \\ c"' '@' '--seed=5' > "$corpus/seed-file"
printf '%s\0%s\0%s\0%s\0%s' '' '-P=5' '--popSize=abc' '-L' '--pMutPerBit=0.4999995' > "$corpus/seed-args"
printf '%s\0%s\0%s\0%s' '-S=1 -P=2' '@' '@' '@@' > "$corpus/seed-files"
printf '%s\0%s\0%s\0%s\0%s' '--rounds=50 --continuation=0.9 --noise=0.01 --fitness=expected' \
       '--payoffs=5,3,1,-1' '--selection=tournament:3' '--elitism=weak' '--selfPlay=all' > "$corpus/seed-game"
printf '%s\0%s\0%s' '' "--opponents=TitForTat,genome:$(printf '01%.0s' {1..35})" '--selection=ranking:1.5' \
       > "$corpus/seed-opponents"
printf '%s\0%s\0%s\0%s' '--memory=1 --explain=010100' '--sharing=5,2 --islands=3 --migration=4,1 --restartAfter=9' \
       '--census=c.csv --selfPlay=3' '--optimum --optimumTime=1 --memory=2' > "$corpus/seed-evolution"

cd "$build"
trap 'rm -rf fuzz-files-*' EXIT   # the target's parameter files (see fuzz_parser.cpp)
jobs=${FUZZ_JOBS:-1}
parallel=()
[ "$jobs" -le 1 ] || parallel=(-jobs="$jobs" -workers="$jobs")   # each writes fuzz-N.log
./fuzz/fuzz_parser -max_total_time="$seconds" "${parallel[@]}" -print_final_stats=1 "$@" corpus
