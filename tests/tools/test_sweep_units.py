"""prisoner-sweep's pure functions: the grid and its settings, values as the program reads
them, the CSV files, the summary statistics, the chunks, the task lines."""
import csv
import io
import os
import shlex
import sys
import unittest

sys.path.insert(0, os.environ.get("PRISONER_TOOLS") or os.path.join(os.path.dirname(__file__), "..", "..", "scripts"))
from prisoner_tools import command, grid, program, runner, summary  # noqa: E402
from tools_support import TestCase, cases, scratch_directory  # noqa: E402

DEFAULTS = {"popSize": "50", "pCross": "0.6", "pMut": "0.4", "pMutPerBit": "0.01", "maxGen": "500"}
KEYS = ["help", "stopOnUnknownParam", "seed", "popSize", "pCross", "pMut", "pMutPerBit", "LogFile",
        "status", "census", "batch", "opponents", "explain", "maxGen", "noise"]


def build(args, keys=KEYS):
    request = command.parse_command_line(["DIR"] + args)
    return command.build_grid(request.given, request.opponents, keys, DEFAULTS)


class CommandLine(TestCase):
    @cases({
        "seeds_list_and_range": (["--seeds=1-3,7"], [1, 2, 3, 7]),
        "seeds_default": ([], [1]),
        "seeds_leading_zeros": (["--seeds=007"], [7]),
        "seeds_highest": (["--seeds=4294967295"], [4294967295]),
    })
    def test_seeds(self, args, seeds):
        self.assertEqual(build(args).seeds, seeds)

    @cases({
        "negative_seed": (["--seeds=-5"], "--seeds: '-5' is not a whole number from 0 to 4294967295 or a range A-B"),
        "backwards_range": (["--seeds=3-1"], "--seeds: the range '3-1' runs backwards"),
        "seed_too_big": (["--seeds=4294967296"], "--seeds: '4294967296' is not a whole number from 0 to 4294967295"),
        "seed_twice": (["--seeds=1-3,2"], "--seeds: seed 2 is listed twice"),
        "huge_range": (["--seeds=1-1000001"], "--seeds: the range '1-1000001' holds more than a million seeds"),
        "blank": (["--pCross=0.6, 0.9"], "--pCross: a value holds a blank: '0.6, 0.9'"),
        "carriage_return": (["--pCross=0.6\r"], "--pCross: a value holds a blank: '0.6\\r'"),
        "empty_value": (["--pMut=0.1,"], "--pMut: an empty value in '0.1,'"),
        "value_twice": (["--pMut=0.1,0.1"], "--pMut: '0.1' is listed twice"),
        "backquote": (["--opponents=Spite`touch${IFS}p7`"],
                      "--opponents: 'Spite`touch${IFS}p7`' holds '`', which no value of prisoner holds "
                      "(letters, digits and _ . + - ( ) : / % = only)"),
        "dollar": (["--noise=$(id)"], "--noise: '$(id)' holds '$', which no value of prisoner holds "
                   "(letters, digits and _ . + - ( ) : / % = only)"),
        "maxGen_word": (["--maxGen=ten"], "--maxGen: 'ten' is not a whole number from 0 to 4294967295"),
        "same_set": (["--opponents=TF2T,Spite", "--opponents=Spite,TF2T"],
                     "--opponents=Spite,TF2T is given twice (in any order, it is the same set)"),
        "reserved_seed": (["--seed=3"], "--seed cannot be a grid key: the seeds are --seeds"),
        "reserved_log": (["--LogFile=a.log"], "--LogFile cannot be a grid key: each run writes prisoner.log in its own directory"),
        "reserved_status": (["--status=x"], "--status cannot be a grid key: each run writes prisoner.status in its own directory"),
        "reserved_census": (["--census=c.csv"], "--census cannot be a grid key: each run writes census.csv in its own directory"),
        "reserved_census_by_sort": (["--censusBySort=s.csv"], "--censusBySort cannot be a grid key: a file named for "
                                    "every run would be written by all of them; give it to a single run"),
        "reserved_batch": (["--batch=1"], "--batch cannot be a grid key: every run is a batch run"),
        "key_twice": (["--pCross=0.6", "--pCross=0.9"], "--pCross is given twice: give all its values in one list"),
        "bad_jobs": (["-j", "0"], "-j needs a whole number above 0, not '0'"),
        "tasks_with_jobs": (["--tasks", "f", "-j", "2"], "--tasks runs nothing: it takes no -j or --sshloginfile"),
        "summary_with_grid": (["--summary", "--pCross=0.6"], "--summary takes the sweep directory only"),
        "line_break_in_directory": (None, "the sweep directory's name 'new\\n' holds a line break or another "
                                    "control character; choose a plain name"),
    })
    def test_refused(self, args, message):
        with self.assertRaises(grid.GridError) as refused:
            if args is None:
                command.parse_command_line(["new\n"])
            else:
                build(args)
        self.assertEqual(str(refused.exception), message)

    def test_unknown_key_lists_keys_and_suggests(self):
        with self.assertRaises(grid.UnknownKey) as refused:
            build(["--popsize=10"])
        self.assertEqual(command.unknown_option_message(refused.exception.word, KEYS),
                         "unknown grid key or option: --popsize (grid keys: --seeds --popSize --pCross --pMut "
                         "--pMutPerBit --maxGen --opponents --noise; options: -j --sshloginfile --resume "
                         "--summary --tasks)\n  did you mean --popSize?")

    def test_options_and_directory(self):
        request = command.parse_command_line(["d", "-j2", "--sshloginfile=m", "--resume", "--yes"])
        self.assertEqual((request.directory, request.jobs, request.sshloginfile, request.resume, request.yes),
                         ("d", "2", "m", True, True))
        self.assertIsNone(command.parse_command_line(["--help"]))


class Settings(TestCase):
    def test_names_options_columns_in_grid_order(self):
        settings = build(["--pCross=0.6,0.9", "--noise=0,0.05", "--opponents=TF2T,Spite",
                          "--opponents=TFT_(CopyPartner)"]).settings()
        self.assertEqual([s.name for s in settings[:3]], [
            "popSize-50_pCross-0.6_pMut-0.4_pMutPerBit-0.01_maxGen-500_opp-TF2T+Spite_noise-0",
            "popSize-50_pCross-0.6_pMut-0.4_pMutPerBit-0.01_maxGen-500_opp-TF2T+Spite_noise-0.05",
            "popSize-50_pCross-0.6_pMut-0.4_pMutPerBit-0.01_maxGen-500_opp-TFT_CopyPartner_noise-0"])
        self.assertEqual(len(settings), 8)
        self.assertEqual(settings[1].options(), ["--popSize=50", "--pCross=0.6", "--pMut=0.4", "--pMutPerBit=0.01",
                                                 "--opponents=TF2T,Spite", "--maxGen=500", "--noise=0.05"])
        self.assertEqual(settings[1].columns(), ["50", "0.6", "0.4", "0.01", "500", "TF2T,Spite", "0.05"])

    @cases({
        "no_islands_key": ([], [True]),
        "one_island_or_several": (["--islands=1,2,03"], [True, False, False]),
    })
    def test_runs_of_islands_keep_no_census(self, args, kept):
        settings = build(args, KEYS + ["islands"]).settings()
        self.assertEqual([s.keeps_census() for s in settings], kept)

    @cases({
        "plain": (["0.6", "0.9"], ["0.6", "0.9"]),
        "alike_once_cleaned": (["a/b", "ab"], ["v1", "v2"]),
        "too_long": (["x" * 41], ["v1"]),
    })
    def test_value_names(self, values, names):
        self.assertEqual(grid.value_names(values), names)

    @cases({
        "default_set": ([None], ["all"]),
        "no_opponent": ([[]], ["none"]),
        "joined": ([["TF2T", "Spite"], ["CCD"]], ["TF2T+Spite", "CCD"]),
        "alike_once_cleaned": ([["A(B)"], ["AB"]], ["set1", "set2"]),
    })
    def test_opponent_names(self, sets, names):
        self.assertEqual(grid.opponent_names(sets), names)

    def test_too_long_names_are_numbered(self):
        settings = build(["--opponents=" + ",".join("N%d" % i for i in range(30)), "--noise=" + "1" * 40]).settings()
        self.assertEqual(settings[0].name, "setting-1")

    def test_conf_round_trip_with_crlf(self):
        the_grid = build(["--seeds=1-4,9", "--pCross=0.6,0.9", "--noise=0.1", "--opponents=TF2T,Spite"])
        text = the_grid.conf_text()
        self.assertEqual(text, "seeds=1-4,9\npopSize=50\npCross=0.6,0.9\npMut=0.4\npMutPerBit=0.01\nmaxGen=500\n"
                               "noise=0.1\nopponents=TF2T,Spite\n")
        given, opponents = command.parse_conf(text.replace("\n", "\r\n"))
        self.assertEqual(command.build_grid(given, opponents), the_grid)

    def test_values_that_hold_commas_are_given_one_by_one(self):
        the_grid = build(["--payoffs=5,3,1,0", "--payoffs=4,3,1,0.5"], KEYS + ["payoffs"])
        self.assertEqual(the_grid.values["payoffs"], ["5,3,1,0", "4,3,1,0.5"])
        self.assertEqual([s.options()[-1] for s in the_grid.settings()], ["--payoffs=5,3,1,0", "--payoffs=4,3,1,0.5"])
        text = the_grid.conf_text()
        self.assertIn("\npayoffs=5,3,1,0\npayoffs=4,3,1,0.5\n", text)
        given, opponents = command.parse_conf(text)
        self.assertEqual(command.build_grid(given, opponents), the_grid)
        with self.assertRaises(grid.GridError) as refused:
            build(["--payoffs=5,3,1,0", "--payoffs=5,3,1,0"], KEYS + ["payoffs"])
        self.assertEqual(str(refused.exception), "--payoffs: '5,3,1,0' is listed twice")
        self.assertEqual(build(["--payoffs=5,3,0,0"], KEYS + ["payoffs"]).values["payoffs"], ["5,3,0,0"])

    @cases({
        "numbers": ("5,3,1,0.0", (5.0, 3.0, 1.0, 0.0)),
        "one_number": ("1e-2", (0.01,)),
        "names": ("TF2T,Spite", "TF2T,Spite"),
        "a_name_among_numbers": ("5,x", "5,x"),
    })
    def test_values_as_numbers(self, text, meaning):
        self.assertEqual(grid.as_numbers(text), meaning)

    def test_counts_before_any_setting_is_made(self):
        the_grid = build(["--seeds=1-1000000", "--pCross=0.1,0.2"])
        self.assertEqual((the_grid.setting_count(), the_grid.run_count()), (2, 2000000))

    def test_game_seed_formula(self):
        self.assertEqual([grid.game_seed(s) for s in (0, 1, 2)], [2462723854, 920564995, 3024231355])
        seen = {grid.game_seed(s) for s in range(200000)}
        self.assertEqual(len(seen), 200000)
        self.assertEqual(grid.game_seed(0x9E3779B9), 0)


class ValuesAsTheProgramReadsThem(TestCase):
    STATUS = "--popSize=10       # -P : Population size\n# --pMut=0.4    # -M : default\n--pCross=0.6\n"

    def test_status_file_values(self):
        self.assertEqual(program.parse_status(self.STATUS), {"popSize": "10", "pMut": "0.4", "pCross": "0.6"})

    @cases({
        "leading_dot": ("pCross", ["0.6", ".6"], ["0.6", "0.6"], "--pCross: '0.6' and '.6' are the same value to prisoner (0.6): give it once"),
        "trailing_zero": ("pCross", ["0.6", "0.60"], ["0.6", "0.6"], "--pCross: '0.6' and '0.60' are the same value to prisoner (0.6): give it once"),
        "leading_zero": ("popSize", ["10", "010"], ["10", "10"], "--popSize: '10' and '010' are the same value to prisoner (10): give it once"),
        "distinct": ("pCross", ["0.6", "0.7"], ["0.6", "0.7"], None),
    })
    def test_same_values_refused(self, key, texts, read, message):
        settings = build(["--%s=%s" % (key, ",".join(texts))]).settings()
        reads = [{key: value} for value in read]
        if message is None:
            grid.refuse_same_values(settings, reads)
            return
        with self.assertRaises(grid.GridError) as refused:
            grid.refuse_same_values(settings, reads)
        self.assertEqual(str(refused.exception), message)


class Statistics(TestCase):
    GENOME = "01" * 35

    def run_of(self, seed, bests, fitness, so_far=None, cooperation=(), final_kinds=None):
        rows = [(str(g), b, "200", "10") for g, b in enumerate(bests, 1)]
        census = [(str(g), c, c / 2) for g, c in enumerate(cooperation)]
        return summary.Run(seed, rows, bests[-1] if bests else fitness, fitness, self.GENOME[seed:] + self.GENOME[:seed],
                           so_far, census, final_kinds)

    def test_mean_sd(self):
        self.assertEqual(summary.mean_sd([1.0]), (1.0, 0.0))
        mean, sd = summary.mean_sd([2.0, 4.0, 6.0])
        self.assertEqual((mean, sd), (4.0, 2.0))

    def test_setting_row_without_best_so_far(self):
        runs = [self.run_of(1, ["250", "260.5"], "260.5"), self.run_of(2, ["270", "255"], "261")]
        self.assertEqual(summary.setting_row(runs),
                         ["2", "257.75", "3.88909", "255", "260.5", runs[1].genome, "", "", "", "", "", "", "", ""])

    def test_setting_row_with_best_so_far(self):
        runs = [self.run_of(1, ["250"], "250", (7, "280.5", "1" * 70)),
                self.run_of(2, ["251"], "251", (3, "290", "0" * 70)), self.run_of(3, ["252"], "252")]
        self.assertEqual(summary.setting_row(runs)[6:11], ["285.25", "6.71751", "290", "3", "0" * 70])

    def test_no_runs(self):
        self.assertEqual(summary.setting_row([]), ["0"] + [""] * 13)

    @cases({
        "most_summed_over_seeds": ([{"TF2T": 6, "Spite": 4}, {"TF2T": 1, "Spite": 9}], "Spite"),
        "first_of_equals_in_column_order": ([{"TF2T": 5, "Spite": 5}, {"TF2T": 2, "Spite": 2}], "TF2T"),
        "one_seed": ([{"TF2T": 0, "Spite": 10}], "Spite"),
    })
    def test_final_cooperation_and_most_common_kind(self, kinds, kind):
        runs = [self.run_of(s, ["250"], "250", cooperation=(0.5, 0.2 + 0.4 * s), final_kinds=k)
                for s, k in enumerate(kinds)]
        sd = "0.282843" if len(runs) == 2 else "0"
        mean = "0.4" if len(runs) == 2 else "0.2"
        self.assertEqual(summary.setting_row(runs)[-3:], [mean, sd, kind])

    def test_runs_without_a_census_leave_its_columns_out(self):
        runs = [self.run_of(1, ["250"], "250", cooperation=(0.5, 0.75), final_kinds={"Spite": 10}),
                self.run_of(2, ["251"], "251")]
        self.assertEqual(summary.setting_row(runs)[-3:], ["0.75", "0", "Spite"])
        self.assertEqual(summary.setting_row(runs[1:])[-3:], ["", "", ""])

    def test_cooperation_curve_over_the_runs_that_have_each_generation(self):
        runs = [self.run_of(1, [], "1", cooperation=(0.25, 0.5, 0.75)), self.run_of(2, [], "1", cooperation=(0.75, 0.5))]
        self.assertEqual(summary.cooperation_curve(runs), [("0", 0.5, 0.3535533905932738, 0.25),
                                                           ("1", 0.5, 0.0, 0.25), ("2", 0.75, 0.0, 0.375)])

    def test_curve_over_the_runs_that_have_each_generation(self):
        runs = [self.run_of(1, ["10", "30", "20"], "20"), self.run_of(2, ["20", "10"], "10")]
        self.assertEqual(summary.curve(runs), [("1", 15.0, 7.0710678118654755, 15.0),
                                               ("2", 20.0, 14.142135623730951, 25.0), ("3", 20.0, 0.0, 30.0)])

    def test_output_read_with_and_without_best_so_far(self):
        final = "FINAL Population\n2\n260.5  70 %s\n250  70 %s\n" % ("1" * 70, "0" * 70)
        table = "\n     CCC  CCD\nCCC  0    0\n"
        self.assertEqual(summary.read_output(final + table), (("260.5", "1" * 70), None))
        best = "\nBest so far: first seen in generation 42\n281.25  70 %s\n" % ("01" * 35)
        self.assertEqual(summary.read_output(final + table + best),
                         (("260.5", "1" * 70), (42, "281.25", "01" * 35)))


class CsvWriting(TestCase):
    def test_fields_with_commas_or_quotes_are_quoted(self):
        out = io.StringIO()
        csv.writer(out, lineterminator="\n").writerow(["10", "TF2T,Spite", 'a"b', "TFT_(CopyPartner)"])
        self.assertEqual(out.getvalue(), '10,"TF2T,Spite","a""b",TFT_(CopyPartner)\n')

    def test_replace_writes_whole_file_or_nothing(self):
        directory = scratch_directory(self)
        summary._replace(directory, "x.csv", lambda out: out.write("a,b\n"))
        with self.assertRaises(ZeroDivisionError):
            summary._replace(directory, "x.csv", lambda out: (out.write("half"), 1 / 0))
        with open(os.path.join(directory, "x.csv")) as kept:
            self.assertEqual(kept.read(), "a,b\n")
        self.assertEqual(os.listdir(directory), ["x.csv"])


class Chunks(TestCase):
    def runs(self, count, generations=100):
        return [{"setting": "s", "seed": i, "options": ["--popSize=10"], "after": [], "generations": generations}
                for i in range(count)]

    @cases({
        "one_slot": (40, 1, [40]),
        "two_slots": (40, 2, [10, 8, 6, 4, 3, 3, 3, 3]),
        "fewer_runs_than_slots": (3, 4, [1, 1, 1]),
        "many_runs": (400, 2, [100, 75, 57, 42, 32, 25, 25, 25, 19]),
    })
    def test_sizes_shrink_and_every_run_once(self, count, slots, sizes):
        chunks = runner.plan_chunks(self.runs(count), slots)
        self.assertEqual([len(chunk) for chunk in chunks], sizes)
        self.assertEqual(sorted(run["seed"] for chunk in chunks for run in chunk), list(range(count)))

    def test_costliest_first(self):
        runs = self.runs(2, 10) + self.runs(1, 1000)
        self.assertEqual(runner.plan_chunks(runs, 1)[0][0]["generations"], 1000)

    @cases({
        "local_cores": (None, None, os.cpu_count()),
        "jobs": ("3", None, 3),
        "machines": (None, ["4/a@x", ":", "b@y"], 4 + os.cpu_count() + 2),
    })
    def test_slots(self, jobs, logins, expected):
        self.assertEqual(runner.slots(jobs, logins), expected)

    def test_a_run_with_a_census_writes_it_last(self):
        run = {"setting": "S", "seed": 7, "options": [], "after": ["--gameSeed=5"], "generations": 3, "census": True}
        self.assertIn(" --status=prisoner.status --gameSeed=5 --census=census.csv > stdout.txt", runner.task_line(run))

    def test_task_line_quotes_words(self):
        run = {"setting": "S", "seed": 7, "options": ["--opponents=TFT_(CopyPartner),Spite"],
               "after": ["--gameSeed=5"], "generations": 3}
        line = runner.task_line(run)
        self.assertEqual(line, "rm -rf partial/S/seed-7 && mkdir -p partial/S/seed-7 runs/S && cd partial/S/seed-7 && "
                               "\"${PRISONER:-prisoner}\" --batch --seed=7 '--opponents=TFT_(CopyPartner),Spite' "
                               "--LogFile=prisoner.log --status=prisoner.status --gameSeed=5 > stdout.txt 2> stderr.txt "
                               "&& mv -T ../seed-7 ../../../runs/S/seed-7\n")
        self.assertIn("'--opponents=TFT_(CopyPartner),Spite'", shlex.split(line, posix=False))


if __name__ == "__main__":
    unittest.main()
