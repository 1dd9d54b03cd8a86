#!/usr/bin/env python3
"""The chart of what evolution finds (docs/evolution.md): for each of a few sweeps of one
setting each, the best fitness of each generation and the best seen until then, as medians over
the seeds with a band from the lower to the upper quartile.

    bench/evolution_chart.py OUTPUT.png TITLE LABEL=SWEEP_DIR [LABEL=SWEEP_DIR ...]

Reads each SWEEP_DIR/runs.csv (written by prisoner-sweep); needs gnuplot. The quartiles are
taken over the seeds at each generation (the lower quartile is the value a quarter of the
seeds stay at or below), so a band shows how far apart the seeds are, whatever their spread's
shape.
"""
import csv
import os
import shutil
import subprocess
import sys
import tempfile
from collections import defaultdict

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "scripts"))
from prisoner_tools import gnuplot  # noqa: E402

COLOURS = ["#0072B2", "#D55E00", "#009E73", "#CC79A7"]  # Okabe and Ito's palette
REFERENCE = 288.8   # the best score that bench_local_search finds, drawn as a dotted line


def quantile(sorted_values, q):
    """The q-quantile by linear interpolation between the closest ranks."""
    position = q * (len(sorted_values) - 1)
    low = int(position)
    high = min(low + 1, len(sorted_values) - 1)
    return sorted_values[low] + (sorted_values[high] - sorted_values[low]) * (position - low)


def curves(sweep):
    """[(generation, best quartiles, best-so-far quartiles)] over the seeds of SWEEP's one setting."""
    per_seed = defaultdict(list)
    settings = set()
    with open(os.path.join(sweep, "runs.csv"), encoding="utf-8") as text:
        for row in csv.DictReader(text):
            settings.add(tuple(value for key, value in row.items()
                               if key not in ("seed", "generation", "best", "mean", "stdev")))
            per_seed[row["seed"]].append((int(row["generation"]), float(row["best"])))
    if len(settings) != 1:
        raise SystemExit("%s: %d settings; the chart takes sweeps of one setting each" % (sweep, len(settings)))
    runs = []
    for rows in per_seed.values():
        rows.sort()
        so_far, best = [], float("-inf")
        for _, fitness in rows:
            best = max(best, fitness)
            so_far.append(best)
        runs.append(([fitness for _, fitness in rows], so_far))
    length = min(len(bests) for bests, _ in runs)
    points = []
    for g in range(length):
        bests = sorted(run[0][g] for run in runs)
        kept = sorted(run[1][g] for run in runs)
        points.append((g + 1, [quantile(bests, q) for q in (0.25, 0.5, 0.75)],
                       [quantile(kept, q) for q in (0.25, 0.5, 0.75)]))
    return points, len(runs)


def near_reference(values):
    """Whether REFERENCE is drawn: when it lies within the values' span, or a quarter of it away
    (a game of other payoffs or rounds has other scores)."""
    low, high = min(values), max(values)
    return low - (high - low) / 4 <= REFERENCE <= high + (high - low) / 4


def main(argv):
    if len(argv) < 4 or any("=" not in pair for pair in argv[3:]):
        sys.exit(__doc__)
    output, title = argv[1], argv[2]
    scratch = tempfile.mkdtemp(prefix="evolution-chart.")
    try:
        plots, values = [], []
        for number, pair in enumerate(argv[3:]):
            label, sweep = pair.split("=", 1)
            points, seeds = curves(sweep)
            data = os.path.join(scratch, "setting%d.dat" % number)
            with open(data, "w", encoding="utf-8") as out:
                for generation, best, kept in points:
                    values += [*best, *kept]
                    out.write("%d %s %s\n" % (generation, " ".join("%.6g" % v for v in best),
                                             " ".join("%.6g" % v for v in kept)))
            colour = gnuplot.literal(COLOURS[number % len(COLOURS)])
            name = gnuplot.literal(data)
            plots += [
                "%s using 1:5:7 with filledcurves fillcolor rgb %s fillstyle transparent solid 0.35 notitle"
                % (name, colour),
                "%s using 1:6 with lines linewidth 2.5 linecolor rgb %s title %s"
                % (name, colour, gnuplot.literal("%s: best so far (%d seeds)" % (label, seeds))),
                "%s using 1:2:4 with filledcurves fillcolor rgb %s fillstyle transparent solid 0.12 notitle"
                % (name, colour),
                "%s using 1:3 with lines linewidth 1 linecolor rgb %s title %s"
                % (name, colour, gnuplot.literal("%s: best of the generation" % label)),
            ]
        script = "\n".join([
            "set terminal pngcairo size 1000,560 font 'DejaVu Sans,11'",
            "set output %s" % gnuplot.literal(os.path.join(scratch, "chart.png")),
            "set title %s" % gnuplot.literal(title),
            "set xlabel 'generation'",
            "set ylabel 'fitness (median over the seeds; bands: lower to upper quartile)'",
            "set key below",
            "set grid",
            gnuplot.y_range(values + ([REFERENCE] if near_reference(values) else []), 0.04),
            "set arrow from graph 0, first %g to graph 1, first %g nohead dashtype 3 linecolor rgb 'black'"
            % (REFERENCE, REFERENCE) if near_reference(values) else "",
            "set label 'local search best, %g' at graph 0.01, first %g offset 0, 0.7" % (REFERENCE, REFERENCE)
            if near_reference(values) else "",
            "plot " + ", \\\n     ".join(plots),
        ]) + "\n"
        subprocess.run(["gnuplot"], input=script.encode(), check=True, cwd=scratch)
        shutil.copyfile(os.path.join(scratch, "chart.png"), output)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
