#!/usr/bin/python3
"""A stand-in for prisoner in the sweep tests, around the real program ($PRISONER_BIN):
records every start in $FAKE_STARTS; adds the options named in $FAKE_OPTIONS (gameSeed, noise)
that the real program does not have yet, checking their values as the program would and
recording them in the run's status file; fails the runs of the seeds in $FAKE_FAIL_SEEDS; with
$FAKE_HOLD_CHECKS, each check of a setting (the run of 0 generations logging to /dev/null)
appends its process id to that file and waits a minute first."""
import os
import subprocess
import sys
import time

REAL = os.environ["PRISONER_BIN"]
HELP = {"gameSeed": "--gameSeed:\tSeed of the game's random opponent\n            Optional. By default: 0\n",
        "noise": "--noise:\tProbability that a move is flipped\n            Optional. By default: 0\n"}


def value_of(name, text):
    """The value as the program reads it, or None if it refuses it."""
    if name == "gameSeed":
        return str(int(text)) if text.isdigit() and int(text) < 2 ** 32 else None
    try:
        value = float(text)
    except ValueError:
        return None
    return "%g" % value if 0 <= value <= 1 else None


def main(args):
    real_help = subprocess.run([REAL, "--help"], capture_output=True, text=True).stdout
    extra = [name for name in os.environ.get("FAKE_OPTIONS", "").split(",")
             if name and "--%s:" % name not in real_help]
    if "--help" in args:
        sys.stdout.write(real_help + "".join(HELP[name] for name in extra))
        return 0
    with open(os.environ["FAKE_STARTS"], "a") as starts:
        starts.write(" ".join(args) + "\n")
    if os.environ.get("FAKE_HOLD_CHECKS") and "--LogFile=/dev/null" in args:
        with open(os.environ["FAKE_HOLD_CHECKS"], "a") as held:
            held.write("%d\n" % os.getpid())
        time.sleep(60)
    kept, added = [], []
    for arg in args:
        name, _, text = arg[2:].partition("=")
        if name in extra:
            value = value_of(name, text)
            if value is None:
                print('Invalid value "%s" for parameter --%s' % (text, name))
                return 1
            added = [a for a in added if not a.startswith("--%s=" % name)] + ["--%s=%s" % (name, value)]
        else:
            kept.append(arg)
    seed = next((a[7:] for a in args if a.startswith("--seed=")), None)
    if seed in os.environ.get("FAKE_FAIL_SEEDS", "").split(",") and "--status=prisoner.status" in args:
        sys.stderr.write("disk full\n")
        return 1
    if not added:
        os.execv(REAL, [REAL, *kept])     # signals then reach the program itself
    status = subprocess.call([REAL, *kept])
    named = [a[9:] for a in kept if a.startswith("--status=")]
    if status == 0 and named and named[-1]:
        with open(named[-1], "a") as record:
            record.write("".join(a + "\n" for a in added))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
