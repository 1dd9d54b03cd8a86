"""The prisoner program as the sweep sees it: where it is, which options it has, and its
judgement of each setting before anything runs."""
import os
import re
import shutil
import subprocess
import tempfile
import threading

from .grid import GridError, shown

HELP_OPTION = re.compile(r"^(?:-\w, )?--(\w+):")
HELP_DEFAULT = re.compile(r"^\s+Optional\. By default: ?(.*)$")
STATUS_LINE = re.compile(r"^(?:#\s*)?--(\w+)=(\S*)")
CHECK_TIMEOUT = 120


class Program:
    """path: the program; keys: its long option names in --help's order; defaults: {key:
    default text}; game_seed: whether it takes --gameSeed."""

    def __init__(self, path, keys, defaults):
        self.path = path
        self.keys = keys
        self.defaults = defaults
        self.game_seed = "gameSeed" in keys


def find(script_directory):
    """The program's absolute path: $PRISONER, else beside the script, else on the PATH."""
    chosen = os.environ.get("PRISONER")
    if chosen:
        path = chosen if os.sep in chosen else shutil.which(chosen) or chosen
    elif os.access(os.path.join(script_directory, "prisoner"), os.X_OK):
        path = os.path.join(script_directory, "prisoner")
    else:
        path = shutil.which("prisoner")
        if path is None:
            raise GridError("prisoner not found beside this script or on PATH (set PRISONER=path)")
    if not (os.path.isfile(path) and os.access(path, os.X_OK)):
        raise GridError("PRISONER=%s is not an executable program" % shown(path))
    return os.path.abspath(path)


def read_options(path):
    """The Program at `path`, from its --help."""
    try:
        done = subprocess.run([path, "--help"], stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=CHECK_TIMEOUT)
    except (OSError, subprocess.TimeoutExpired) as error:
        raise GridError("cannot ask %s for its options: %s" % (shown(path), error)) from None
    keys, defaults, last = [], {}, None
    for line in done.stdout.decode("utf-8", "replace").splitlines():
        option = HELP_OPTION.match(line)
        if option:
            last = option.group(1)
            keys.append(last)
            continue
        default = HELP_DEFAULT.match(line)
        if default and last:
            defaults[last] = default.group(1).strip()
            last = None
    if done.returncode != 0 or "popSize" not in keys:
        raise GridError("%s --help does not list the options of prisoner" % shown(path))
    return Program(path, keys, defaults)


def parse_status(text):
    """{key: value} of a status file's option lines, commented-out defaults included."""
    values = {}
    for line in text.splitlines():
        match = STATUS_LINE.match(line)
        if match:
            values[match.group(1)] = match.group(2)
    return values


def check_settings(program, settings, workers):
    """Shows every setting to the program (a run of 0 generations writing a status file in a
    scratch directory) and returns, for each, its values as the program read them. The first
    refused setting in grid order raises GridError with the program's message. Interrupted
    (any exception), it stops the checks still going and removes the scratch directory."""
    import concurrent.futures
    scratch = tempfile.mkdtemp(prefix="prisoner-sweep-check.")
    checks = Checks()
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
            try:
                futures = [pool.submit(checks.run, program.path, setting, number, scratch)
                           for number, setting in enumerate(settings)]
                refused = None
                for future in concurrent.futures.as_completed(futures):
                    if future.result()[0] is not None:
                        refused = True
                        pool.shutdown(wait=True, cancel_futures=True)
                        break
            except BaseException:
                checks.stop()
                pool.shutdown(wait=True, cancel_futures=True)
                raise
            results = [f.result() if f.done() and not f.cancelled() else (None, None) for f in futures]
        if refused:
            number, output = next((n, r[0]) for n, r in enumerate(results) if r[0] is not None)
            lines = [line for line in output.splitlines() if line.strip()][:5]
            raise GridError("prisoner refuses the setting %s:\n%s"
                            % (settings[number].name, "\n".join("  " + line for line in lines)))
        return [read for _, read in results]
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


class Checks:
    """The check runs going on, so that an interruption can end them: once stopped, no check
    starts and those going are killed (they write only in the scratch directory)."""

    def __init__(self):
        self.lock = threading.Lock()
        self.going = set()
        self.stopped = False

    def stop(self):
        with self.lock:
            self.stopped = True
            for process in self.going:
                process.kill()

    def run(self, path, setting, number, scratch):
        """(None, values read) if the program takes the setting, else (its message, None)."""
        status = os.path.join(scratch, "check-%d.status" % number)
        command = [path, "--batch", "--seed=1", *setting.options(), "--maxGen=0",
                   "--status=" + status, "--LogFile=/dev/null"]
        with self.lock:
            if self.stopped:
                return "stopped", None
            try:
                process = subprocess.Popen(command, cwd=scratch, stdin=subprocess.DEVNULL,
                                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            except OSError as error:
                return "cannot start it: %s" % error.strerror, None
            self.going.add(process)
        try:
            output, _ = process.communicate(timeout=CHECK_TIMEOUT)
        except subprocess.TimeoutExpired:
            process.kill()
            process.communicate()
            return "no answer within %d s" % CHECK_TIMEOUT, None
        finally:
            with self.lock:
                self.going.discard(process)
        if process.returncode != 0:
            return output.decode("utf-8", "replace") or "exit status %d" % process.returncode, None
        try:
            with open(status, encoding="utf-8", errors="replace") as text:
                read = parse_status(text.read())
        except OSError:
            read = {}
        if "maxGen" in setting.values:
            read["maxGen"] = str(int(setting.values["maxGen"]))
        return None, read
