"""prisoner-sweep: runs every combination of a grid of settings and seeds as a
`prisoner --batch` run in a directory of its own, through GNU parallel, then summarises them.

The sweep directory:
  sweep.conf                   the grid, so that --resume and --summary need nothing else
  runs/SETTING/seed-S/         finished runs only (exit status 0, files whole)
  partial/                     runs and chunks in progress
  failed/SETTING/seed-S/       the last failed (or damaged) attempt of a run, kept for reading
  returned/                    runs of other machines as they come back, before runs/
  joblog                       parallel's job log, one line per chunk
  .lock                        held by the prisoner-sweep working in the directory
  runs.csv, summary.csv, best.png, best.svg, cooperation.png, cooperation.svg
"""
import os
import shutil
import signal
import sys

from . import command, grid, program, runner, summary
from .chunk_job import damage
from .grid import GridError, UnknownKey, UsageError, shown


# What the sweep keeps in its directory (and its hidden temporary files, named .*).
OWN_FILES = ("sweep.conf", "joblog", ".lock", "runs.csv", "summary.csv", "best.png", "best.svg",
             "cooperation.png", "cooperation.svg")
OWN_DIRECTORIES = ("runs", "partial", "failed", "returned", "stage")


def note(text):
    """A problem: a refusal, a failed or damaged run, an interruption (standard error)."""
    sys.stderr.write("prisoner-sweep: %s\n" % text)


def say(text):
    """What the sweep is doing (standard output)."""
    sys.stdout.write("prisoner-sweep: %s\n" % text)
    sys.stdout.flush()


class Interrupted(KeyboardInterrupt):
    """SIGINT or SIGTERM: the sweep stops (its runs and checks with it) and exits 128 + N."""

    def __init__(self, signum):
        super().__init__(signum)
        self.status = 128 + signum


def _interrupt(signum, frame):
    raise Interrupted(signum)


def main(argv, script_directory):
    for signum in (signal.SIGINT, signal.SIGTERM):
        # A signal that the sweep's starter ignores (nohup, a background job) stays ignored.
        if signal.getsignal(signum) != signal.SIG_IGN:
            signal.signal(signum, _interrupt)
    try:
        return sweep(argv[1:], script_directory)
    except UsageError:
        sys.stderr.write(command.USAGE)
        return 2
    except GridError as error:
        note(str(error))
        return 2
    except Interrupted as interrupted:
        note("interrupted")
        return interrupted.status
    except OSError as error:
        # A file the sweep needs could not be read or written: the system's reason, no trace.
        note("%s%s" % (shown(error.filename) + ": " if isinstance(error.filename, str) else "",
                       error.strerror or error))
        return 1


def sweep(args, script_directory):
    try:
        request = command.parse_command_line(args)
    except UnknownKey as unknown:
        if unknown.word.startswith("--summary") or "--summary" in args:
            raise GridError("--summary takes the sweep directory only") from None
        keys = program.read_options(program.find(script_directory)).keys
        key = unknown.word[2:]
        if unknown.word.startswith("--") and key in keys + ["seeds", "opponents"] and key not in grid.RESERVED_KEYS:
            raise GridError("%s needs its values, as in %s=VALUE,VALUE" % (unknown.word, unknown.word)) from None
        raise GridError(command.unknown_option_message(unknown.word, keys)) from None
    if request is None:
        sys.stdout.write(command.USAGE)
        return 0
    directory = request.directory
    if request.summary:
        return summary_only(directory)
    if request.tasks is not None:
        refuse_own_file(directory, request.tasks)
    path = program.find(script_directory)
    prisoner = program.read_options(path)
    conf_path = os.path.join(directory, "sweep.conf")
    if request.resume and not request.grid_given():
        if not os.path.isfile(conf_path):
            raise GridError("'%s' holds no sweep to resume (no sweep.conf)" % shown(directory))
        given, opponents = read_conf(conf_path)
    else:
        given, opponents = request.given, request.opponents
    try:
        the_grid = command.build_grid(given, opponents, prisoner.keys, prisoner.defaults)
    except UnknownKey as unknown:
        raise GridError(command.unknown_option_message(unknown.word, prisoner.keys)) from None
    count = the_grid.run_count()
    say("%d runs: %d settings x %d seeds" % (count, the_grid.setting_count(), len(the_grid.seeds)))
    if count > grid.HARD_RUN_LIMIT:
        raise GridError("%d runs are more than this tool makes (%d at most)" % (count, grid.HARD_RUN_LIMIT))
    if count > grid.RUN_LIMIT and not request.yes:
        raise GridError("%d runs are more than %d: give --yes to run them all" % (count, grid.RUN_LIMIT))
    if request.sshloginfile is not None:
        logins = read_sshlogins(request.sshloginfile)
    check_directory(directory, the_grid, request.resume)
    if request.tasks is None and shutil.which("parallel") is None:
        raise GridError("GNU parallel is not installed (Debian package: parallel)")
    settings = the_grid.settings()
    read = program.check_settings(prisoner, settings, os.cpu_count() or 1)
    grid.refuse_same_values(settings, read)

    try:
        os.makedirs(directory, exist_ok=True)
    except OSError as error:
        raise GridError("cannot make the sweep directory '%s': %s" % (shown(directory), error.strerror)) from None
    directory = os.path.abspath(directory)
    held = runner.lock(directory)
    # Checked again under the lock: another sweep may have started here meanwhile.
    check_directory(directory, the_grid, request.resume)
    if not os.path.exists(os.path.join(directory, "sweep.conf")):
        write_conf(directory, the_grid.conf_text())
    for text in runner.collect_returned(directory):
        note(text)
    shutil.rmtree(os.path.join(directory, "partial"), ignore_errors=True)
    shutil.rmtree(os.path.join(directory, "stage"), ignore_errors=True)
    runs = missing_runs(directory, the_grid, settings, prisoner)

    if request.tasks is not None:
        try:
            with open(request.tasks, "w", encoding="utf-8") as out:
                out.writelines(runner.task_line(run) for run in runs)
        except OSError as error:
            raise GridError("cannot write the task list '%s': %s" % (shown(request.tasks), error.strerror)) from None
        say("%d of %d runs listed in %s, one shell command per line, to be run in %s"
             % (len(runs), count, request.tasks, directory))
        return 0
    parallel_status = interrupted = 0
    if runs:
        sshloginfile = os.path.abspath(request.sshloginfile) if request.sshloginfile else None
        chunks = runner.plan_chunks(runs, runner.slots(request.jobs, logins if sshloginfile else None))
        low, high = min(map(len, chunks)), max(map(len, chunks))
        say("%d of %d runs to do, in %s of %s run%s" % (
            len(runs), count, "1 job" if len(chunks) == 1 else "%d jobs" % len(chunks),
            low if low == high else "%d to %d" % (low, high), "" if high == 1 else "s"))
        parallel_status, interrupted = runner.run_chunks(directory, chunks, prisoner.path,
                                                         request.jobs, sshloginfile)
        for text in runner.collect_returned(directory):
            note(text)
        shutil.rmtree(os.path.join(directory, "partial"), ignore_errors=True)
        shutil.rmtree(os.path.join(directory, "stage"), ignore_errors=True)
    else:
        say("0 of %d runs to do" % count)
    return finish(directory, the_grid, settings, parallel_status, interrupted, held)


def finish(directory, the_grid, settings, parallel_status, interrupted, held):
    finished, failed = 0, []
    for setting in settings:
        for seed in the_grid.seeds:
            run = os.path.join(setting.name, "seed-%d" % seed)
            if os.path.isdir(os.path.join(directory, "runs", run)):
                finished += 1
            elif os.path.isdir(os.path.join(directory, "failed", run)):
                failed.append("failed/" + run)
    total = the_grid.run_count()
    if finished < total:
        if interrupted:
            note("interrupted: %d of %d runs finished; to continue: prisoner-sweep %s --resume"
                 % (finished, total, directory))
            return interrupted
        note("%d of %d runs finished, %d failed" % (finished, total, len(failed)))
        if failed:
            note("the output of the failed runs is kept in %s:" % directory)
            sys.stderr.write("".join("  %s\n" % run for run in failed[:5]))
            if len(failed) > 5:
                sys.stderr.write("  ... and %d more\n" % (len(failed) - 5))
        if parallel_status > 100:
            note("parallel stopped with exit status %d" % parallel_status)
        note("to run what is missing again: prisoner-sweep %s --resume" % directory)
        return 1
    return summary.summarise(directory, the_grid, settings, say, note)


def summary_only(directory):
    conf_path = os.path.join(directory, "sweep.conf")
    if not os.path.isfile(conf_path):
        raise GridError("'%s' holds no sweep (no sweep.conf)" % shown(directory))
    given, opponents = read_conf(conf_path)
    the_grid = command.build_grid(given, opponents)
    directory = os.path.abspath(directory)
    held = runner.lock(directory)
    for text in runner.collect_returned(directory):
        note(text)
    status = summary.summarise(directory, the_grid, the_grid.settings(), say, note)
    held.close()
    return status


def read_conf(path):
    try:
        with open(path, encoding="utf-8", errors="surrogateescape") as conf:
            text = conf.read()
    except OSError as error:
        raise GridError("cannot read %s: %s" % (shown(path), error.strerror)) from None
    try:
        return command.parse_conf(text)
    except GridError as error:
        raise GridError("%s: %s" % (shown(path), error)) from None


def write_conf(directory, text):
    temporary = os.path.join(directory, ".sweep.conf.new")
    with open(temporary, "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(temporary, os.path.join(directory, "sweep.conf"))


def read_sshlogins(path):
    """The logins of an --sshloginfile (blank and # lines left out); refuses an empty one."""
    try:
        logins = runner.logins(path)
    except OSError as error:
        raise GridError("cannot read the ssh login file '%s': %s" % (shown(path), error.strerror)) from None
    if not logins:
        raise GridError("the ssh login file '%s' lists no machine" % shown(path))
    return logins


def refuse_own_file(directory, path):
    """Refuses a task list that would replace one of the sweep's own files in `directory`
    (through any path or link to it), or land among its runs."""
    place = os.path.relpath(os.path.realpath(path), os.path.realpath(directory))
    first = place.split(os.sep)[0]
    own = first in OWN_FILES or first in OWN_DIRECTORIES or (first.startswith(".") and first != "..")
    for name in OWN_FILES:
        try:
            own = own or os.path.samefile(path, os.path.join(directory, name))
        except OSError:
            pass
    if own:
        raise GridError("--tasks: '%s' is one of the sweep's own files; name another file for the task list"
                        % shown(path))


def check_directory(directory, the_grid, resume):
    """Refuses a directory that holds another sweep (or anything else), that holds this
    sweep without --resume, or that holds nothing to resume."""
    conf_path = os.path.join(directory, "sweep.conf")
    here = the_grid.conf_text()
    if os.path.isfile(conf_path):
        given, opponents = read_conf(conf_path)
        try:
            there = command.build_grid(given, opponents)
        except GridError as error:
            raise GridError("%s: %s" % (shown(conf_path), error)) from None
        if there != the_grid:
            lines = command.conf_difference(there.conf_text(), here)
            raise GridError("'%s' holds another sweep; its grid (sweep.conf) differs from this one:\n%s"
                            % (shown(directory), "\n".join(lines)))
        if not resume:
            raise GridError("'%s' holds this sweep already; to run what is missing: prisoner-sweep %s --resume"
                            % (shown(directory), shown(directory)))
    elif resume:
        raise GridError("'%s' holds no sweep to resume (no sweep.conf)" % shown(directory))
    elif os.path.exists(directory):
        if not os.path.isdir(directory) or set(os.listdir(directory)) - {".lock"}:
            raise GridError("'%s' exists and is not an empty directory" % shown(directory))


def missing_runs(directory, the_grid, settings, prisoner):
    """The runs still to make, in grid order. A damaged run in runs/ is moved to failed/
    (kept for reading) and made again."""
    runs = []
    for setting in settings:
        generations = int(setting.values.get("maxGen", prisoner.defaults.get("maxGen", "0")))
        for seed in the_grid.seeds:
            name = os.path.join(setting.name, "seed-%d" % seed)
            finished = os.path.join(directory, "runs", name)
            if os.path.isdir(finished):
                wrong = damage(finished, generations, setting.keeps_census())
                if not wrong:
                    continue
                note("runs/%s is damaged (%s): kept as failed/%s, made again" % (name, wrong, name))
                target = os.path.join(directory, "failed", name)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                shutil.rmtree(target, ignore_errors=True)
                os.rename(finished, target)
            runs.append({"setting": setting.name, "seed": seed, "options": setting.options(),
                         "after": ["--gameSeed=%d" % grid.game_seed(seed)] if prisoner.game_seed else [],
                         "generations": generations, "census": setting.keeps_census()})
    return runs
