#!/bin/sh
# A stand-in for prisoner in the sweep tests, around the real program ($PRISONER_BIN): records
# every start but --help's in $FAKE_STARTS; fails the runs of the seeds in $FAKE_FAIL_SEEDS (a
# comma-separated list); with $FAKE_HOLD_CHECKS, each check of a setting (the run of 0
# generations logging to /dev/null) appends its process id to that file and sleeps a minute in
# place of the run. A shell script: the sweep tests start it some hundreds of times.
help= check= record= seed=
for arg in "$@"; do
  case $arg in
    --help) help=1 ;;
    --LogFile=/dev/null) check=1 ;;
    --status=prisoner.status) record=1 ;;
    --seed=*) seed=${seed:-${arg#--seed=}} ;;
  esac
done
[ -n "$help" ] || echo "$*" >> "$FAKE_STARTS"
if [ -n "${FAKE_HOLD_CHECKS:-}" ] && [ -n "$check" ]; then
  echo $$ >> "$FAKE_HOLD_CHECKS"
  exec sleep 60
fi
if [ -n "$record" ] && [ -n "$seed" ]; then
  case ",${FAKE_FAIL_SEEDS:-}," in
    *",$seed,"*) echo "disk full" >&2; exit 1 ;;
  esac
fi
exec "$PRISONER_BIN" "$@"     # signals then reach the program itself
