#!/usr/bin/env python3
"""What the thorough preset costs beside the local search, measured in one run.

    bench/thorough_cost.py BUILD_DIR [--seeds=2001-2010] [--search-seeds=1-10] [--budget=3000000]

1. bench_local_search on each search seed: the processor time it needs to reach 288.8 (its
   evaluations up to 288.8 over its rate), and their median (seeds that never reach it within
   the budget count as the whole budget's time, so the median is never too low).
2. prisoner @presets/thorough.params on each seed on one core (--threads=1, pinned to
   processor 0): its processor time and whether its best genome seen reached 99.5% of 288.8.
3. The islands on two cores: the preset's wall time with --threads=2 over its wall time with
   --threads=1, and two --threads=1 runs side by side against one (how much faster the machine
   runs two processes than one), for the first seed.

Prints each figure and the ratios; the machine is shared, so read them as ratios within one run.
"""
import os
import re
import statistics
import subprocess
import sys
import time

OPPONENTS = "--opponents=AlwaysCooperate,AlwaysDeceive,TFT_(CopyPartner),Alternate,Pavlov,Spite,CCD,DDC,FQuick,TF2T"
TARGET, SHARE = 288.8, 0.995


def seed_range(text):
    first, _, last = text.partition("-")
    return list(range(int(first), int(last or first) + 1))


def cpu_seconds(command, pin=None):
    """Runs COMMAND; returns its output, its processor seconds and its wall seconds."""
    if pin is not None:
        command = ["taskset", "-c", pin] + command
    before = os.times()
    start = time.monotonic()
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    wall = time.monotonic() - start
    after = os.times()
    return out, (after.children_user - before.children_user) + (after.children_system - before.children_system), wall


def preset_run(build, source, seed, threads, log):
    return ["%s/prisoner" % build, "--batch", "@%s/presets/thorough.params" % source, "--seed=%d" % seed,
            "--threads=%d" % threads, OPPONENTS, "--status=", "--LogFile=%s" % log]


def best_seen(out):
    lines = out.splitlines()
    at = max(i for i, line in enumerate(lines) if line.startswith("Best so far"))
    return float(lines[at + 1].split()[0])


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    options = dict(arg[2:].split("=", 1) for arg in sys.argv[2:])
    seeds = seed_range(options.get("seeds", "2001-2010"))
    search_seeds = seed_range(options.get("search-seeds", "1-10"))
    budget = int(options.get("budget", "3000000"))
    log = "/tmp/thorough_cost_%d.log" % os.getpid()

    reach = []
    for seed in search_seeds:
        out, _, _ = cpu_seconds(["%s/bench/bench_local_search" % build, str(budget), str(seed)], pin="0")
        m = re.search(r"best ([\d.]+) .* at evaluation ([\d,]+),.*; ([\d.]+) s, ([\d.]+) million", out)
        best, at, seconds, rate = float(m[1]), int(m[2].replace(",", "")), float(m[3]), float(m[4])
        needed = at / (rate * 1e6) if best >= TARGET - 1e-9 else seconds
        reach.append(needed)
        print("local search seed %d: best %g, %.3f s to reach it" % (seed, best, needed), flush=True)
    search_median = statistics.median(reach)

    costs, hits = [], 0
    for seed in seeds:
        out, cpu, _ = cpu_seconds(preset_run(build, source, seed, 1, log), pin="0")
        best = best_seen(out)
        hits += best >= SHARE * TARGET
        costs.append(cpu)
        print("preset seed %d: best seen %g, %.3f s of processor time" % (seed, best, cpu), flush=True)
    preset_median = statistics.median(costs)
    print("local search to 288.8, median: %.3f s; preset, median: %.3f s; ratio %.2f (target at most 3)"
          % (search_median, preset_median, preset_median / search_median))
    print("preset reached %.1f%% of %g in %d of %d seeds (target at least 9 of 10)" % (100 * SHARE, TARGET, hits,
                                                                                       len(seeds)))

    one = preset_run(build, source, seeds[0], 1, log)
    _, _, alone = cpu_seconds(one)
    _, _, two_threads = cpu_seconds(preset_run(build, source, seeds[0], 2, log))
    start = time.monotonic()
    pair = [subprocess.Popen(one[:-1] + ["--LogFile=%s.%d" % (log, i)], stdout=subprocess.DEVNULL) for i in (1, 2)]
    for process in pair:
        process.wait()
    side_by_side = time.monotonic() - start
    print("wall time: one thread %.3f s, two threads %.3f s (ratio %.2f, target at most 0.6); two processes side "
          "by side %.3f s, a speed-up of %.2f (the target holds where it is 1.8)"
          % (alone, two_threads, two_threads / alone, side_by_side, 2 * alone / side_by_side))
    for name in (log, log + ".1", log + ".2"):
        if os.path.exists(name):
            os.remove(name)


if __name__ == "__main__":
    main()
