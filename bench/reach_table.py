#!/usr/bin/env python3
"""How often, and how soon, the runs of prisoner-sweep directories reach a target fitness.

    bench/reach_table.py [--reference=288.8] [--share=0.995[,0.989...]] [--sort] SWEEP_DIR...

For every setting of the sweeps (each runs/SETTING/ of each SWEEP_DIR), the runs whose best
genome seen reached SHARE x REFERENCE (by default 99.5% of 288.8, the best score that
bench_local_search finds against the ten deterministic opponents), and the median generation
at which they first did (the first log line whose best fitness reaches the target; 0 when the
first population already held such a genome, which the run's "Best so far" line shows).
Prints a Markdown table: the options that differ between the settings, the share of runs that
reached the target and that median (for each share given, the first one first), and the median
and lowest best fitness seen. --sort orders the settings by the first target's share (highest
first), then its median generation; otherwise they come in the order of their directory names,
numbers by value.
"""
import argparse
import os
import re
import statistics
import sys

STATUS_LINE = re.compile(r"^(?:# )?--([A-Za-z]+)=(\S*)")
BEST_SO_FAR = re.compile(r"^Best so far: first seen in generation (\d+)\n(\S+)  70 [01]{70}$", re.M)
# Keys that every run sets for itself or that say nothing about the setting.
NOT_SETTINGS = {"seed", "gameSeed", "LogFile", "status", "batch", "help", "stopOnUnknownParam", "explain"}


def read_text(path):
    with open(path, encoding="utf-8", errors="replace") as text:
        return text.read()


def run_result(path, target):
    """(best fitness seen, first generation reaching TARGET or None) of the run in PATH."""
    found = BEST_SO_FAR.search(read_text(os.path.join(path, "stdout.txt")))
    if not found:
        raise SystemExit("%s: no \"Best so far\" lines in stdout.txt (a program without them?)" % path)
    seen_in, best = int(found.group(1)), float(found.group(2))
    if best < target:
        return best, None
    if seen_in == 0:
        return best, 0
    for line in read_text(os.path.join(path, "prisoner.log")).splitlines():
        generation, fitness = line.split()[:2]
        if float(fitness) >= target:
            return best, int(generation)
    return best, seen_in


def natural(name):
    """A sort key that orders the numbers in NAME by value: popSize-25 before popSize-100."""
    return [(0, int(part), "") if part.isdigit() else (1, 0, part) for part in re.split(r"(\d+)", name)]


def settings_of(directory):
    """[(values, run paths)] of the sweep in DIRECTORY, one per setting, in the sweep's order."""
    runs = os.path.join(directory, "runs")
    if not os.path.isdir(runs):
        raise SystemExit("%s: no runs/ directory (not a sweep, or none of its runs finished)" % directory)
    found = []
    for name in sorted(os.listdir(runs), key=natural):
        paths = sorted((os.path.join(runs, name, seed) for seed in os.listdir(os.path.join(runs, name))),
                       key=lambda path: int(path.rsplit("-", 1)[1]))
        if not paths:
            continue
        values = {}
        for line in read_text(os.path.join(paths[0], "prisoner.status")).splitlines():
            match = STATUS_LINE.match(line)
            if match and match.group(1) not in NOT_SETTINGS:
                values[match.group(1)] = match.group(2)
        found.append((values, paths))
    return found


def median_text(values, form):
    return form % statistics.median(values) if values else "-"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--reference", type=float, default=288.8)
    parser.add_argument("--share", default="0.995", help="one or more shares separated by commas")
    parser.add_argument("--sort", action="store_true")
    parser.add_argument("sweeps", nargs="+")
    options = parser.parse_args()
    try:
        shares = [float(share) for share in options.share.split(",")]
    except ValueError:
        parser.error("--share takes numbers separated by commas, not %r" % options.share)
    # A fitness is a mean of whole match scores over the opponents, printed with six digits:
    # the small margin keeps a target such as 287.356 from turning on the last digit's rounding.
    targets = [options.reference * share - 1e-9 for share in shares]

    rows = []
    for directory in options.sweeps:
        for values, paths in settings_of(directory):
            per_target = []
            for target in targets:
                results = [run_result(path, target) for path in paths]
                per_target.append([generation for _, generation in results if generation is not None])
            bests = [best for best, _ in results]
            rows.append((values, per_target, len(paths), bests))
    keys = [key for key in dict.fromkeys(k for values, *_ in rows for k in values)
            if len({values.get(key) for values, *_ in rows}) > 1]
    if options.sort:
        rows.sort(key=lambda row: (-len(row[1][0]) / row[2],
                                   statistics.median(row[1][0]) if row[1][0] else float("inf")))

    head = list(keys)
    for share in shares:
        target = "%.6g" % (options.reference * share)
        print("Target %s: %.4g%% of %.6g" % (target, 100 * share, options.reference))
        head += ["reached " + target, "median generation"]
    print()
    head += ["median best seen", "lowest best seen"]
    print("| " + " | ".join(head) + " |")
    print("|" + "---|" * len(head))
    for values, per_target, runs, bests in rows:
        cells = [values.get(key, "") for key in keys]
        for reached in per_target:
            cells += ["%d/%d" % (len(reached), runs), median_text(reached, "%g")]
        cells += [median_text(bests, "%.6g"), "%.6g" % min(bests)]
        print("| " + " | ".join(cells) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
