"""prisoner-chart's input: a statistics log or a run history, read within limits into
stretches of generations that keep their lowest and highest values."""
import math
import os
import stat

from . import gnuplot

HISTORY_HEADER = "# prisoner run history"
COLUMNS = 1000          # columns of the plotting area, at most: one reduced value pair each
MARK_TEXT = 32          # characters of a mark's label shown
MARKS_KEPT = 10000      # a history's marks read at most (the first ones)
# Far beyond any log or history; they keep /dev/zero-like inputs from filling the memory.
SIZE_LIMIT = 1 << 30    # bytes of input
LINE_LIMIT = 1 << 16    # bytes of one line


class ChartError(Exception):
    """A reason to stop, with the exit status it calls for."""

    def __init__(self, message, status=1):
        super().__init__(message)
        self.status = status


class Series:
    """A run's values by stretches of generations: `rows` of (first, last, best_low,
    best_high, mean_low, mean_high), ascending; `marks` of (generation, text)."""

    def __init__(self, rows, marks, unit=1, origin=None):
        self.rows = rows
        self.marks = marks
        self.unit, self.origin = unit, origin      # the stretches' width and first generation


class Stretches:
    """Rows folded, as they are read, into stretches of `width` generations counted from the
    first row's, each keeping its lowest and highest values. Past `most` stretches the width
    doubles and neighbours merge, so the memory held does not grow with the input."""

    def __init__(self, most=4 * COLUMNS):
        self.most, self.width, self.origin, self.held = most, 1, None, {}

    def add(self, row):
        if self.origin is None:
            self.origin = row[0]
        self._merge((row[0] - self.origin) // self.width, row)
        if len(self.held) > self.most:
            old, self.held = self.held, {}
            self.width *= 2
            for key, stretch in old.items():
                self._merge(key // 2, stretch)

    def _merge(self, key, row):
        have = self.held.get(key)
        if have is None:
            self.held[key] = list(row)
            return
        have[0], have[1] = min(have[0], row[0]), max(have[1], row[1])
        have[2], have[4] = min(have[2], row[2]), min(have[4], row[4])
        have[3], have[5] = max(have[3], row[3]), max(have[5], row[5])

    def rows(self):
        return [tuple(self.held[key]) for key in sorted(self.held)]


def read_series(lines, name):
    """The Series held by the lines (str, each with its line end, as a file gives them) of a
    log or a history, its rows folded into Stretches. A last line without its line end (a run
    still writing it) is left out; any other line that reads as neither raises ChartError
    with its number."""
    stretches = Stretches()
    history = False
    marks = []
    for number, line in enumerate(lines, 1):
        if not line.endswith(("\n", "\r")):
            break
        fields = line.split()
        if number == 1 and line.strip() == HISTORY_HEADER:
            history = True
            continue
        if not fields:
            continue
        if fields[0].startswith("#"):
            if history and len(fields) >= 3 and fields[1] == "mark":
                generation = _whole(fields[2])
                if generation is None:
                    raise ChartError("%s: line %d: a mark needs a generation: %s"
                                     % (name, number, gnuplot.readable(line.rstrip("\r\n"))))
                if len(marks) < MARKS_KEPT:
                    marks.append((generation, " ".join(fields[3:])[:MARK_TEXT + 1]))
            continue
        row = _history_row(fields) if history else _log_row(fields)
        if row is None:
            expected = ("FIRST_GEN LAST_GEN BEST_LOW BEST_HIGH MEAN_LOW MEAN_HIGH" if history
                        else "GENERATION BEST MEAN STDEV")
            raise ChartError("%s: line %d is not \"%s\": %s"
                             % (name, number, expected, gnuplot.readable(line.rstrip("\r\n"))[:80]))
        stretches.add(row)
    return Series(stretches.rows(), marks, stretches.width, stretches.origin)


def input_lines(source, name, size_limit=SIZE_LIMIT, line_limit=LINE_LIMIT):
    """The lines of the open binary file `source`, as str with their line ends, refusing
    (ChartError) what is no log or history: more than size_limit bytes, a line longer than
    line_limit, a NUL byte."""
    size = 0
    while True:
        line = source.readline(line_limit + 1)
        if not line:
            return
        size += len(line)
        if b"\0" in line:
            raise ChartError("cannot read %s: not a text file: it holds a NUL byte" % name)
        if size > size_limit:
            limit = "%d MiB" % (size_limit >> 20) if size_limit % (1 << 20) == 0 else "%d bytes" % size_limit
            raise ChartError("cannot read %s: larger than %s" % (name, limit))
        if len(line) > line_limit:
            raise ChartError("cannot read %s: a line longer than %d bytes" % (name, line_limit))
        yield line.decode("utf-8", errors="replace")


def open_input(input_name):
    """The input opened for reading, binary: a regular file or a pipe; raises ChartError."""
    shown = gnuplot.shown(input_name)
    try:
        source = open(input_name, "rb")
    except IsADirectoryError:
        raise ChartError("cannot read %s: it is a directory" % shown) from None
    except OSError as error:
        raise ChartError("cannot read %s: %s" % (shown, error.strerror)) from None
    mode = os.fstat(source.fileno()).st_mode
    if not (stat.S_ISREG(mode) or stat.S_ISFIFO(mode)):
        source.close()
        raise ChartError("cannot read %s: not a regular file or pipe" % shown)
    return source


def _whole(text):
    return int(text) if text.isdigit() and text.isascii() else None


def _number(text):
    try:
        value = float(text)
    except ValueError:
        return None
    return value if math.isfinite(value) else None


def _log_row(fields):
    if len(fields) < 3:
        return None
    generation, best, mean = _whole(fields[0]), _number(fields[1]), _number(fields[2])
    if generation is None or best is None or mean is None:
        return None
    return (generation, generation, best, best, mean, mean)


def _history_row(fields):
    if len(fields) != 6:
        return None
    first, last = _whole(fields[0]), _whole(fields[1])
    values = [_number(field) for field in fields[2:]]
    if first is None or last is None or first > last or None in values:
        return None
    return (first, last, *values)


def reduce_rows(rows, columns=COLUMNS, unit=1, origin=None):
    """The rows merged into at most `columns` stretches of equal numbers of generations (a
    multiple of `unit`, counted from `origin`: the rows' own stretches, which stay whole),
    each keeping its lowest and highest values; rows that already fit are kept as they are."""
    if len(rows) <= columns:
        return list(rows)
    start = rows[0][0] if origin is None else origin
    width = -(-(max(row[1] for row in rows) - start + 1) // columns)
    width = -(-width // unit) * unit
    folded = Stretches(most=len(rows))
    folded.origin, folded.width = start, width
    for row in rows:
        folded.add(row)
    return folded.rows()
