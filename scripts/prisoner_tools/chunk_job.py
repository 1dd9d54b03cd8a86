"""One job of a sweep, as GNU parallel starts it: the runs of one chunk, one after another.
Standard library only and no import from its package, so that it also runs on other machines,
where parallel copies it beside the chunk.

Usage: python3 chunk_job.py CHUNK.json
Each run works in partial/SETTING/seed-S/ and is moved into runs/ only when the program
ended it with status 0 and its files are whole; into failed/ otherwise. A run ended by a
signal is discarded and the chunk stops there. Here (PARALLEL_SSHLOGIN unset or ":") the
job works in $SWEEP_DIR with $SWEEP_PRISONER; elsewhere in parallel's working directory with
prisoner from the PATH, and packs its outcome into returned/CHUNK.tar, which parallel brings
back. Exit status: 0 every run finished, 1 one failed, 128+N a signal stopped it.
"""
import fcntl
import json
import os
import re
import shutil
import signal
import subprocess
import sys

stopping = 0


def _note_signal(signum, frame):
    # The program got the signal too: it ends its generation, reports, and exits; the run is
    # then discarded and no other run of the chunk starts.
    global stopping
    stopping = stopping or signum


GENOME_LINE = re.compile(r"(\S+)  ([0-9]+) ([01]+)\Z")


def genome_line(line):
    """(fitness, bits) of a genome's line in the program's output, `FITNESS  LENGTH BITS`,
    or None."""
    match = GENOME_LINE.match(line)
    if not match or int(match.group(2)) != len(match.group(3)) or not _number(match.group(1)):
        return None
    return match.group(1), match.group(3)


def final_genome(lines):
    """(fitness, bits) of the first genome of the final population in the output's lines, or
    None: the line "FINAL Population", its size, then the genome."""
    for i, line in enumerate(lines[:-2]):
        if line == "FINAL Population":
            return genome_line(lines[i + 2])
    return None


def _number(text):
    try:
        float(text)
    except ValueError:
        return False
    return True


def _share(text):
    return _number(text) and 0 <= float(text) <= 1


def _log_line(line):
    fields = line.split()
    return (len(fields) == 4 and fields[0].isdigit() and fields[0].isascii() and
            all(_number(field) for field in fields[1:]))


CENSUS_FIELDS = ["generation", "cooperation", "mutual", "distinct", "diversity"]


def census_damage(path, generations):
    """None if census.csv in `path` holds its header and one row for generation 0 and each
    generation after it, else what is wrong."""
    with open(os.path.join(path, "census.csv"), encoding="utf-8", errors="replace", newline="") as census:
        lines = census.read().split("\n")
    header = lines[0].split(",")
    if header[:len(CENSUS_FIELDS)] != CENSUS_FIELDS:
        return "census.csv has no census header"
    if lines[-1] != "":
        return "census.csv ends in the middle of a line"
    if len(lines) - 2 != generations + 1:
        return "census.csv holds %d of %d rows (generations 0 to %d)" % (len(lines) - 2, generations + 1, generations)
    for number, line in enumerate(lines[1:-1], 2):
        fields = line.split(",")
        if not (len(fields) == len(header) and fields[0] == str(number - 2) and
                all(_share(field) for field in (fields[1], fields[2], fields[4])) and
                all(field.isdigit() and field.isascii() for field in fields[3:4] + fields[5:])):
            return "census.csv line %d is not generation %d's census row" % (number, number - 2)
    return None


def has_census(path):
    """Whether the run in `path` wrote a census: a run of a sweep made before runs kept one
    has none, and is whole without it (its census columns stay empty)."""
    return os.path.lexists(os.path.join(path, "census.csv"))


def damage(path, generations, census=False):
    """None if the run in `path` is whole (its status file written, its log holding one line
    "generation best mean stdev" of numbers for each of its generations, its output holding
    the final population, and, for a run with a census, census.csv, where there is one, holding
    a row for each generation), else what is wrong. What the summary reads of a run, this checks."""
    try:
        if os.path.getsize(os.path.join(path, "prisoner.status")) == 0:
            return "prisoner.status is empty"
        with open(os.path.join(path, "prisoner.log"), encoding="utf-8", errors="replace", newline="") as log:
            lines = log.read().split("\n")
        if lines[-1] != "":
            return "prisoner.log ends in the middle of a line"
        if len(lines) - 1 != generations:
            return "prisoner.log holds %d of %d generations" % (len(lines) - 1, generations)
        wrong = next((number for number, line in enumerate(lines[:-1], 1) if not _log_line(line)), None)
        if wrong:
            return "prisoner.log line %d is not \"generation best mean stdev\"" % wrong
        with open(os.path.join(path, "stdout.txt"), encoding="utf-8", errors="replace") as output:
            if final_genome(output.read().splitlines()) is None:
                return "stdout.txt holds no final population"
        if census and has_census(path):
            return census_damage(path, generations)
    except OSError as error:
        return "%s: %s" % (os.path.basename(error.filename or path), error.strerror)
    return None


def census_option(run):
    """The options that make a run write its census: none for a run without one."""
    return ["--census=census.csv"] if run.get("census") else []


def run_one(run, program, outcomes):
    """Makes one run; returns its exit status (negative: ended by a signal)."""
    setting, seed = run["setting"], run["seed"]
    work = os.path.join("partial", setting, "seed-%d" % seed)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    command = [program, "--batch", "--seed=%d" % seed, *run["options"],
               "--LogFile=prisoner.log", "--status=prisoner.status", *run["after"], *census_option(run)]
    with open(os.path.join(work, "stdout.txt"), "wb") as out, \
            open(os.path.join(work, "stderr.txt"), "wb") as err:
        try:
            status = subprocess.call(command, cwd=work, stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        except OSError as error:
            err.write(("prisoner-sweep: cannot start %s: %s\n" % (program, error.strerror)).encode())
            status = 127
    if status < 0 or status > 128:
        shutil.rmtree(work, ignore_errors=True)
        return status
    wrong = damage(work, run["generations"], run.get("census")) if status == 0 else None
    if wrong:
        with open(os.path.join(work, "stderr.txt"), "a") as err:
            err.write("prisoner-sweep: exit status 0, but %s\n" % wrong)
        status = 1
    outcome = "runs" if status == 0 else "failed"
    destination = os.path.join(outcomes, outcome, setting, "seed-%d" % seed)
    os.makedirs(os.path.dirname(destination), exist_ok=True)
    if outcome == "failed":
        shutil.rmtree(destination, ignore_errors=True)
    os.rename(work, destination)
    if outcome == "runs" and outcomes == ".":
        shutil.rmtree(os.path.join("failed", setting, "seed-%d" % seed), ignore_errors=True)
    return status


def main(argv):
    chunk_path = argv[1]
    here = os.environ.get("PARALLEL_SSHLOGIN", ":") == ":"
    for signum in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(signum, _note_signal)
    if here:
        os.chdir(os.environ["SWEEP_DIR"])
        program = os.environ["SWEEP_PRISONER"]
        # Held while the job runs: a stopping sweep takes this lock before it tidies up, so
        # that no run outlives it; once it is stopping, no run starts.
        try:
            lock = open(os.path.join("partial", ".lock"), "rb")
            fcntl.flock(lock, fcntl.LOCK_SH)
        except OSError:
            return 143
        if not os.path.exists(os.path.join("partial", ".lock")):
            return 143      # the sweep stopped and tidied up while this job was starting
        outcomes = "."
    else:
        program = "prisoner"
        outcomes = "stage"
    with open(chunk_path, encoding="utf-8") as chunk:
        runs = json.load(chunk)["runs"]
    worst = 0
    for run in runs:
        if stopping or (here and os.path.exists(os.path.join("partial", ".stopping"))):
            worst = 128 + (stopping or signal.SIGTERM)
            break
        status = run_one(run, program, outcomes)
        if status < 0 or status > 128:
            worst = 128 - status if status < 0 else status
            break
        if status != 0:
            worst = 1
    if not here and os.path.isdir(outcomes):
        import tarfile
        os.makedirs("returned", exist_ok=True)
        name = os.path.join("returned", os.path.splitext(os.path.basename(chunk_path))[0] + ".tar")
        with tarfile.open(name + ".part", "w") as packed:
            for outcome in ("runs", "failed"):
                if os.path.isdir(os.path.join(outcomes, outcome)):
                    packed.add(os.path.join(outcomes, outcome), arcname=outcome)
        os.rename(name + ".part", name)
    return worst


if __name__ == "__main__":
    sys.exit(main(sys.argv))
