"""prisoner-sweep's command line and sweep.conf, read into a Request and a Grid (pure)."""

from .grid import (CLASSIC_KEYS, KEY_FORM, RESERVED_KEYS, SWEEP_OPTIONS, WHOLE_VALUE_KEYS, Grid, GridError,
                   UnknownKey, UsageError, opponent_set, parse_seeds, same_set_key, shown, split_list,
                   whole_number, whole_values)

USAGE = """\
Usage: prisoner-sweep DIR [--seeds=1-30|1,5,9] [--KEY=L ...] [--opponents=NAME,NAME ...]
                      [-j N] [--sshloginfile FILE] [--resume] [--tasks FILE] [--yes]
       prisoner-sweep --summary DIR
       prisoner-sweep --version

Runs `prisoner --batch` for every combination of the seeds, the listed values of each KEY
(any option of the program but its seed, files and mode: --popSize, --pCross, --pMut,
--pMutPerBit, --maxGen and the others that `prisoner --help` lists; L: values separated by
commas; --payoffs, --sharing and --migration, whose values hold commas, once per value) and
the opponent sets (--opponents once per set; not given: all eleven; --opponents= empty: none,
the population playing itself alone with --selfPlay), each in
DIR/runs/SETTING/seed-S/ with its census (but runs of islands), then writes DIR/runs.csv,
DIR/summary.csv and the charts DIR/best.png, DIR/best.svg, DIR/cooperation.png and
DIR/cooperation.svg. A key not given takes the program's default; the seeds, 1.

  -j N                  runs at once (per machine); default: one per core
  --sshloginfile FILE   runs on the machines listed in FILE (GNU parallel's format; ":" is this
                        machine); each needs prisoner on its PATH, python3 and rsync
  --resume              continues a sweep in DIR: runs only what has not finished, and what
                        is damaged
  --summary             writes the summary and charts of the runs finished so far
  --tasks FILE          runs nothing: writes to FILE one shell command per run not yet finished,
                        to be run in DIR by a scheduler of its own (a Slurm job array), and
                        afterwards: prisoner-sweep --summary DIR
  --yes                 runs a grid of more than 10,000 runs (at most 1,000,000)

Environment: PRISONER=path chooses the program (default: beside this script, else on PATH).
Exit status: 0 done; 1 a run failed, or the summary failed or found damaged runs; 2 bad input
(nothing run); 130 or 143 interrupted by SIGINT or SIGTERM (continue with --resume).
"""


class Request:
    """What the command line asks: the directory, the mode, the grid as given."""

    def __init__(self):
        self.directory = None
        self.summary = self.resume = self.yes = False
        self.jobs = self.sshloginfile = self.tasks = None
        self.given = {}          # key -> list text, in the order given (seeds included)
        self.opponents = []      # one text per --opponents

    def grid_given(self):
        return bool(self.given or self.opponents)


def parse_command_line(args):
    """The Request of prisoner-sweep's arguments (without the program name); None for --help.
    Raises GridError."""
    request = Request()
    i = 0
    while i < len(args):
        arg = args[i]
        name, equals, value = arg.partition("=")
        if arg in ("-h", "--help"):
            return None
        if arg == "--summary":
            request.summary = True
        elif arg == "--resume":
            request.resume = True
        elif arg == "--yes":
            request.yes = True
        elif arg in ("-j", "--jobs", "--sshloginfile", "--tasks"):
            if i + 1 >= len(args):
                raise GridError("%s needs a value" % arg)
            i += 1
            _set_option(request, arg, args[i])
        elif equals and name in ("--jobs", "--sshloginfile", "--tasks"):
            _set_option(request, name, value)
        elif arg.startswith("-j") and not arg.startswith("-j="):
            _set_option(request, "-j", arg[2:])
        elif arg.startswith("--") and equals:
            key = name[2:]
            if key == "opponents":
                request.opponents.append(value)
            elif key in WHOLE_VALUE_KEYS:
                request.given.setdefault(key, []).append(value)
            elif key in request.given:
                raise GridError("--%s is given twice: give all its values in one list" % key)
            else:
                request.given[key] = value
        elif arg.startswith("-") and arg != "-":
            raise UnknownKey(arg)
        elif request.directory is not None:
            raise GridError("one sweep directory only: '%s' and '%s'"
                            % (shown(request.directory), shown(arg)))
        else:
            request.directory = arg
        i += 1
    if request.directory is None:
        raise UsageError("no sweep directory")
    if any(c < " " or c == "\x7f" for c in request.directory):
        raise GridError("the sweep directory's name '%s' holds a line break or another control "
                        "character; choose a plain name" % shown(request.directory))
    if request.summary and (request.grid_given() or request.resume or request.jobs or
                            request.sshloginfile or request.tasks or request.yes):
        raise GridError("--summary takes the sweep directory only")
    if request.jobs is not None:
        if not request.jobs.isdigit() or not request.jobs.isascii() or int(request.jobs) == 0:
            raise GridError("-j needs a whole number above 0, not '%s'" % shown(request.jobs))
    if request.tasks is not None and (request.jobs or request.sshloginfile):
        raise GridError("--tasks runs nothing: it takes no -j or --sshloginfile")
    return request


def _set_option(request, option, value):
    if option in ("-j", "--jobs"):
        request.jobs = value
    elif option == "--sshloginfile":
        request.sshloginfile = value
    else:
        request.tasks = value


def unknown_option_message(word, program_keys):
    """The refusal of an unknown key or option, listing what there is."""
    keys = ["--seeds"] + ["--" + k for k in CLASSIC_KEYS if k in program_keys] + ["--opponents"]
    keys += ["--" + k for k in program_keys
             if k not in CLASSIC_KEYS and k != "opponents" and k not in RESERVED_KEYS]
    text = "unknown grid key or option: %s (grid keys: %s; options: %s)" % (
        shown(word.partition("=")[0]), " ".join(keys), SWEEP_OPTIONS)
    import difflib
    near = difflib.get_close_matches(word.partition("=")[0], keys + SWEEP_OPTIONS.split(), 1, 0.8)
    if near:
        text += "\n  did you mean %s?" % near[0]
    return text


def parse_conf(text):
    """The `given` mapping and opponent texts of a sweep.conf (CRLF line ends read as LF).
    Raises GridError naming the line."""
    given, opponents = {}, []
    for number, line in enumerate(text.split("\n"), 1):
        line = line[:-1] if line.endswith("\r") else line
        if not line:
            continue
        key, equals, value = line.partition("=")
        if not equals or not KEY_FORM.match(key):
            raise GridError("sweep.conf line %d is not KEY=VALUES: '%s'" % (number, shown(line)))
        if key == "opponents":
            opponents.append(value)
        elif key in WHOLE_VALUE_KEYS:
            given.setdefault(key, []).append(value)
        elif key in given:
            raise GridError("sweep.conf line %d: %s is given twice" % (number, key))
        else:
            given[key] = value
    return given, opponents


def build_grid(given, opponent_texts, program_keys=None, defaults=None, limit=None):
    """The Grid of the keys and lists given. program_keys: the program's option names (None:
    any key of a plain form, for a summary without the program); defaults: the program's
    default value of each classic key. Raises GridError."""
    defaults = defaults or {}
    for key in given:
        if key == "seeds":
            continue
        if key in RESERVED_KEYS:
            raise GridError("--%s cannot be a grid key: %s" % (key, RESERVED_KEYS[key]))
        if not KEY_FORM.match(key) or (program_keys is not None and key not in program_keys):
            raise UnknownKey("--" + key)
    seeds = parse_seeds(given.get("seeds", "1"), limit) if limit else parse_seeds(given.get("seeds", "1"))
    values = {}
    for key in CLASSIC_KEYS:
        if key in given:
            values[key] = split_list(key, given[key])
        elif key in defaults:
            values[key] = [defaults[key]]
        elif program_keys is None:
            raise GridError("sweep.conf has no line for %s" % key)
    for key in given:
        if key in WHOLE_VALUE_KEYS:
            values[key] = whole_values(key, given[key])
        elif key not in CLASSIC_KEYS and key != "seeds":
            values[key] = split_list(key, given[key])
    for value in values.get("maxGen", []):
        whole_number("maxGen", value)
    sets, seen = [], set()
    for text in opponent_texts:
        names = opponent_set(text)
        if same_set_key(names) in seen:
            raise GridError("--opponents=%s is given twice (in any order, it is the same set)"
                            % text)
        seen.add(same_set_key(names))
        sets.append(names)
    return Grid(seeds, values, sets)


def conf_difference(there, here):
    """The lines of two sweep.conf texts that differ, as '  there: ...' and '  here:  ...'."""
    import difflib
    old, new = there.splitlines(), here.splitlines()
    out = []
    for tag, i1, i2, j1, j2 in difflib.SequenceMatcher(None, old, new).get_opcodes():
        if tag != "equal":
            out += ["  there: " + shown(line) for line in old[i1:i2]]
            out += ["  here:  " + shown(line) for line in new[j1:j2]]
    return out
