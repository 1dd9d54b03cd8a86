"""prisoner-chart for a census file: cooperation and mutual cooperation as lines above, the
kinds of players as a stacked area below, read within the log's limits and reduced to at most
COLUMNS stretches, each the mean of its generations."""
from . import gnuplot
from .chart_input import COLUMNS, ChartError, Stretches
from .chunk_job import CENSUS_FIELDS

# Distinct colours for up to 17 kinds (the roster's and the named ones); more repeat them.
KIND_COLOURS = ["#0072B2", "#D55E00", "#009E73", "#CC79A7", "#E69F00", "#56B4E9", "#F0E442",
                "#000000", "#999999", "#882255", "#44AA99", "#117733", "#332288", "#AA4499",
                "#DDCC77", "#88CCEE", "#661100"]


def is_census(first_line):
    """Whether a file's first line is a census header."""
    return first_line.rstrip("\r\n").split(",")[:len(CENSUS_FIELDS)] == CENSUS_FIELDS


class Census:
    """A census by stretches of generations: `kinds` (the header's kind names); `rows` of
    (first, last, cooperation, mutual, count of each kind), each value the stretch's mean;
    `width` the generations of the widest stretch."""

    def __init__(self, kinds, rows, width):
        self.kinds, self.rows, self.width = kinds, rows, width


class Means(Stretches):
    """Rows (first, last, 1, values...) folded, as they are read, into stretches of `width`
    generations that sum their rows' values, the third field counting the rows; past `most`
    stretches the width doubles and neighbours merge."""

    def __init__(self, most=COLUMNS):
        super().__init__(most)

    def _merge(self, key, sums):
        have = self.held.get(key)
        if have is None:
            self.held[key] = list(sums)
            return
        have[0], have[1] = min(have[0], sums[0]), max(have[1], sums[1])
        for i in range(2, len(have)):
            have[i] += sums[i]

    def rows(self):
        return [(s[0], s[1], *(v / s[2] for v in s[3:])) for s in (self.held[k] for k in sorted(self.held))]


def read_census(lines, name):
    """The Census held by the lines (str, each with its line end) of a census file. A last
    line without its line end (a run still writing it) is left out; any other line that is
    not a census row raises ChartError with its number."""
    means = Means()
    kinds = None
    for number, line in enumerate(lines, 1):
        if not line.endswith(("\n", "\r")):
            break
        if number == 1:
            kinds = [gnuplot.readable(kind) for kind in line.rstrip("\r\n").split(",")[len(CENSUS_FIELDS):]]
            continue
        if not line.strip():
            continue
        values = _census_row(line.rstrip("\r\n").split(","), len(kinds))
        if values is None:
            raise ChartError("%s: line %d is not a census row of %d values: %s"
                             % (name, number, len(CENSUS_FIELDS) + len(kinds),
                                gnuplot.readable(line.rstrip("\r\n"))[:80]))
        means.add([values[0], values[0], 1, *values[1:]])
    return Census(kinds or [], means.rows(), means.width)


def _census_row(fields, kinds):
    """(generation, cooperation, mutual, counts...) of a row, or None if it is not one."""
    if len(fields) != len(CENSUS_FIELDS) + kinds:
        return None
    generation = fields[0].strip()
    if not (generation.isdigit() and generation.isascii()):
        return None
    values = []
    for field in fields[1:3]:
        try:
            value = float(field)
        except ValueError:
            return None
        if not 0 <= value <= 1:
            return None
        values.append(value)
    counts = [field.strip() for field in fields[len(CENSUS_FIELDS):]]
    if not all(count.isdigit() and count.isascii() for count in counts):
        return None
    return [int(generation), *values, *(int(count) for count in counts)]


def data_text(census):
    """gnuplot data: x (the stretch's middle), cooperation, mutual, then for each kind the
    bottom and top of its band in the stack."""
    out = []
    for row in census.rows:
        fields = [(row[0] + row[1]) / 2, row[2], row[3]]
        bottom = 0.0
        for count in row[4:]:
            fields += [bottom, bottom + count]
            bottom += count
        out.append(" ".join("%.10g" % value for value in fields) + "\n")
    return "".join(out)


def shown_kinds(census):
    """The indices of the kinds held by some generation: the others get no band or legend."""
    return [k for k in range(len(census.kinds)) if any(row[4 + k] > 0 for row in census.rows)]


def chart_script(census, title_lines, scale, data_name, size, outputs):
    """The gnuplot script that draws the census (read from data_name) as `outputs` (the PNG's
    and the SVG's fixed names) in gnuplot's working directory."""
    first, last = census.rows[0][0], max(row[1] for row in census.rows)
    low, high = (first - 1, last + 1) if first == last else (first, last)
    xlabel = "generation"
    if census.width > 1:
        xlabel += " (each column: mean of up to %d generations)" % census.width
    top = max((sum(row[4:]) for row in census.rows), default=0)
    kinds_plot = ["'%s' using 1:%d:%d with filledcurves fillcolor rgb '%s' fillstyle solid 0.85 "
                  "noborder title (%s)" % (data_name if n == 0 else "", 4 + 2 * k, 5 + 2 * k,
                                           KIND_COLOURS[k % len(KIND_COLOURS)],
                                           gnuplot.literal(census.kinds[k] or "?"))
                  for n, k in enumerate(shown_kinds(census))]
    body = [
        "set multiplot layout 2,1 title %s font ',%.1f'" % (gnuplot.literal("\n".join(title_lines)),
                                                            max(7.0, 12 * scale)),
        "set xrange [%d:%d]" % (low, high),
        # Fixed margins keep the two panels' generations aligned whatever their legends' widths.
        "set lmargin at screen 0.08",
        "set rmargin at screen 0.76",
        "set yrange [0:1]",
        "set ylabel 'share of rounds'",
        "set format x ''",
        "unset xlabel",
        "plot '%s' using 1:2 with lines linewidth 1.8 linecolor rgb '#c00000' title 'cooperation', "
        "'' using 1:3 with lines linewidth 1.8 linecolor rgb '#0072B2' title 'mutual cooperation'" % data_name,
        "set format x '%g'",
        "set xlabel %s" % gnuplot.literal(xlabel),
        "set yrange [0:%.10g]" % (max(top, 1) * 1.02),
        "set ylabel 'genomes of each kind'",
        "set key outside right top vertical samplen 2 spacing 1.1 font ',8'",
        ("plot " + ", ".join(kinds_plot)) if kinds_plot else "plot NaN notitle",
        "unset multiplot",
    ]
    out = ["set encoding utf8", "set termoption noenhanced", "set grid",
           "set key outside right top vertical samplen 2 spacing 1.3"]
    width, height = size
    for terminal, output in zip(("pngcairo size %d,%d noenhanced font 'DejaVu Sans,10'",
                                 "svg size %d,%d dynamic noenhanced font 'DejaVu Sans,10' background rgb 'white'"),
                                outputs):
        out += ["set terminal " + terminal % (width, height), "set output '%s'" % output]
        out += body + ["set output"]
    return "\n".join(out) + "\n"
