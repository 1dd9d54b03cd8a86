#!/usr/bin/env python3
"""The README's chart of what evolution finds: for each of a few sweeps of one setting each,
the best fitness of each generation and the best seen until then, as medians over the seeds
with a band from the lower to the upper quartile.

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

COLOURS = ["#0072B2", "#D55E00", "#009E73", "#CC79A7"]  # Okabe and Ito's palette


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


def gnuplot_text(text):
    """TEXT as a gnuplot string literal."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main(argv):
    if len(argv) < 4 or any("=" not in pair for pair in argv[3:]):
        sys.exit(__doc__)
    output, title = argv[1], argv[2]
    scratch = tempfile.mkdtemp(prefix="evolution-chart.")
    try:
        plots = []
        for number, pair in enumerate(argv[3:]):
            label, sweep = pair.split("=", 1)
            points, seeds = curves(sweep)
            data = os.path.join(scratch, "setting%d.dat" % number)
            with open(data, "w", encoding="utf-8") as out:
                for generation, best, kept in points:
                    out.write("%d %s %s\n" % (generation, " ".join("%.6g" % v for v in best),
                                             " ".join("%.6g" % v for v in kept)))
            colour = gnuplot_text(COLOURS[number % len(COLOURS)])
            name = gnuplot_text(data)
            plots += [
                "%s using 1:5:7 with filledcurves fillcolor rgb %s fillstyle transparent solid 0.35 notitle"
                % (name, colour),
                "%s using 1:6 with lines linewidth 2.5 linecolor rgb %s title %s"
                % (name, colour, gnuplot_text("%s: best so far (%d seeds)" % (label, seeds))),
                "%s using 1:2:4 with filledcurves fillcolor rgb %s fillstyle transparent solid 0.12 notitle"
                % (name, colour),
                "%s using 1:3 with lines linewidth 1 linecolor rgb %s title %s"
                % (name, colour, gnuplot_text("%s: best of the generation" % label)),
            ]
        script = "\n".join([
            "set terminal pngcairo size 1000,560 font 'DejaVu Sans,11'",
            "set output %s" % gnuplot_text(os.path.join(scratch, "chart.png")),
            "set title %s" % gnuplot_text(title),
            "set xlabel 'generation'",
            "set ylabel 'fitness (median over the seeds; bands: lower to upper quartile)'",
            "set key below",
            "set grid",
            "set yrange [250:292]",
            "set arrow from graph 0, first 288.8 to graph 1, first 288.8 nohead dashtype 3 linecolor rgb 'black'",
            "set label 'local search best, 288.8' at graph 0.01, first 289.6",
            "plot " + ", \\\n     ".join(plots),
        ]) + "\n"
        subprocess.run(["gnuplot"], input=script.encode(), check=True, cwd=scratch)
        shutil.copyfile(os.path.join(scratch, "chart.png"), output)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
