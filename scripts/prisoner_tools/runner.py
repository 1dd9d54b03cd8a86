"""Running a sweep's runs: the directory's lock, the chunks, GNU parallel, the runs that come
back from other machines, and the task list for a scheduler of its own."""
import fcntl
import json
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile

from . import chunk_job
from .grid import GridError, shown

JOB_CODE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "chunk_job.py")
RETURNED_MEMBER = re.compile(r"(runs|failed)(/[A-Za-z0-9_.+-]+(/seed-[0-9]+(/[A-Za-z0-9_.+-]+)?)?)?\Z")


def lock(directory):
    """Holds the sweep directory for this process (an open file with an exclusive lock);
    refuses if another prisoner-sweep holds it."""
    try:
        handle = open(os.path.join(directory, ".lock"), "a+b")
    except OSError as error:
        raise GridError("cannot lock '%s': %s" % (shown(directory), error.strerror)) from None
    try:
        fcntl.flock(handle, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError:
        handle.close()
        raise GridError("another prisoner-sweep is working in '%s'; one at a time, wait for it to end"
                        % shown(directory)) from None
    return handle


# ---- Chunks ----------------------------------------------------------------------------
def slots(jobs, sshlogins):
    """How many runs go at once: -j, else one per core here; with machines, the sum of their
    N/ (a machine without one counts -j, or one per core here for ':', else 2)."""
    here = int(jobs) if jobs else os.cpu_count() or 1
    if not sshlogins:
        return here
    total = 0
    for login in sshlogins:
        count, slash, host = login.partition("/")
        if slash and count.isdigit():
            total += int(count)
        else:
            total += here if login == ":" else int(jobs) if jobs else 2
    return max(1, total)


def plan_chunks(runs, slot_count):
    """The runs cut into chunks, one per parallel job: the costliest runs first, the chunks
    shrinking as the work left shrinks (each takes half of a slot's share of what is left,
    and at least an eighth of a slot's share of the whole), so that every slot stays busy to
    the end while a job's start is paid rarely. One slot takes them all in one chunk."""
    ordered = sorted(runs, key=lambda run: -run_cost(run))
    if slot_count == 1:
        return [ordered] if ordered else []     # one slot has no tail to balance
    smallest = max(1, -(-len(ordered) // (8 * slot_count)))
    chunks, start = [], 0
    while start < len(ordered):
        left = len(ordered) - start
        size = min(left, max(smallest, -(-left // (2 * slot_count))))
        chunks.append(ordered[start:start + size])
        start += size
    return chunks


def run_cost(run):
    cost = run["generations"] + 1
    for word in run["options"]:
        if word.startswith("--popSize=") and word[10:].isdigit():
            cost *= int(word[10:])
    return cost


# ---- Runs that come back from other machines -------------------------------------------
def collect_returned(directory):
    """Moves the runs packed in returned/*.tar into runs/ and failed/ (a finished run already
    there is kept). A .tar is only there once whole (rsync renames it into place), holds only
    directories and plain files under runs/ or failed/, and is removed only after its move."""
    returned = os.path.join(directory, "returned")
    if not os.path.isdir(returned):
        return []
    notes = []
    for root, _, files in os.walk(returned):
        for name in sorted(files):
            if name.endswith(".tar"):
                path = os.path.join(root, name)
                try:
                    _unpack(directory, path)
                    os.unlink(path)
                except Exception as error:      # a damaged archive of any kind: left for a look
                    notes.append("cannot unpack %s (%s); left in place" % (path, error))
    for root, dirs, files in os.walk(returned, topdown=False):
        if not dirs and not files and root != returned:
            os.rmdir(root)
    if not os.listdir(returned):
        os.rmdir(returned)
    return notes


def _unpack(directory, path):
    import tarfile
    os.makedirs(os.path.join(directory, "partial"), exist_ok=True)
    unpack = tempfile.mkdtemp(prefix="unpack.", dir=os.path.join(directory, "partial"))
    try:
        with tarfile.open(path) as packed:
            members = packed.getmembers()
            for member in members:
                if not (member.isdir() or member.isfile()) or not RETURNED_MEMBER.match(member.name):
                    raise ValueError("unexpected member %s" % shown(member.name))
            packed.extractall(unpack, members=members)
        for outcome in ("runs", "failed"):
            base = os.path.join(unpack, outcome)
            for setting in sorted(os.listdir(base)) if os.path.isdir(base) else []:
                for seed in sorted(os.listdir(os.path.join(base, setting))):
                    target = os.path.join(directory, outcome, setting, seed)
                    if outcome == "runs" and os.path.isdir(target):
                        continue
                    os.makedirs(os.path.dirname(target), exist_ok=True)
                    shutil.rmtree(target, ignore_errors=True)
                    os.rename(os.path.join(base, setting, seed), target)
                    if outcome == "runs":
                        shutil.rmtree(os.path.join(directory, "failed", setting, seed), ignore_errors=True)
    finally:
        shutil.rmtree(unpack, ignore_errors=True)


# ---- GNU parallel ----------------------------------------------------------------------
# A job: the chunk's runs, in the sweep directory here (parallel starts a job of the login ':'
# in a scratch directory of its own when machines are named), in the directory that parallel
# made and filled on another machine.
JOB = ('if [ "${PARALLEL_SSHLOGIN:-:}" = : ]; then cd "$SWEEP_DIR" || exit 1; fi; '
       '"${SWEEP_PYTHON:-python3}" -S partial/chunk_job.py {}')


def parallel_command(joblog, append, jobs, sshloginfile, elsewhere, bar):
    """GNU parallel's command line for the chunks listed in partial/chunks.txt: `append` to the
    job log; the machines of `sshloginfile`, `elsewhere` when it names another machine than
    this one (':'), whose jobs get their files sent and their outcome brought back."""
    command = ["parallel", "--will-cite", "--joblog", ("+" if append else "") + joblog]
    if jobs:
        command += ["-j", jobs]
    if bar:
        command += ["--bar"]
    if sshloginfile:
        command += ["--sshloginfile", sshloginfile]
    if elsewhere:
        command += ["--workdir", "...", "--transferfile", "{}", "--transferfile", "partial/chunk_job.py",
                    "--return", "returned/{/.}.tar", "--cleanup"]
    return command + [JOB, "::::", "partial/chunks.txt"]


def logins(path):
    """The logins of an --sshloginfile (blank and # lines left out)."""
    with open(path, encoding="utf-8", errors="surrogateescape") as lines:
        return [line.strip() for line in lines if line.strip() and not line.strip().startswith("#")]


def is_here(login):
    """Whether a login (N/LOGIN or LOGIN) is this machine, ':'."""
    count, slash, rest = login.partition("/")
    return (rest if slash and count.isdigit() else login) == ":"


def run_chunks(directory, chunks, program, jobs, sshloginfile):
    """Runs the chunks through GNU parallel in `directory`; returns (parallel's exit status,
    the exit status an interruption calls for or 0)."""
    partial = os.path.join(directory, "partial")
    os.makedirs(os.path.join(partial, "chunks"), exist_ok=True)
    open(os.path.join(partial, ".lock"), "wb").close()
    shutil.copyfile(JOB_CODE, os.path.join(partial, "chunk_job.py"))
    names = []
    for number, chunk in enumerate(chunks, 1):
        name = "partial/chunks/c%d-%d.json" % (os.getpid(), number)
        with open(os.path.join(directory, name), "w", encoding="utf-8") as out:
            json.dump({"runs": chunk}, out)
        names.append(name)
    with open(os.path.join(partial, "chunks.txt"), "w", encoding="utf-8") as out:
        out.write("".join(name + "\n" for name in names))
    joblog = os.path.join(directory, "joblog")
    command = parallel_command(joblog, os.path.exists(joblog), jobs, sshloginfile,
                               sshloginfile and any(not is_here(login) for login in logins(sshloginfile)),
                               sys.stderr.isatty())
    # parallel runs each job, here and on other machines, with $SHELL: bash by name, so that
    # each machine finds its own.
    environment = dict(os.environ, SHELL="bash", SWEEP_DIR=directory, SWEEP_PRISONER=program,
                       SWEEP_PYTHON=sys.executable)
    process = subprocess.Popen(command, cwd=directory, env=environment, stdin=subprocess.DEVNULL)
    interrupted = []

    def stop(signum, frame):
        # A second TERM makes parallel stop its running jobs too (each run finishes its
        # generation and is discarded).
        interrupted.append(128 + signum)
        open(os.path.join(partial, ".stopping"), "wb").close()
        for _ in range(2):
            try:
                process.send_signal(signal.SIGTERM)
            except OSError:
                pass

    previous = {signum: signal.signal(signum, stop) for signum in (signal.SIGINT, signal.SIGTERM)
                if signal.getsignal(signum) != signal.SIG_IGN}
    try:
        status = process.wait()
        if interrupted:
            # A job that parallel was starting when the signal came finishes the run it has
            # begun, or starts none, before the sweep goes on.
            with open(os.path.join(partial, ".lock"), "rb") as held:
                fcntl.flock(held, fcntl.LOCK_EX)
                shutil.rmtree(partial, ignore_errors=True)
    finally:
        for signum, handler in previous.items():
            signal.signal(signum, handler)
    return status, interrupted[0] if interrupted else 0


# ---- Task list -------------------------------------------------------------------------
def task_line(run):
    """The shell command of one run for a scheduler of its own, run in the sweep directory:
    the layout of a job's run (partial/ first, runs/ once the program ended with status 0).
    The program is $PRISONER, else prisoner on the PATH where the command runs."""
    setting, seed = run["setting"], run["seed"]
    words = ["--seed=%d" % seed, *run["options"], "--LogFile=prisoner.log",
             "--status=prisoner.status", *run["after"], *chunk_job.census_option(run)]
    program = '"${PRISONER:-prisoner}" --batch ' + " ".join(shlex.quote(word) for word in words)
    work = "partial/%s/seed-%d" % (setting, seed)
    return ("rm -rf {w} && mkdir -p {w} runs/{s} && cd {w} && {p} > stdout.txt 2> stderr.txt && "
            "mv -T ../seed-{n} ../../../runs/{s}/seed-{n}\n").format(w=work, s=setting, p=program, n=seed)
