"""A sweep's grid: the seeds, the values of each key, the opponent sets; its settings, their
directory names and command-line options; sweep.conf. Pure functions: nothing here reads
or writes a file or starts a program."""
import itertools
import re

# Keys every sweep names (in this order), in sweep.conf, the directory names and the CSV
# files, with the program's defaults when not given; any other key of the program follows
# them, in the order given.
CLASSIC_KEYS = ("popSize", "pCross", "pMut", "pMutPerBit", "maxGen")
# Options that the sweep sets for each run itself, or that do not describe a run.
RESERVED_KEYS = {
    "seed": "the seeds are --seeds",
    "gameSeed": "each run's game seed is derived from its seed",
    "LogFile": "each run writes prisoner.log in its own directory",
    "status": "each run writes prisoner.status in its own directory",
    "census": "each run writes census.csv in its own directory",
    "censusBySort": "a file named for every run would be written by all of them; give it to a single run",
    "batch": "every run is a batch run",
    "help": "it prints the options instead of a run",
    "explain": "it explains a genome instead of a run",
    "optimum": "it searches the best genome instead of a run",
    "stopOnUnknownParam": "it does not describe a run",
}
# Keys whose values hold commas themselves: given once per value, each value whole (as the
# opponent sets are), and written one line per value in sweep.conf.
WHOLE_VALUE_KEYS = ("payoffs", "sharing", "migration")
SWEEP_OPTIONS = "-j --sshloginfile --resume --summary --tasks"
MAX_SEED = 4294967295
RANGE_LIMIT = 1000000        # seeds in one range A-B
RUN_LIMIT = 10000            # runs in a sweep, unless --yes
HARD_RUN_LIMIT = 1000000     # runs in a sweep, even with --yes
NAME_CHARACTERS = re.compile(r"[^A-Za-z0-9_.+-]")
KEY_FORM = re.compile(r"[A-Za-z][A-Za-z0-9_]*\Z")
NAME_LIMIT = 200             # characters of a setting's directory name


class GridError(Exception):
    """Bad input: the message says what and where."""


class UnknownKey(GridError):
    """A word that is neither a key of the program nor an option of the sweep."""

    def __init__(self, word):
        super().__init__(word)
        self.word = word


class UsageError(GridError):
    """No sweep directory named: the usage is the message."""


# ---- Lists and values ------------------------------------------------------------------
VALUE_FORM = re.compile(r"[A-Za-z0-9_.+\-():/%=]*\Z")


def whole_values(key, texts):
    """Values given one by one, each taken whole, commas and all (a part may repeat: payoffs
    5,3,0,0), refused as split_list refuses its values."""
    seen = set()
    for text in texts:
        _parts(key, text)
        if text in seen:
            raise GridError("--%s: '%s' is listed twice" % (key, text))
        seen.add(text)
    return list(texts)


def split_list(key, text):
    """The values of a comma-separated list, refusing empty values, blanks, characters that
    no value of the program holds (only letters, digits and _ . + - ( ) : / % = pass), and a
    value listed twice. The same rule holds on the command line and in sweep.conf."""
    items = _parts(key, text)
    seen = set()
    for item in items:
        if item in seen:
            raise GridError("--%s: '%s' is listed twice" % (key, item))
        seen.add(item)
    return items


def _parts(key, text):
    """The comma-separated parts of a text, refusing blanks, characters that no value of the
    program holds, and empty parts."""
    if any(c.isspace() for c in text):
        raise GridError("--%s: a value holds a blank: '%s'" % (key, shown(text)))
    if not VALUE_FORM.match(text.replace(",", "")):
        bad = next(c for c in text if c != "," and not VALUE_FORM.match(c))
        raise GridError("--%s: '%s' holds '%s', which no value of prisoner holds "
                        "(letters, digits and _ . + - ( ) : / %% = only)" % (key, shown(text), shown(bad)))
    items = text.split(",")
    if "" in items:
        raise GridError("--%s: an empty value in '%s'" % (key, text))
    return items


def shown(text):
    """Outside text in a message: control characters and bytes that are not UTF-8 (kept by
    Python as surrogates) written as escapes."""
    out = []
    for c in text:
        if 0xDC80 <= ord(c) <= 0xDCFF:
            out.append("\\x%02x" % (ord(c) - 0xDC00))
        elif c.isprintable():
            out.append(c)
        else:
            out.append(ascii(c)[1:-1])
    return "".join(out)


def whole_number(key, text):
    """A whole number from 0 to MAX_SEED, as the program reads one (leading zeros allowed)."""
    if not re.fullmatch(r"[0-9]{1,10}", text) or int(text) > MAX_SEED:
        raise GridError("--%s: '%s' is not a whole number from 0 to %d" % (key, shown(text), MAX_SEED))
    return int(text)


def parse_seeds(text, limit=HARD_RUN_LIMIT):
    """The seeds of a list of numbers and ranges A-B, in the order given; at most `limit`."""
    seeds, seen = [], set()
    for item in split_list("seeds", text):
        first, dash, last = item.partition("-")
        if dash:
            if not first or not last:
                raise GridError("--seeds: '%s' is not a whole number from 0 to %d or a range A-B"
                                % (item, MAX_SEED))
            low, high = whole_number("seeds", first), whole_number("seeds", last)
            if low > high:
                raise GridError("--seeds: the range '%s' runs backwards" % item)
            if high - low >= RANGE_LIMIT:
                raise GridError("--seeds: the range '%s' holds more than a million seeds" % item)
            span = range(low, high + 1)
        else:
            span = [whole_number("seeds", item)]
        if len(seeds) + len(span) > limit:
            raise GridError("--seeds: more than %d seeds" % limit)
        for seed in span:
            if seed in seen:
                raise GridError("--seeds: seed %d is listed twice" % seed)
            seen.add(seed)
            seeds.append(seed)
    return seeds


def seeds_text(seeds):
    """The seeds as a list with runs of consecutive seeds written as ranges."""
    parts, start = [], 0
    for i in range(1, len(seeds) + 1):
        if i == len(seeds) or seeds[i] != seeds[i - 1] + 1:
            low, high = seeds[start], seeds[i - 1]
            parts.append(str(low) if low == high else
                         "%d,%d" % (low, high) if high == low + 1 else "%d-%d" % (low, high))
            start = i
    return ",".join(parts)


def opponent_set(text):
    """An opponent set's names (a list; empty for none), refusing what split_list refuses."""
    return split_list("opponents", text) if text else []


def same_set_key(names):
    return None if names is None else tuple(sorted(names))


def game_seed(seed):
    """The run's game seed: MurmurHash3's 32-bit finaliser applied to the seed XOR 0x9E3779B9.
    Each step (xor with a shift, multiplication by an odd number, mod 2^32) can be undone, so
    distinct seeds give distinct game seeds, scattered far from the seeds themselves."""
    h = (seed ^ 0x9E3779B9) & 0xFFFFFFFF
    h ^= h >> 16
    h = (h * 0x85EBCA6B) & 0xFFFFFFFF
    h ^= h >> 13
    h = (h * 0xC2B2AE35) & 0xFFFFFFFF
    h ^= h >> 16
    return h


# ---- The grid --------------------------------------------------------------------------
class Grid:
    """seeds: ints; values: {key: [text, ...]} with CLASSIC_KEYS first, then the others in
    the order given; opponents: [[name, ...], ...], None standing for the program's default and
    [] for no opponent at all."""

    def __init__(self, seeds, values, opponents):
        self.seeds = seeds
        self.values = values
        self.opponents = opponents or [None]

    def keys(self):
        return list(self.values)

    def extra_keys(self):
        return [key for key in self.values if key not in CLASSIC_KEYS]

    def setting_count(self):
        count = len(self.opponents)
        for values in self.values.values():
            count *= len(values)
        return count

    def run_count(self):
        return self.setting_count() * len(self.seeds)

    def __eq__(self, other):
        return (self.seeds == other.seeds and self.values == other.values and
                [same_set_key(s) for s in self.opponents] == [same_set_key(s) for s in other.opponents])

    def conf_text(self):
        """sweep.conf: the seeds, one line per key, one line per opponent set."""
        lines = ["seeds=" + seeds_text(self.seeds)]
        for key, values in self.values.items():
            if key in WHOLE_VALUE_KEYS:
                lines += ["%s=%s" % (key, value) for value in values]
            else:
                lines.append("%s=%s" % (key, ",".join(values)))
        lines += ["opponents=" + ",".join(names) for names in self.opponents if names is not None]
        return "\n".join(lines) + "\n"

    def settings(self):
        """Every Setting, in grid order: the classic keys outermost, then the opponent sets,
        then the other keys."""
        opponent_ids = opponent_names(self.opponents)
        value_ids = {key: value_names(values) for key, values in self.values.items()}
        classic = [key for key in CLASSIC_KEYS if key in self.values]
        extra = self.extra_keys()
        result = []
        for combination in itertools.product(
                *[range(len(self.values[key])) for key in classic], range(len(self.opponents)),
                *[range(len(self.values[key])) for key in extra]):
            chosen = dict(zip(classic, combination))
            set_index = combination[len(classic)]
            chosen.update(zip(extra, combination[len(classic) + 1:]))
            values = {key: self.values[key][i] for key, i in chosen.items()}
            name = "_".join(["%s-%s" % (key, value_ids[key][chosen[key]]) for key in classic] +
                            ["opp-" + opponent_ids[set_index]] +
                            ["%s-%s" % (key, value_ids[key][chosen[key]]) for key in extra])
            result.append(Setting(name, values, self.opponents[set_index], classic, extra))
        if any(len(setting.name) > NAME_LIMIT for setting in result):
            for number, setting in enumerate(result, 1):
                setting.name = "setting-%d" % number
        return result


class Setting:
    """One combination of values: its directory name, its values by key, its opponents."""

    def __init__(self, name, values, opponents, classic, extra):
        self.name = name
        self.values = values
        self.opponents = opponents
        self._classic = classic
        self._extra = extra

    def options(self):
        """The program's options for a run of this setting, less the seed and the files."""
        words = ["--%s=%s" % (key, self.values[key]) for key in self._classic if key != "maxGen"]
        if self.opponents is not None:
            words.append("--opponents=" + ",".join(self.opponents))
        if "maxGen" in self.values:
            words.append("--maxGen=" + self.values["maxGen"])
        words += ["--%s=%s" % (key, self.values[key]) for key in self._extra]
        return words

    def keeps_census(self):
        """Whether its runs write a census: all but runs of islands, whose islands score with
        rosters of their own (the program refuses them a census)."""
        islands = self.values.get("islands", "1")
        return not (islands.isdigit() and islands.isascii() and int(islands) > 1)

    def columns(self):
        """The CSV columns of the setting: the classic keys, opponents, the others."""
        return ([self.values[key] for key in self._classic] + [opponents_text(self.opponents)] +
                [self.values[key] for key in self._extra])

    def label(self):
        """key=value words, for the charts' legends and titles."""
        return (["%s=%s" % (key, self.values[key]) for key in self._classic] +
                ["opp=" + opponents_text(self.opponents)] +
                ["%s=%s" % (key, self.values[key]) for key in self._extra])


def opponents_text(names):
    """An opponent set as the CSV files and charts name it: its names, "all" for the program's
    default, "none" for no opponent."""
    return "all" if names is None else ",".join(names) or "none"


def column_names(grid):
    return [key for key in CLASSIC_KEYS if key in grid.values] + ["opponents"] + grid.extra_keys()


def value_names(values):
    """The values as parts of directory names: their letters, digits and _ . + - kept;
    v1, v2 ... if two would read alike or one is longer than 40 characters."""
    names = [NAME_CHARACTERS.sub("", value) for value in values]
    if len(set(names)) < len(names) or any(not name or len(name) > 40 for name in names):
        return ["v%d" % i for i in range(1, len(values) + 1)]
    return names


def opponent_names(sets):
    """Short names of the opponent sets: the names joined by '+', 'all' for the default;
    set1, set2 ... if these would be too long or alike."""
    names = [NAME_CHARACTERS.sub("", opponents_text(names).replace(",", "+")) for names in sets]
    if len(set(names)) < len(names) or any(not name or len(name) > 120 for name in names):
        return ["set%d" % i for i in range(1, len(sets) + 1)]
    return names


def refuse_same_values(settings, read):
    """Refuses two values of a key that the program reads as one (0.6 and .6, 10 and 010,
    payoffs 5,3,1,0 and 5,3,1,0.0): `read` holds, for each setting, its values as the program
    read them, compared as numbers wherever they read as numbers."""
    meaning = {}
    for setting, values in zip(settings, read):
        for key, text in setting.values.items():
            if key not in values:
                continue
            other = meaning.setdefault((key, as_numbers(values[key])), (text, values[key]))
            if other[0] != text:
                raise GridError("--%s: '%s' and '%s' are the same value to prisoner (%s): give it once"
                                % (key, other[0], text, other[1]))


def as_numbers(text):
    """A value as the program reads it: a tuple of numbers if its comma-separated parts are all
    numbers, else the text itself."""
    try:
        return tuple(float(part) for part in text.split(","))
    except ValueError:
        return text
