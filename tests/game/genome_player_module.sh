#!/usr/bin/env bash
# The build delivers the evolved player as the object module genome_player.o, and it is the
# very unit linked into prisoner. Usage: genome_player_module.sh MODULE LINKED_OBJECT PRISONER
set -euo pipefail
module=$1 linked=$2 prisoner=$3
cmp "$module" "$linked"
in_module=$(nm -C --defined-only "$module")
in_prisoner=$(nm -C --defined-only "$prisoner")
for symbol in 'IndiStrategy::operator()()' 'IndiStrategy::reward(int)'; do
  grep -qF "T $symbol" <<<"$in_module" || { echo "$module lacks $symbol"; exit 1; }
  grep -qF "T $symbol" <<<"$in_prisoner" || { echo "$prisoner lacks $symbol"; exit 1; }
done
echo "genome_player.o is the unit linked into prisoner"
