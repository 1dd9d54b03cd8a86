#!/usr/bin/python3 -S
"""A stand-in for prisoner in the sweep tests, around the real program ($PRISONER_BIN):
records every start but --help's in $FAKE_STARTS; fails the runs of the seeds in
$FAKE_FAIL_SEEDS; with $FAKE_HOLD_CHECKS, each check of a setting (the run of 0 generations
logging to /dev/null) appends its process id to that file and waits a minute first."""
import os
import sys
import time

REAL = os.environ["PRISONER_BIN"]


def main(args):
    if "--help" not in args:
        with open(os.environ["FAKE_STARTS"], "a") as starts:
            starts.write(" ".join(args) + "\n")
    if os.environ.get("FAKE_HOLD_CHECKS") and "--LogFile=/dev/null" in args:
        with open(os.environ["FAKE_HOLD_CHECKS"], "a") as held:
            held.write("%d\n" % os.getpid())
        time.sleep(60)
    seed = next((a[7:] for a in args if a.startswith("--seed=")), None)
    if seed in os.environ.get("FAKE_FAIL_SEEDS", "").split(",") and "--status=prisoner.status" in args:
        sys.stderr.write("disk full\n")
        return 1
    os.execv(REAL, [REAL, *args])     # signals then reach the program itself


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
