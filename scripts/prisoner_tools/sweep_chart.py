"""The sweep's charts, best.png and best.svg (each setting's best fitness, mean over the
seeds, in a band of one standard deviation) and cooperation.png and cooperation.svg (its
cooperation, likewise). Two to four settings share one plot in clearly distinct colours; more
get one small panel each on a common scale, so that no band's colour mixes with another's."""
import math
import os
import shutil
import tempfile

from . import gnuplot
from .chart import wrap_title

# Colours that stay apart for colour-blind readers too (Okabe and Ito's palette).
COLOURS = ["#0072B2", "#D55E00", "#009E73", "#CC79A7"]
SHARED_PLOT = 4       # settings drawn in one plot, at most
PANELS = 64           # settings drawn as panels, at most
POINTS = 1000         # points of a curve, at most (longer ones are averaged in stretches)


class Figure:
    """What a chart shows: its files' name, title, axis label (and a panel's), what its
    dashed line is, and the (low, high) its values cannot leave, if any (a band is cut there)."""

    def __init__(self, name, title, ylabel, panel_ylabel, dashed, panel_dashed, bounds=None):
        self.name, self.title, self.ylabel, self.panel_ylabel = name, title, ylabel, panel_ylabel
        self.dashed, self.panel_dashed, self.bounds = dashed, panel_dashed, bounds


BEST = Figure("best", "Best fitness: mean over the seeds, band of one standard deviation", "best fitness", "best",
              "dashed: best so far (each run's highest best until then), mean", "dashed: each run's best so far, mean")
COOPERATION = Figure("cooperation", "Cooperation (share of the population's moves that are C): mean over the seeds, "
                     "band of one standard deviation", "cooperation", "cooperation",
                     "dashed: mutual cooperation (rounds where both cooperate), mean",
                     "dashed: mutual cooperation, mean", (0.0, 1.0))


class ChartFailed(Exception):
    """No chart could be made; the text says why."""


def legend_words(labels):
    """Per setting, the words that differ between the settings; and the words all share."""
    if len(labels) == 1:
        return [" ".join(labels[0])], ""
    keys = [word.partition("=")[0] for word in labels[0]]
    differing = {i for i in range(len(keys)) if len({label[i] for label in labels}) > 1}
    legends = [" ".join(word for i, word in enumerate(label) if i in differing) for label in labels]
    common = " ".join(word for i, word in enumerate(labels[0]) if i not in differing)
    return legends, common


def thin(points, most=POINTS):
    """At most `most` points: a longer curve averaged over stretches of equal length."""
    if len(points) <= most:
        return points
    size = -(-len(points) // most)
    out = []
    for start in range(0, len(points), size):
        part = points[start:start + size]
        out.append((part[-1][0],) + tuple(sum(p[i] for p in part) / len(part) for i in (1, 2, 3)))
    return out


def data_text(curves):
    """gnuplot data: one block per setting (generation, mean, sd, mean best so far)."""
    blocks = []
    for _, points in curves:
        blocks.append("".join("%s %.10g %.10g %.10g\n" % point for point in thin(points)))
    return "\n\n".join(blocks)


def shared_plot(legends, title_lines, count, dashed):
    plots = []
    for i in range(count):
        colour = COLOURS[i]
        plots.append("'curves.dat' index %d using 1:($2-$3):($2+$3) with filledcurves "
                     "fillcolor rgb '%s' fillstyle transparent solid 0.09 noborder notitle" % (i, colour))
        plots.append("'' index %d using 1:($2-$3) with lines linewidth 0.6 linecolor rgb '%s' notitle"
                     % (i, colour))
        plots.append("'' index %d using 1:($2+$3) with lines linewidth 0.6 linecolor rgb '%s' notitle"
                     % (i, colour))
    for i in range(count):
        plots.append("'' index %d using 1:4 with lines linewidth 1 dashtype 2 linecolor rgb '%s' notitle"
                     % (i, COLOURS[i]))
        plots.append("'' index %d using 1:2 with lines linewidth 2.2 linecolor rgb '%s' title %s"
                     % (i, COLOURS[i], gnuplot.literal(legends[i] or "all")))
    plots.append("NaN with lines linewidth 1 dashtype 2 linecolor rgb '#404040' title %s"
                 % gnuplot.literal(dashed))
    head = ["set title %s" % gnuplot.literal("\n".join(title_lines)),
            # The key's empty title keeps its first entry clear of the x axis label.
            "set key outside below left Left reverse vertical maxrows %d title ' '" % (count + 1)]
    return head, ["plot " + ", ".join(plots)]


def tic_step(span, most=4):
    """A round step (1, 2 or 5 times a power of ten) giving at most `most` + 1 tics over span."""
    raw = max(span, 1) / most
    power = 10 ** math.floor(math.log10(raw))
    return next(step * power for step in (1, 2, 5, 10) if step * power >= raw)


def panels(legends, title_lines, count, last_generation):
    columns = math.ceil(math.sqrt(count))
    rows = math.ceil(count / columns)
    body = ["set multiplot layout %d,%d title %s" % (rows, columns, gnuplot.literal("\n".join(title_lines))),
            "set key off",
            "set xtics %.10g" % tic_step(last_generation)]
    for i in range(count):
        panel_title, _ = wrap_title(legends[i] or "all", 44, 2)
        body += ["set title %s font ',8'" % gnuplot.literal("\n".join(panel_title)),
                 "plot 'curves.dat' index %d using 1:($2-$3):($2+$3) with filledcurves fillcolor "
                 "rgb '#9ecae1' fillstyle solid 1.0 noborder, '' index %d using 1:4 with lines "
                 "linewidth 0.8 dashtype 2 linecolor rgb '#08519c', '' index %d using 1:2 with lines "
                 "linewidth 1.6 linecolor rgb '#08519c'" % (i, i, i)]
    body.append("unset multiplot")
    return (rows, columns), body


def script(curves, figure=BEST):
    legends, common = legend_words([label for label, _ in curves])
    count = len(curves)
    title = figure.title + ("" if count <= SHARED_PLOT else "; " + figure.panel_dashed)
    title_lines, _ = wrap_title(title + (". All runs: " + common if common else ""), 110, 4)
    values = [v for _, points in curves for p in thin(points) for v in (p[1] - p[2], p[1] + p[2], p[3])]
    if figure.bounds:
        values = [min(max(v, figure.bounds[0]), figure.bounds[1]) for v in values]
    common_settings = ["set encoding utf8", "set termoption noenhanced", "set grid",
                       "set xlabel 'generation'", "set ylabel %s" % gnuplot.literal(figure.ylabel),
                       gnuplot.y_range(values, 0.04)]
    if count <= SHARED_PLOT:
        width, height = 1000, 700 + 18 * count
        head, body = shared_plot(legends, title_lines, count, figure.dashed)
        common_settings += head
        draw = body
    else:
        last = max(float(p[0]) for _, points in curves for p in points)
        (rows, columns), draw = panels(legends, title_lines, count, last)
        width, height = max(1000, 330 * columns), 80 + 250 * rows
        common_settings += ["set xlabel 'generation' offset 0,0.5",
                            "set ylabel %s offset 1,0" % gnuplot.literal(figure.panel_ylabel)]
    out = list(common_settings)
    for terminal, name in (("pngcairo size %d,%d noenhanced font 'DejaVu Sans,10'", figure.name + ".png"),
                           ("svg size %d,%d dynamic noenhanced font 'DejaVu Sans,10' "
                            "background rgb 'white'", figure.name + ".svg")):
        out += ["set terminal " + terminal % (width, height), "set output '%s'" % name] + draw
        out += ["set output"]
    return "\n".join(out) + "\n"


def draw(directory, curves, figure=BEST):
    """Writes the figure's chart, DIR/NAME.png and DIR/NAME.svg, for the curves ((label
    words, points) per setting with generations); returns their paths, or None when there is
    nothing to chart or more than PANELS settings (old charts are removed then). Raises
    ChartFailed."""
    outputs = [os.path.join(directory, figure.name + ext) for ext in (".png", ".svg")]
    if not curves or len(curves) > PANELS:
        for output in outputs:
            if os.path.isfile(output):
                os.unlink(output)
        return None
    program = gnuplot.find()
    if program is None:
        raise ChartFailed("gnuplot is not installed (Debian package: gnuplot-nox)")
    try:
        scratch = tempfile.mkdtemp(prefix=".summary.", dir=directory)
    except OSError as error:
        raise ChartFailed("cannot make a scratch directory in %s: %s" % (directory, error.strerror)) from None
    try:
        with open(os.path.join(scratch, "curves.dat"), "w", encoding="utf-8") as data:
            data.write(data_text(curves))
        gnuplot.run(program, script(curves, figure), scratch)
        for output in outputs:
            os.replace(os.path.join(scratch, os.path.basename(output)), output)
    except gnuplot.GnuplotError as error:
        raise ChartFailed(str(error)) from None
    except OSError as error:
        raise ChartFailed("cannot write the charts in %s: %s" % (directory, error.strerror)) from None
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return outputs
