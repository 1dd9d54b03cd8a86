"""prisoner-sweep with the real program (through a stand-in that records its starts): chunks
interrupted or with a failing run, any option of the program as a grid key, game seeds, and
the faults found by trying bad input, each with the behaviour that mends it."""
import csv
import os
import re
import shutil
import signal
import subprocess
import sys
import unittest

TOOLS = os.environ.get("PRISONER_TOOLS") or os.path.join(os.path.dirname(__file__), "..", "..", "scripts")
sys.path.insert(0, TOOLS)
from prisoner_tools import grid, sweep_chart  # noqa: E402
from tools_support import TestCase, cases, class_scratch_directory, scratch_directory, wait_until, y_ticks  # noqa: E402

SWEEP = os.environ.get("PRISONER_SWEEP") or os.path.join(TOOLS, "prisoner-sweep")
FAKE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_prisoner.sh")
SMALL = ["--popSize=10", "--maxGen=5"]
SETTING = "popSize-10_pCross-0.6_pMut-0.4_pMutPerBit-0.01_maxGen-5_opp-all"
CENSUS_HEAD = b"generation,cooperation,mutual,distinct,diversity,TF2T\n"
DEADLINE = 300      # seconds for any sweep of these tests


class SweepCase(TestCase):
    def setUp(self):
        self.work = scratch_directory(self)
        self.starts = os.path.join(self.work, "starts")
        self.env = dict(os.environ, PRISONER=FAKE, FAKE_STARTS=self.starts, HOME=self.work)

    def sweep(self, *args, wait=True, **env):
        command = [SWEEP, *args]
        environment = dict(self.env, **env)
        if not wait:
            return subprocess.Popen(command, cwd=self.work, env=environment, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, stdin=subprocess.DEVNULL)
        return subprocess.run(command, cwd=self.work, env=environment, capture_output=True, stdin=subprocess.DEVNULL,
                              timeout=DEADLINE)

    def path(self, *parts):
        return os.path.join(self.work, *parts)

    def run_starts(self):
        """The seeds of the runs started (check runs left out), in order."""
        if not os.path.exists(self.starts):
            return []
        with open(self.starts) as starts:
            return [int(line.split("--seed=")[1].split()[0]) for line in starts if "--status=prisoner.status" in line]

    def seeds_in(self, outcome, setting=SETTING):
        place = self.path("sweep", outcome, setting)
        return sorted(int(name[5:]) for name in os.listdir(place)) if os.path.isdir(place) else []

    def refused(self, done, message):
        """The sweep refused with MESSAGE (a text, or a pattern for a message that lists the
        program's options), and started no run."""
        first = done.stderr.decode().splitlines()[0]
        self.assertEqual(done.returncode, 2, first)
        if isinstance(message, str):
            self.assertEqual(first, "prisoner-sweep: " + message)
        else:
            self.assertRegex(first, "^prisoner-sweep: " + message.pattern + "$")
        self.assertEqual(self.run_starts(), [])


def status_value(text, name):
    """The value of option NAME in a status file's text (written as given or as a default)."""
    match = re.search(r"^(?:# )?--%s=(\S*)" % re.escape(name), text, re.MULTILINE)
    return match.group(1) if match else None


class Chunks(SweepCase):
    def test_a_chunk_interrupted_midway_keeps_its_finished_runs(self):
        # Four long runs, one slot: one job, a chunk of the four runs. The sweep is stopped
        # while the chunk's second run goes.
        process = self.sweep("sweep", "--seeds=1-4", "--popSize=10", "--maxGen=6000", "--opponents=TF2T",
                             "-j", "1", wait=False)
        setting = "popSize-10_pCross-0.6_pMut-0.4_pMutPerBit-0.01_maxGen-6000_opp-TF2T"
        wait_until(self, lambda: self.seeds_in("runs", setting) and len(self.run_starts()) >= 2, 60,
                   "the chunk's second run")
        process.send_signal(signal.SIGTERM)
        out, err = process.communicate(timeout=DEADLINE)
        self.assertEqual(process.returncode, 143, err)
        kept = self.seeds_in("runs", setting)
        self.assertEqual(kept, [1])
        self.assertIn("prisoner-sweep: 4 of 4 runs to do, in 1 job of 4 runs\n", out.decode())
        with open(self.path("sweep", "runs", setting, "seed-1", "prisoner.log")) as log:
            self.assertEqual(len(log.readlines()), 6000)
        self.assertFalse(os.path.exists(self.path("sweep", "partial")))
        os.unlink(self.starts)
        done = self.sweep("sweep", "--resume")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(sorted(self.run_starts()), [2, 3, 4])
        self.assertEqual(self.seeds_in("runs", setting), [1, 2, 3, 4])

    def test_a_run_that_fails_inside_a_chunk_lets_the_chunk_go_on(self):
        # Five runs, one slot: the first chunk holds seeds 1, 2 and 3; seed 2 fails.
        done = self.sweep("sweep", "--seeds=1-5", *SMALL, "-j", "1", FAKE_FAIL_SEEDS="2")
        self.assertEqual(done.returncode, 1)
        self.assertEqual(self.run_starts(), [1, 2, 3, 4, 5])
        self.assertEqual((self.seeds_in("runs"), self.seeds_in("failed")), ([1, 3, 4, 5], [2]))
        with open(self.path("sweep", "failed", SETTING, "seed-2", "stderr.txt")) as stderr:
            self.assertEqual(stderr.read(), "disk full\n")
        self.assertIn("  failed/%s/seed-2\n" % SETTING, done.stderr.decode())
        with open(self.path("sweep", "joblog")) as joblog:
            self.assertEqual(joblog.read().splitlines()[1].split("\t")[6], "1")


class GridKeys(SweepCase):
    def test_any_option_of_the_program_is_a_grid_key(self):
        done = self.sweep("sweep", "--seeds=1,2", *SMALL, "--noise=0,0.05")
        self.assertEqual(done.returncode, 0, done.stderr)
        for value in ("0", "0.05"):
            name = SETTING + "_noise-" + value
            self.assertEqual(self.seeds_in("runs", name), [1, 2])
            with open(self.path("sweep", "runs", name, "seed-1", "prisoner.status")) as status:
                self.assertEqual(status_value(status.read(), "noise"), value)
        with open(self.path("sweep", "summary.csv")) as summary:
            lines = summary.read().splitlines()
        self.assertTrue(lines[0].startswith("popSize,pCross,pMut,pMutPerBit,maxGen,opponents,noise,runs,"))
        self.assertEqual([line.split(",")[6] for line in lines[1:]], ["0", "0.05"])

    @cases({
        "a_value_the_program_refuses": (["--noise=0,2"], "prisoner refuses the setting %s_noise-2:" % SETTING),
        "an_option_the_program_lacks": (["--nosie=0.1"], re.compile(
            r"unknown grid key or option: --nosie \(grid keys: --seeds --popSize --pCross --pMut --pMutPerBit "
            r"--maxGen --opponents( --\w+)* --noise( --\w+)*; options: -j --sshloginfile --resume --summary --tasks\)")),
        "seed": (["--seed=4"], "--seed cannot be a grid key: the seeds are --seeds"),
        "game_seed": (["--gameSeed=4"], "--gameSeed cannot be a grid key: each run's game seed is derived from its seed"),
        "log": (["--LogFile=x.log"], "--LogFile cannot be a grid key: each run writes prisoner.log in its own directory"),
        "status_file": (["--status=x"], "--status cannot be a grid key: each run writes prisoner.status in its own directory"),
        "batch": (["--batch=0"], "--batch cannot be a grid key: every run is a batch run"),
        "explain": (["--explain=0"], "--explain cannot be a grid key: it explains a genome instead of a run"),
        "point_six_twice": (["--pCross=0.6,.6"], "--pCross: '0.6' and '.6' are the same value to prisoner (0.6): give it once"),
        "trailing_zero": (["--pCross=0.6,0.60"], "--pCross: '0.6' and '0.60' are the same value to prisoner (0.6): give it once"),
        "leading_zero": (["--popSize=10,010"], "--popSize: '10' and '010' are the same value to prisoner (10): give it once"),
        "new_key_two_ways": (["--noise=0.05,.05"], "--noise: '0.05' and '.05' are the same value to prisoner (0.05): give it once"),
        "key_without_values": (["--pMut"], "--pMut needs its values, as in --pMut=VALUE,VALUE"),
        "payoffs_as_numbers": (["--payoffs=5,3,1,0", "--payoffs=5,3,1,0.0"],
                               "--payoffs: '5,3,1,0' and '5,3,1,0.0' are the same value to prisoner (5,3,1,0): give it once"),
        "payoffs_in_another_form": (["--payoffs=5,3,1,0", "--payoffs=5.0,3,1e0,0"],
                                    "--payoffs: '5,3,1,0' and '5.0,3,1e0,0' are the same value to prisoner (5,3,1,0): "
                                    "give it once"),
        "negative_seed": (["--seeds=-5"], "--seeds: '-5' is not a whole number from 0 to 4294967295 or a range A-B"),
    })
    def test_refused_before_anything_runs(self, args, message):
        keys = {arg.partition("=")[0] for arg in args}
        done = self.sweep("sweep", *[a for a in SMALL if a.partition("=")[0] not in keys], *args)
        self.refused(done, message)
        self.assertFalse(os.path.exists(self.path("sweep")))


    def test_values_of_payoffs_may_repeat_a_number(self):
        done = self.sweep("sweep", *SMALL, "--payoffs=5,3,0,0", "--payoffs=5,3,1,0")
        self.assertEqual(done.returncode, 0, done.stderr)
        for value in ("5300", "5310"):
            self.assertEqual(self.seeds_in("runs", SETTING + "_payoffs-" + value), [1])

    def test_more_settings_than_the_chart_shows(self):
        done = self.sweep("sweep", "--popSize=" + ",".join(str(n) for n in range(1, 66)), "--maxGen=1")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("prisoner-sweep: 65 runs: 65 settings x 1 seeds\n", done.stdout.decode())
        self.assertTrue(done.stdout.decode().endswith(
            "prisoner-sweep: more than 64 settings to chart (the CSV files hold them all): no charts\n"))
        self.assertFalse(os.path.exists(self.path("sweep", "best.png")))
        with open(self.path("sweep", "summary.csv")) as summary:
            self.assertEqual(len(summary.readlines()), 66)


class Charts(SweepCase):
    @cases({
        "a_game_of_1000_rounds": (["--rounds=1000", "--pCross=0.6,0.9"],),
        "negative_payoffs": (["--payoffs=0,-1,-2,-3", "--pCross=0.6,0.9"],),
        "panels": (["--rounds=1000", "--pCross=0.1,0.3,0.5,0.7,0.9"],),
    })
    def test_the_fitness_axis_spans_the_values(self, args):
        done = self.sweep("sweep", *SMALL, *args)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(self.path("sweep", "runs.csv")) as runs:
            bests = [float(row["best"]) for row in csv.DictReader(runs)]
        ticks = y_ticks(self.path("sweep", "best.svg"))
        self.assertEqual([h for _, h in ticks], sorted(h for _, h in ticks))      # higher values drawn higher
        span = max(bests) - min(bests) + 1
        self.assertTrue(len(ticks) > 2 and min(bests) - span <= ticks[0][0] <= max(bests) and
                        min(bests) <= ticks[-1][0] <= max(bests) + span, (min(bests), max(bests), ticks))


class TaskFile(SweepCase):
    @cases({
        "sweep_conf": ("sweep/sweep.conf", False),
        "its_summary": ("sweep/summary.csv", False),
        "among_the_runs": ("sweep/runs/tasks", False),
        "a_hidden_file": ("sweep/.tasks", False),
        "through_a_path": ("other/../sweep/./sweep.conf", False),
        "sweep_conf_on_resume": ("sweep/sweep.conf", True),
        "a_link_to_sweep_conf": ("link", True),
    })
    def test_the_sweeps_own_files_are_refused(self, name, resume):
        os.mkdir(self.path("other"))
        if resume:
            self.assertEqual(self.sweep("sweep", *SMALL, "--tasks", "first.txt").returncode, 0)
            os.symlink("sweep/sweep.conf", self.path("link"))
            with open(self.path("sweep", "sweep.conf")) as conf:
                before = conf.read()
        args = ["--resume"] if resume else SMALL
        self.refused(self.sweep("sweep", *args, "--tasks", name),
                     "--tasks: '%s' is one of the sweep's own files; name another file for the task list" % name)
        if resume:
            with open(self.path("sweep", "sweep.conf")) as conf:
                self.assertEqual(conf.read(), before)
            self.assertEqual(self.sweep("sweep", "--resume", "--tasks", "sweep/tasks.txt").returncode, 0)
        else:
            self.assertFalse(os.path.exists(self.path("sweep")))


class GameSeeds(SweepCase):
    def test_each_run_gets_a_game_seed_derived_from_its_seed(self):
        done = self.sweep("sweep", "--seeds=1-3", *SMALL)
        self.assertEqual(done.returncode, 0, done.stderr)
        recorded = []
        for seed in (1, 2, 3):
            with open(self.path("sweep", "runs", SETTING, "seed-%d" % seed, "prisoner.status")) as status:
                value = status_value(status.read(), "gameSeed")
            self.assertEqual(value, str(grid.game_seed(seed)))
            recorded.append(value)
        self.assertEqual(len(set(recorded)), 3)

    def test_the_task_list_carries_the_game_seed(self):
        done = self.sweep("sweep", "--seeds=7", *SMALL, "--tasks", "tasks.txt")
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(self.path("tasks.txt")) as tasks:
            self.assertIn(" --status=prisoner.status --gameSeed=%d --census=census.csv > stdout.txt" % grid.game_seed(7), tasks.read())


class OneSweepAtATime(SweepCase):
    def test_two_sweeps_started_at_once_on_a_new_directory(self):
        args = ("sweep", "--seeds=1-4", "--popSize=10", "--maxGen=2000", "-j", "2")
        first, second = self.sweep(*args, wait=False), self.sweep(*args, wait=False)
        errors = [p.communicate(timeout=DEADLINE)[1].decode() for p in (first, second)]
        outcomes = sorted(zip((first.returncode, second.returncode), errors))
        self.assertEqual([status for status, _ in outcomes], [0, 2])
        self.assertRegex(outcomes[1][1], "another prisoner-sweep is working in|holds this sweep already")
        self.assertEqual(sorted(self.run_starts()), [1, 2, 3, 4])
        done = self.sweep("sweep", "--resume")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("prisoner-sweep: 0 of 4 runs to do", done.stdout.decode())

    def test_a_second_resume_is_refused_while_one_works(self):
        done = self.sweep("sweep", "--seeds=1-2", "--popSize=10", "--maxGen=6000", "--tasks", "t.txt")
        self.assertEqual(done.returncode, 0, done.stderr)
        first = self.sweep("sweep", "--resume", wait=False)
        wait_until(self, lambda: os.path.exists(self.path("sweep", "partial")), 60, "the first resume's runs")
        second = self.sweep("sweep", "--resume")
        self.assertEqual((second.returncode, second.stderr.decode()), (2, "prisoner-sweep: another prisoner-sweep is "
                         "working in '%s'; one at a time, wait for it to end\n" % self.path("sweep")))
        first.communicate(timeout=DEADLINE)
        self.assertEqual(first.returncode, 0)
        self.assertEqual(sorted(self.run_starts()), [1, 2])


class BadInput(SweepCase):
    def test_a_crafted_sweep_conf_runs_no_command(self):
        done = self.sweep("sweep", *SMALL, "--opponents=Spite")
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(self.path("sweep", "sweep.conf")) as conf:
            text = conf.read().replace("opponents=Spite", "opponents=Spite`touch${IFS}p7`")
        with open(self.path("sweep", "sweep.conf"), "w") as conf:
            conf.write(text)
        os.rename(self.path("sweep", "runs", SETTING.replace("opp-all", "opp-Spite")),
                  self.path("sweep", "runs", SETTING.replace("opp-all", "opp-SpitetouchIFSp7")))
        before = sorted(os.listdir(self.path("sweep")))
        done = self.sweep("--summary", "sweep")
        self.assertEqual((done.returncode, done.stderr.decode()), (2, "prisoner-sweep: --opponents: 'Spite`touch${IFS}p7`' "
                         "holds '`', which no value of prisoner holds (letters, digits and _ . + - ( ) : / % = only)\n"))
        self.assertFalse(os.path.exists(self.path("p7")) or os.path.exists(self.path("sweep", "p7")))
        self.assertEqual(sorted(os.listdir(self.path("sweep"))), before)

    def test_a_scratch_directory_that_cannot_be_made_deletes_nothing(self):
        directory = scratch_directory(self)
        for name in ("runs.csv", "best.png"):
            open(os.path.join(directory, name), "w").close()
        real = sweep_chart.tempfile.mkdtemp

        def no_inodes(**kwargs):
            raise OSError(28, "No space left on device")
        sweep_chart.tempfile.mkdtemp = no_inodes
        try:
            with self.assertRaises(sweep_chart.ChartFailed) as failed:
                sweep_chart.draw(directory, [(["pCross=0.6"], [("1", 250.0, 1.0, 250.0)])])
        finally:
            sweep_chart.tempfile.mkdtemp = real
        self.assertEqual(str(failed.exception), "cannot make a scratch directory in %s: No space left on device" % directory)
        self.assertEqual(sorted(os.listdir(directory)), ["best.png", "runs.csv"])

    def test_the_cooperation_axis_stays_within_0_and_1_however_wide_the_band(self):
        directory = scratch_directory(self)
        points = [(str(g), 0.5 + 0.04 * g, 0.7, 0.3) for g in range(11)]
        made = sweep_chart.draw(directory, [(["pCross=0.6"], points), (["pCross=0.9"], points)], sweep_chart.COOPERATION)
        self.assertEqual(made, [os.path.join(directory, "cooperation.png"), os.path.join(directory, "cooperation.svg")])
        ticks = [value for value, _ in y_ticks(made[1])]
        self.assertTrue(ticks[0] >= -0.05 and ticks[-1] <= 1.05 and len(ticks) > 2, ticks)

    def test_a_summary_that_cannot_write_stops_and_deletes_nothing(self):
        self.assertEqual(self.sweep("sweep", *SMALL).returncode, 0)
        os.unlink(self.path("sweep", "summary.csv"))
        os.mkdir(self.path("sweep", "summary.csv"))
        open(self.path("sweep", "summary.csv", "keep"), "w").close()
        before = sorted(os.listdir(self.path("sweep", "runs", SETTING, "seed-1")))
        done = self.sweep("--summary", "sweep")
        self.assertEqual(done.returncode, 1)
        self.assertIn("summary.csv", done.stderr.decode())
        self.assertEqual(os.listdir(self.path("sweep", "summary.csv")), ["keep"])
        self.assertEqual(sorted(os.listdir(self.path("sweep", "runs", SETTING, "seed-1"))), before)
        self.assertEqual([n for n in os.listdir(self.path("sweep")) if n.startswith(".") and n != ".lock"], [])

    def test_a_run_without_a_census_from_an_older_sweep_is_whole(self):
        self.assertEqual(self.sweep("sweep", "--seeds=1,2", *SMALL).returncode, 0)
        for seed in (1, 2):
            os.unlink(self.path("sweep", "runs", SETTING, "seed-%d" % seed, "census.csv"))
        done = self.sweep("--summary", "sweep")
        self.assertEqual((done.returncode, done.stderr.decode()), (0, ""))
        with open(self.path("sweep", "summary.csv")) as summary:
            rows = list(csv.reader(summary))
        self.assertEqual((rows[1][6], rows[1][-3:]), ("2", ["", "", ""]))
        self.assertEqual(self.sweep("sweep", "--resume").stdout.decode().splitlines()[1], "prisoner-sweep: 0 of 2 runs to do")

    def test_runs_of_islands_keep_no_census_and_the_others_do(self):
        done = self.sweep("sweep", "--seeds=1,2", *SMALL, "--islands=1,2")
        self.assertEqual(done.returncode, 0, done.stderr)
        for islands, kept in ((1, True), (2, False)):
            path = self.path("sweep", "runs", SETTING + "_islands-%d" % islands, "seed-1", "census.csv")
            self.assertEqual(os.path.exists(path), kept)
        with open(self.path("sweep", "summary.csv")) as summary:
            rows = list(csv.reader(summary))
        self.assertEqual(rows[0][-3:], ["final_cooperation_mean", "final_cooperation_sd", "final_kind"])
        self.assertRegex(",".join(rows[1][-3:]), r"\A0\.[0-9]+,0\.[0-9]+,[A-Za-z]")
        self.assertEqual(rows[2][-3:], ["", "", ""])
        self.assertEqual(self.sweep("sweep", "--resume").stdout.decode().splitlines()[1], "prisoner-sweep: 0 of 4 runs to do")

    def test_a_sweep_conf_with_crlf_line_ends(self):
        self.assertEqual(self.sweep("sweep", "--seeds=1,2", *SMALL, "--opponents=TF2T").returncode, 0)
        with open(self.path("sweep", "summary.csv")) as summary:
            expected = summary.read()
        with open(self.path("sweep", "sweep.conf")) as conf:
            text = conf.read()
        with open(self.path("sweep", "sweep.conf"), "w") as conf:
            conf.write(text.replace("\n", "\r\n"))
        self.assertEqual(self.sweep("--summary", "sweep").returncode, 0)
        with open(self.path("sweep", "summary.csv")) as summary:
            self.assertEqual(summary.read(), expected)
        done = self.sweep("sweep", "--resume")
        self.assertEqual((done.returncode, done.stdout.decode().splitlines()[1]), (0, "prisoner-sweep: 0 of 2 runs to do"))

    def test_a_grid_too_large_is_refused_after_its_count(self):
        done = self.sweep("sweep", "--seeds=1-1000000", "--tasks", "f")
        self.assertEqual(done.stdout.decode(), "prisoner-sweep: 1000000 runs: 1 settings x 1000000 seeds\n")
        self.refused(done, "1000000 runs are more than 10000: give --yes to run them all")
        self.assertFalse(os.path.exists(self.path("f")) or os.path.exists(self.path("sweep")))
        done = self.sweep("sweep", "--seeds=1-1000000,2000000-2000001", "--yes")
        self.refused(done, "--seeds: more than 1000000 seeds")
        done = self.sweep("sweep", "--seeds=1-600000", "--pCross=0.5,0.6", "--yes")
        self.refused(done, "1200000 runs are more than this tool makes (1000000 at most)")

    @cases({
        "line_break_in_directory": (["new\n", *SMALL], "the sweep directory's name 'new\\n' holds a line break or "
                                    "another control character; choose a plain name", "new\n"),
        "empty_ssh_login_file": (["new", *SMALL, "--sshloginfile", "empty"], "the ssh login file 'empty' lists no machine",
                                 "new"),
    })
    def test_bad_input_messages(self, args, message, directory):
        open(self.path("empty"), "w").close()
        self.refused(self.sweep(*args), message)
        self.assertFalse(os.path.exists(self.path(directory)))


class DamagedRuns(SweepCase):
    """Each case damages one file of a finished sweep of two runs: a copy of one sweep made
    once for them all."""

    @classmethod
    def setUpClass(cls):
        cls.finished = class_scratch_directory(cls)
        done = subprocess.run([SWEEP, "sweep", "--seeds=1,2", *SMALL], cwd=cls.finished, capture_output=True,
                              stdin=subprocess.DEVNULL, timeout=DEADLINE,
                              env=dict(os.environ, PRISONER=FAKE, FAKE_STARTS=os.path.join(cls.finished, "starts"),
                                       HOME=cls.finished))
        assert done.returncode == 0, done.stderr

    @cases({
        "cut_log": ("prisoner.log", b"1 250 240 3\n2 25", "prisoner.log ends in the middle of a line"),
        "short_log": ("prisoner.log", b"1 250 240 3\n", "prisoner.log holds 1 of 5 generations"),
        "empty_output": ("stdout.txt", b"", "stdout.txt holds no final population"),
        "empty_status": ("prisoner.status", b"", "prisoner.status is empty"),
        "damaged_line": ("prisoner.log", b"1 250 240 3\n2 250 240 3\n3 250 240 3\n4 250 240 3\n5 abc def ghi\n",
                         'prisoner.log line 5 is not "generation best mean stdev"'),
        "word_as_generation": ("prisoner.log", b"1 250 240 3\nx 250 240 3\n3 250 240 3\n4 250 240 3\n5 1 1 1\n",
                               'prisoner.log line 2 is not "generation best mean stdev"'),
        "no_genome_after_final": ("stdout.txt", b"FINAL Population\n10\n", "stdout.txt holds no final population"),
        "census_without_header": ("census.csv", b"0,0.5,0.25,10,0.5,1\n", "census.csv has no census header"),
        "cut_census": ("census.csv", CENSUS_HEAD + b"0,0.5,0.2", "census.csv ends in the middle of a line"),
        "short_census": ("census.csv", CENSUS_HEAD + b"0,0.5,0.25,10,0.5,10\n", "census.csv holds 1 of 6 rows (generations 0 to 5)"),
        "damaged_census_row": ("census.csv", CENSUS_HEAD + b"".join(b"%d,0.5,0.25,10,0.5,10\n" % g for g in (0, 1, 2, 3, 5, 5)),
                               "census.csv line 6 is not generation 4's census row"),
        "census_share_not_a_number": ("census.csv", CENSUS_HEAD + b"".join(b"%d,nan,0.25,10,0.5,10\n" % g for g in range(6)),
                                      "census.csv line 2 is not generation 0's census row"),
        "census_count_not_whole": ("census.csv", CENSUS_HEAD + b"".join(b"%d,0.5,0.25,10,0.5,x\n" % g for g in range(6)),
                                   "census.csv line 2 is not generation 0's census row"),
    })
    def test_a_damaged_run_is_named_and_made_again_by_resume(self, name, content, reason):
        shutil.copytree(os.path.join(self.finished, "sweep"), self.path("sweep"))
        if content is None:
            os.unlink(self.path("sweep", "runs", SETTING, "seed-1", name))
        else:
            with open(self.path("sweep", "runs", SETTING, "seed-1", name), "wb") as damaged:
                damaged.write(content)
        done = self.sweep("--summary", "sweep")
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr.decode(), "prisoner-sweep: runs/%s/seed-1 is damaged: %s\nprisoner-sweep: to make "
                         "the damaged runs again: prisoner-sweep %s --resume\n" % (SETTING, reason, self.path("sweep")))
        with open(self.path("sweep", "summary.csv")) as summary:
            self.assertEqual(summary.read().splitlines()[1].split(",")[6], "1")
        done = self.sweep("sweep", "--resume")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.run_starts(), [1])
        self.assertEqual(self.sweep("--summary", "sweep").returncode, 0)


if __name__ == "__main__":
    unittest.main()
