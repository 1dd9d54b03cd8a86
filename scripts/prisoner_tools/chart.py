"""prisoner-chart: the best and mean fitness of a run, from its statistics log or its run
history, or what its population does, from its census file, as PNG and SVG through gnuplot."""
import itertools
import os
import signal
import sys
import tempfile
import textwrap

from . import census_chart, gnuplot
from .chart_input import (COLUMNS, MARK_TEXT, ChartError, input_lines, open_input, read_series,
                          reduce_rows)

USAGE = """\
Usage: prisoner-chart INPUT [BASE [TITLE]]
       prisoner-chart --version
Draws the best and mean fitness of every generation of a prisoner run as BASE.png and
BASE.svg (BASE: INPUT without its extension); TITLE goes above the chart (wrapped on up to
three lines). INPUT, a regular file or a pipe of at most 1 GiB of text, is a statistics log
(lines GEN BEST MEAN STDEV) or a run history (first line "# prisoner run history", lines
FIRST_GEN LAST_GEN BEST_LOW BEST_HIGH MEAN_LOW MEAN_HIGH and "# mark GEN TEXT" lines, drawn as
thin vertical lines with their text); a last line without its line end (a run still writing
it) is left out. The fitness axis spans the values drawn. A long input is reduced to the
lowest and highest values of each of at most 1,000 columns.
An INPUT whose first line is a census header (generation,cooperation,mutual,distinct,
diversity,KIND...: a run's --census file), whatever its name, is drawn as the population's
cooperation and mutual cooperation over the generations (lines) above the number of genomes
of each kind (a stacked area); a long census is reduced to means over at most 1,000 columns.
Needs gnuplot (Debian: gnuplot-nox); PRISONER_GNUPLOT names another gnuplot program.
Exit status: 0 written; 1 the input cannot be read or holds no generation, or an output
cannot be written; 2 bad arguments (an output that would overwrite the input included);
3 gnuplot is not installed.
"""

WIDTH, HEIGHT = 900, 540
CENSUS_HEIGHT = 760     # a census chart's two panels
MARKS_DRAWN = 200       # a history's marks drawn at most (the first ones)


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
        gnuplot.y_range([value for row in shown_rows for value in row[2:]]),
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
    shown = gnuplot.shown(input_name)
    with open_input(input_name) as source:
        lines = input_lines(source, shown)
        first = next(lines, "")
        census = census_chart.is_census(first)
        read = census_chart.read_census if census else read_series
        series = read(itertools.chain([first], lines), shown)
    if not series.rows:
        raise ChartError("%s holds no generation yet" % shown)
    for output in outputs:
        reason = gnuplot.writable_directory(output)
        if reason:
            raise ChartError("cannot write %s: %s" % (gnuplot.shown(output), reason))
    try:
        if census:
            text = census_chart.data_text(series)
            script = census_chart.chart_script(series, *wrap_title(title), "values.dat",
                                               (WIDTH, CENSUS_HEIGHT), ("chart.png", "chart.svg"))
        else:
            shown_rows = reduce_rows(series.rows, COLUMNS, series.unit, series.origin)
            text, script = data_text(shown_rows), chart_script(series, shown_rows, title, "values.dat")
    except gnuplot.GnuplotError as error:
        raise ChartError(str(error)) from None
    try:
        scratch = tempfile.mkdtemp(prefix="prisoner-chart.")
    except OSError as error:
        raise ChartError("cannot make a scratch directory: %s" % error.strerror) from None
    try:
        with open(os.path.join(scratch, "values.dat"), "w", encoding="ascii") as data:
            data.write(text)
        gnuplot.run(program, script, scratch)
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
