"""A sweep's summary: each finished run read back, runs.csv, summary.csv and the charts."""
import csv
import itertools
import math
import os
import re
import shutil
import sys
import tempfile

from . import chunk_job, sweep_chart
from .grid import column_names

BEST_SO_FAR = re.compile(r"^Best so far: first seen in generation (\d+)$")
SUMMARY_COLUMNS = ["runs", "final_best_mean", "final_best_sd", "final_best_min", "final_best_max",
                   "best_genome", "best_so_far_mean", "best_so_far_sd", "best_so_far_max",
                   "best_so_far_generation", "best_so_far_genome",
                   "final_cooperation_mean", "final_cooperation_sd", "final_kind"]


class Run:
    """One finished run read back: seed; rows (the log's lines as four texts); final (its
    best fitness at its last generation, as text); fitness and genome (its best final
    genome); best_so_far (generation, fitness text, genome) when its output holds it;
    census (generation text, cooperation, mutual) per generation and final_kinds ({kind:
    count} of its final population), empty for a run without a census."""

    def __init__(self, seed, rows, final, fitness, genome, best_so_far, census=(), final_kinds=None):
        self.seed, self.rows, self.final = seed, rows, final
        self.bests = [float(row[1]) for row in rows]
        self.fitness, self.genome, self.best_so_far = fitness, genome, best_so_far
        self.census, self.final_kinds = list(census), final_kinds or {}


def read_output(text):
    """(fitness, genome) of the first genome of the final population, and the best so far
    (generation, fitness, genome) or None, from a run's standard output."""
    lines = text.splitlines()
    final = chunk_job.final_genome(lines)
    start = lines.index("FINAL Population") + 3 if final else len(lines)
    for i in range(start, len(lines) - 1):
        match = BEST_SO_FAR.match(lines[i])
        genome = chunk_job.genome_line(lines[i + 1]) if match else None
        if genome:
            return final, (int(match.group(1)), *genome)
    return final, None


def read_census(path):
    """(generation text, cooperation, mutual) of each row of the census in `path`, and {kind:
    count} of its last row; the file passed chunk_job.census_damage's check."""
    with open(os.path.join(path, "census.csv"), encoding="utf-8", errors="replace") as census:
        rows = list(csv.reader(census))
    kinds = dict(zip(rows[0][len(chunk_job.CENSUS_FIELDS):], (int(n) for n in rows[-1][len(chunk_job.CENSUS_FIELDS):])))
    return [(row[0], float(row[1]), float(row[2])) for row in rows[1:]], kinds


def read_run(path, seed, generations, census):
    """The Run in `path`, or the text of what is damaged in it (chunk_job.damage's check, the
    one that --resume makes too); `census`: whether the run writes one."""
    wrong = chunk_job.damage(path, generations, census)
    if wrong:
        return wrong
    with open(os.path.join(path, "prisoner.log"), encoding="utf-8", errors="replace") as log:
        rows = [tuple(line.split()) for line in log]
    with open(os.path.join(path, "stdout.txt"), encoding="utf-8", errors="replace") as out:
        final, best = read_output(out.read())
    last = rows[-1][1] if rows else final[0]
    kept = census and chunk_job.has_census(path)
    return Run(seed, rows, last, final[0], final[1], best, *(read_census(path) if kept else ()))


def mean_sd(values):
    """Mean and standard deviation (divisor n - 1; 0 for one value)."""
    mean = sum(values) / len(values)
    if len(values) < 2:
        return mean, 0.0
    return mean, math.sqrt(sum((v - mean) ** 2 for v in values) / (len(values) - 1))


def setting_row(runs):
    """The summary.csv columns after the setting's own, for its finished runs."""
    if not runs:
        return ["0"] + [""] * (len(SUMMARY_COLUMNS) - 1)
    finals = [float(run.final) for run in runs]
    mean, sd = mean_sd(finals)
    low = min(runs, key=lambda run: float(run.final)).final
    high = max(runs, key=lambda run: float(run.final)).final
    top = max(runs, key=lambda run: float(run.fitness))   # the first of equals
    row = [str(len(runs)), "%.6g" % mean, "%.6g" % sd, low, high, top.genome]
    kept = [run.best_so_far for run in runs if run.best_so_far]
    if kept:
        so_far_mean, so_far_sd = mean_sd([float(best[1]) for best in kept])
        leader = max(kept, key=lambda best: float(best[1]))
        row += ["%.6g" % so_far_mean, "%.6g" % so_far_sd, leader[1], str(leader[0]), leader[2]]
    else:
        row += [""] * 5
    return row + census_columns([run for run in runs if run.census])


def census_columns(runs):
    """final_cooperation_mean, _sd and final_kind: the cooperation of the runs' last
    generation, and the kind that most of their final populations' genomes are, summed over
    the runs (the first of equals in the census's column order)."""
    if not runs:
        return [""] * 3
    mean, sd = mean_sd([run.census[-1][1] for run in runs])
    totals = {}
    for run in runs:
        for kind, count in run.final_kinds.items():
            totals[kind] = totals.get(kind, 0) + count
    return ["%.6g" % mean, "%.6g" % sd, max(totals, key=totals.get) if totals else ""]


def curve(runs):
    """(generation, mean best, its standard deviation, mean best so far) for each line of
    the runs' logs, over the runs that have that line."""
    points = []
    length = max((len(run.rows) for run in runs), default=0)
    so_far = [list(itertools.accumulate(run.bests, max)) for run in runs]
    for g in range(length):
        having = [r for r, run in enumerate(runs) if g < len(run.rows)]
        mean, sd = mean_sd([runs[r].bests[g] for r in having])
        points.append((runs[having[-1]].rows[g][0], mean, sd, sum(so_far[r][g] for r in having) / len(having)))
    return points


def cooperation_curve(runs):
    """(generation, mean cooperation, its standard deviation, mean mutual cooperation) for
    each row of the runs' census files, over the runs that have that row."""
    points = []
    for g in range(max((len(run.census) for run in runs), default=0)):
        rows = [run.census[g] for run in runs if g < len(run.census)]
        mean, sd = mean_sd([row[1] for row in rows])
        points.append((rows[-1][0], mean, sd, sum(row[2] for row in rows) / len(rows)))
    return points


def _replace(directory, name, write):
    """Writes DIR/name through a temporary file in DIR, then renames it into place."""
    handle, temporary = tempfile.mkstemp(prefix="." + name + ".", dir=directory)
    try:
        with os.fdopen(handle, "w", encoding="utf-8", newline="") as out:
            write(out)
        os.replace(temporary, os.path.join(directory, name))
    except BaseException:
        os.unlink(temporary)
        raise


def summarise(directory, grid, settings, say, note):
    """Writes the summary of the finished runs in `directory`; returns the exit status
    (1 if a run is damaged or the charts failed)."""
    columns = column_names(grid)
    finished = damaged = 0
    per_setting = []
    for setting in settings:
        runs = []
        for seed in grid.seeds:
            path = os.path.join(directory, "runs", setting.name, "seed-%d" % seed)
            if not os.path.isdir(path):
                continue
            run = read_run(path, seed, int(setting.values.get("maxGen", "0")), setting.keeps_census())
            if isinstance(run, str):
                note("runs/%s/seed-%d is damaged: %s" % (setting.name, seed, run))
                damaged += 1
            else:
                runs.append(run)
        finished += len(runs)
        per_setting.append((setting, runs))

    def write_runs(out):
        writer = csv.writer(out, lineterminator="\n")
        writer.writerow(columns + ["seed", "generation", "best", "mean", "stdev"])
        for setting, runs in per_setting:
            head = setting.columns()
            for run in runs:
                writer.writerows(head + [run.seed, *row] for row in run.rows)

    def write_summary(out):
        writer = csv.writer(out, lineterminator="\n")
        writer.writerow(columns + SUMMARY_COLUMNS)
        for setting, runs in per_setting:
            writer.writerow(setting.columns() + setting_row(runs))

    _replace(directory, "runs.csv", write_runs)
    _replace(directory, "summary.csv", write_summary)
    total = len(settings) * len(grid.seeds)
    if finished < total:
        say("%d of %d runs have finished; the summary holds those" % (finished, total))
    say("summary: %s, %s" % (os.path.join(directory, "runs.csv"), os.path.join(directory, "summary.csv")))
    status = 0
    if damaged:
        note("to make the damaged runs again: prisoner-sweep %s --resume" % directory)
        status = 1
    curves = [(setting.label(), curve(runs)) for setting, runs in per_setting if runs and runs[0].rows]
    cooperation = [(setting.label(), cooperation_curve(runs))
                   for setting, runs in per_setting if runs and runs[0].rows and runs[0].census]
    try:
        made = sweep_chart.draw(directory, curves) or []
        made += sweep_chart.draw(directory, cooperation, sweep_chart.COOPERATION) or []
    except sweep_chart.ChartFailed as error:
        note("%s: no charts" % error)
        return 1
    if made:
        say("charts: %s" % ", ".join(made))
    elif curves:
        say("more than %d settings to chart (the CSV files hold them all): no charts" % sweep_chart.PANELS)
    else:
        say("no generation to chart")
    return status


if __name__ == "__main__":
    sys.exit("a module of prisoner-sweep")
