"""prisoner-chart: the best and mean fitness of a run, from its statistics log or its run
history, as PNG and SVG through gnuplot."""
import math
import os
import signal
import sys
import tempfile
import textwrap

from . import gnuplot

USAGE = """\
Usage: prisoner-chart INPUT [BASE [TITLE]]
       prisoner-chart --version
Draws the best and mean fitness of every generation of a prisoner run as BASE.png and
BASE.svg (BASE: INPUT without its extension); TITLE goes above the chart (wrapped on up to
three lines). INPUT is a statistics log (lines GEN BEST MEAN STDEV) or a run history (first
line "# prisoner run history", lines FIRST_GEN LAST_GEN BEST_LOW BEST_HIGH MEAN_LOW MEAN_HIGH
and "# mark GEN TEXT" lines, drawn as thin vertical lines with their text).
A long input is reduced to the lowest and highest values of each of at most 1,000 columns.
Needs gnuplot (Debian: gnuplot-nox); PRISONER_GNUPLOT names another gnuplot program.
Exit status: 0 written; 1 the input cannot be read or holds no generation, or an output
cannot be written; 2 bad arguments (an output that would overwrite the input included);
3 gnuplot is not installed.
"""

HISTORY_HEADER = "# prisoner run history"
COLUMNS = 1000          # columns of the plotting area, at most: one reduced value pair each
WIDTH, HEIGHT = 900, 540
MARKS_DRAWN = 200       # a history's marks drawn at most (the first ones)
MARK_TEXT = 32          # characters of a mark's label shown


class ChartError(Exception):
    """A reason to stop, with the exit status it calls for."""

    def __init__(self, message, status=1):
        super().__init__(message)
        self.status = status


# ---- Reading ---------------------------------------------------------------------------
class Series:
    """A run's values by stretches of generations: `rows` of (first, last, best_low,
    best_high, mean_low, mean_high), ascending; `marks` of (generation, text)."""

    def __init__(self, rows, marks):
        self.rows = rows
        self.marks = marks


def read_series(lines, name):
    """The Series held by the lines (str, without their line ends) of a log or a history.
    A last line cut short (a run still writing it) is left out; any other line that reads
    as neither raises ChartError with its number."""
    lines = list(lines)
    history = bool(lines) and lines[0].strip() == HISTORY_HEADER
    rows, marks = [], []
    for number, line in enumerate(lines, 1):
        fields = line.split()
        if not fields or (history and number == 1):
            continue
        if fields[0].startswith("#"):
            if history and len(fields) >= 3 and fields[1] == "mark":
                generation = _whole(fields[2])
                if generation is None:
                    raise ChartError("%s: line %d: a mark needs a generation: %s"
                                     % (name, number, gnuplot.readable(line)))
                marks.append((generation, " ".join(fields[3:])))
            continue
        row = _history_row(fields) if history else _log_row(fields)
        if row is None:
            if number == len(lines):
                break
            expected = ("FIRST_GEN LAST_GEN BEST_LOW BEST_HIGH MEAN_LOW MEAN_HIGH" if history
                        else "GENERATION BEST MEAN STDEV")
            raise ChartError("%s: line %d is not \"%s\": %s"
                             % (name, number, expected, gnuplot.readable(line)[:80]))
        rows.append(row)
    rows.sort(key=lambda row: row[0])
    return Series(rows, marks)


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


def reduce_rows(rows, columns=COLUMNS):
    """The rows merged into at most `columns` stretches of equal numbers of generations,
    each keeping its lowest and highest values; rows that already fit are kept as they are."""
    if len(rows) <= columns:
        return list(rows)
    start, end = rows[0][0], max(row[1] for row in rows)
    width = -(-(end - start + 1) // columns)
    merged = {}
    for row in rows:
        key = (row[0] - start) // width
        have = merged.get(key)
        if have is None:
            merged[key] = list(row)
        else:
            have[1] = max(have[1], row[1])
            have[2], have[4] = min(have[2], row[2]), min(have[4], row[4])
            have[3], have[5] = max(have[3], row[3]), max(have[5], row[5])
    return [tuple(merged[key]) for key in sorted(merged)]


# ---- Drawing ---------------------------------------------------------------------------
def wrap_title(text, width=90, most_lines=3):
    """The title's lines (at most `most_lines`, words kept whole where they fit) and a font
    size scale: a title too long for three lines of `width` gets longer lines, drawn smaller."""
    words = " ".join(text.split())
    if not words:
        return [], 1.0
    lines = textwrap.wrap(words, width, break_on_hyphens=False)
    if len(lines) <= most_lines:
        return lines, 1.0
    wider = -(-len(words) // most_lines) + 12
    while True:
        lines = textwrap.wrap(words, wider, break_on_hyphens=False)
        if len(lines) <= most_lines:
            return lines, width / wider
        wider += 8


def short_mark(text):
    text = gnuplot.readable(text).strip()
    return text if len(text) <= MARK_TEXT else text[:MARK_TEXT - 1].rstrip() + "\u2026"


def chart_script(series, shown_rows, title, data_name):
    """The gnuplot script that draws `shown_rows` (read from data_name) as chart.png and
    chart.svg in gnuplot's working directory."""
    first, last = shown_rows[0][0], max(row[1] for row in shown_rows)
    low, high = (first - 1, last + 1) if first == last else (first, last)
    lines, scale = wrap_title(title)
    reduced = any(row[0] != row[1] for row in shown_rows)
    xlabel = "generation"
    if reduced:
        span = max(row[1] - row[0] + 1 for row in shown_rows)
        xlabel += " (each column: lowest to highest of up to %d generations)" % span
    out = [
        "set encoding utf8",
        "set termoption noenhanced",
        "set title %s font ',%.1f'" % (gnuplot.literal("\n".join(lines)), max(7.0, 12 * scale)),
        "set xlabel %s" % gnuplot.literal(xlabel),
        "set ylabel 'fitness'",
        "set grid",
        "set key outside right top vertical samplen 2 spacing 1.3",
        "set xrange [%d:%d]" % (low, high),
        "set yrange [0<*:*<500]",
        "set offsets 0, 0, graph 0.06, graph 0.06",
        "set style textbox opaque noborder",
    ]
    out += _marks(series.marks, low, high)
    plot = ("plot '{d}' using 1:2:3 with filledcurves fillcolor rgb '#f2b8b8' notitle, "
            "'' using 1:2 with lines linewidth 1.5 linecolor rgb '#c00000' notitle, "
            "'' using 1:3 with lines linewidth 1.5 linecolor rgb '#c00000' title 'best', "
            "'' using 1:4:5 with filledcurves fillcolor rgb '#b8e0b8' notitle, "
            "'' using 1:4 with lines linewidth 1.5 linecolor rgb '#008000' notitle, "
            "'' using 1:5 with lines linewidth 1.5 linecolor rgb '#008000' title 'mean'"
            ).format(d=data_name)
    for terminal, output in (("pngcairo size %d,%d noenhanced font 'DejaVu Sans,10'", "chart.png"),
                             ("svg size %d,%d dynamic noenhanced font 'DejaVu Sans,10' "
                              "background rgb 'white'",
                              "chart.svg")):
        out += ["set terminal " + terminal % (WIDTH, HEIGHT), "set output '%s'" % output, plot,
                "set output"]
    return "\n".join(out) + "\n"


def _marks(marks, low, high):
    """gnuplot commands for the marks inside the x range: a thin line each, and a label
    wherever it does not crowd the label before it."""
    out = []
    gap = (high - low) * 14.0 / (WIDTH - 120)
    previous = None
    inside = [mark for mark in marks if low <= mark[0] <= high][:MARKS_DRAWN]
    for number, (generation, text) in enumerate(inside, 1):
        out.append("set arrow %d from %d, graph 0 to %d, graph 1 nohead back linewidth 0.8 "
                   "dashtype 3 linecolor rgb '#707070'" % (number, generation, generation))
        label = short_mark(text)
        if label and (previous is None or generation - previous >= gap):
            out.append("set label %d %s at %d, graph 0.97 rotate by 90 right front boxed "
                       "font ',8' textcolor rgb '#303030' offset character 0.6, 0"
                       % (number, gnuplot.literal(label), generation))
            previous = generation
    return out


def data_text(rows):
    """The rows as gnuplot data: x (the stretch's middle), best low and high, mean low and high."""
    return "".join("%.10g %.10g %.10g %.10g %.10g\n" % ((row[0] + row[1]) / 2, *row[2:])
                   for row in rows)


# ---- The command -----------------------------------------------------------------------
def default_base(input_name):
    """The input's name without its extension (a leading dot is no extension's), as the
    window names its chart; a name ending in '/' gets 'prisoner-chart'."""
    directory, leaf = os.path.split(input_name)
    dot = leaf.rfind(".")
    base = os.path.join(directory, leaf[:dot]) if dot > 0 else input_name
    return base + "prisoner-chart" if base == "" or base.endswith("/") else base


def same_file(a, b):
    try:
        if os.path.exists(a) and os.path.exists(b):
            return os.path.samefile(a, b)
    except OSError:
        pass
    return os.path.realpath(a) == os.path.realpath(b)


def make_chart(input_name, base, title):
    """Writes BASE.png and BASE.svg; returns their names. Raises ChartError."""
    outputs = [base + ".png", base + ".svg"]
    for output in outputs:
        if same_file(output, input_name):
            raise ChartError("the output %s would overwrite the input; give another BASE"
                             % gnuplot.shown(output), 2)
    program = gnuplot.find()
    if program is None:
        raise ChartError("gnuplot is not installed (Debian package gnuplot-nox)", 3)
    if os.path.isdir(input_name):
        raise ChartError("cannot read %s: it is a directory" % gnuplot.shown(input_name))
    try:
        with open(input_name, "rb") as source:
            text = source.read().decode("utf-8", errors="replace")
    except OSError as error:
        raise ChartError("cannot read %s: %s" % (gnuplot.shown(input_name), error.strerror)) from None
    series = read_series(text.splitlines(), gnuplot.shown(input_name))
    if not series.rows:
        raise ChartError("%s holds no generation yet" % gnuplot.shown(input_name))
    for output in outputs:
        reason = gnuplot.writable_directory(output)
        if reason:
            raise ChartError("cannot write %s: %s" % (gnuplot.shown(output), reason))
    shown_rows = reduce_rows(series.rows)
    try:
        scratch = tempfile.mkdtemp(prefix="prisoner-chart.")
    except OSError as error:
        raise ChartError("cannot make a scratch directory: %s" % error.strerror) from None
    try:
        with open(os.path.join(scratch, "values.dat"), "w", encoding="ascii") as data:
            data.write(data_text(shown_rows))
        gnuplot.run(program, chart_script(series, shown_rows, title, "values.dat"), scratch)
        for made, output in zip(("chart.png", "chart.svg"), outputs):
            gnuplot.deliver(os.path.join(scratch, made), output)
    except gnuplot.GnuplotError as error:
        raise ChartError(str(error)) from None
    finally:
        _remove_scratch(scratch)
    return outputs


def _remove_scratch(scratch):
    for name in os.listdir(scratch):
        os.unlink(os.path.join(scratch, name))
    os.rmdir(scratch)


def _stop(signum, frame):
    raise SystemExit(128 + signum)


def main(argv):
    args = argv[1:]
    if args and args[0] in ("-h", "--help"):
        sys.stdout.write(USAGE)
        return 0
    if not 1 <= len(args) <= 3:
        sys.stderr.write(USAGE)
        return 2
    input_name = args[0]
    base = args[1] if len(args) >= 2 and args[1] != "" else default_base(input_name)
    title = args[2] if len(args) == 3 else "prisoner: " + os.path.basename(input_name)
    signal.signal(signal.SIGTERM, _stop)
    signal.signal(signal.SIGHUP, _stop)
    try:
        outputs = make_chart(input_name, base, gnuplot.readable(title))
    except ChartError as error:
        sys.stderr.write("prisoner-chart: %s\n" % error)
        return error.status
    sys.stdout.write(" ".join(gnuplot.shown(name) for name in outputs) + "\n")
    return 0
