#!/usr/bin/env bash
# The bash completion of prisoner, prisoner-sweep and prisoner-chart, completing what a person
# typed at the end of a line: options, opponents' names (a list's earlier names kept, the
# parenthesis of TFT_(CopyPartner) escaped), parameter files and presets, the sweep's grid keys.
# Usage: completion_test.sh COMPLETION_FILE PROGRAM_DIR (where prisoner and the tools are built)
source "$(dirname "$0")/support.sh"
completion=$(realpath "$1") programs=$(realpath "$2")
export PATH=$programs:$PATH
touch "$scratch/my run.params"
offers() { # offers FUNCTION LINE: the completions offered at the end of LINE, on one line
  bash -c 'source "$1"; COMP_LINE=$3 COMP_POINT=${#3}; "$2"; echo "${COMPREPLY[*]}"' offers "$completion" "$1" "$2"
}
while IFS='|' read -r function line expected; do
  check "$line -> $expected" [ "$(offers "$function" "$line")" = "$expected" ]
done <<EOF_CASES
_prisoner|prisoner --pop|--popSize=
_prisoner|prisoner --ba|--batch
_prisoner|prisoner --vers|--version
_prisoner|prisoner --opponents=Grim|GrimTrigger
_prisoner|prisoner --opponents=Spite,TF|Spite,TFT_\(CopyPartner\) Spite,TF2T
_prisoner|prisoner --opponents=TFT_\(C|TFT_\(CopyPartner\)
_prisoner|prisoner --opponents=gen|genome:
_prisoner|prisoner --LogFile=$scratch/my|$scratch/my\ run.params
_prisoner|prisoner @$scratch/my|@$scratch/my\ run.params
_prisoner_sweep|prisoner-sweep dir --pMutP|--pMutPerBit=
_prisoner_sweep|prisoner-sweep dir --see|--seeds=
_prisoner_sweep|prisoner-sweep dir --Log|
_prisoner_sweep|prisoner-sweep dir --opponents=Pav|Pavlov
_prisoner_chart|prisoner-chart --h|--help
EOF_CASES
check "an @ offers the build's presets" grep -qF "$programs/presets/strong.params" <(offers _prisoner 'prisoner @')
finish
