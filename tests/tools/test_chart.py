"""prisoner-chart: names and titles are data (never evaluated, nothing written under a name not
given), an output never overwrites the input, a write that cannot happen says why, logs,
run histories (with marks) and census files drawn, long inputs reduced."""
import html
import io
import os
import re
import subprocess
import sys
import unittest

TOOLS = os.environ.get("PRISONER_TOOLS") or os.path.join(os.path.dirname(__file__), "..", "..", "scripts")
sys.path.insert(0, TOOLS)
from prisoner_tools import census_chart, chart, chart_input, gnuplot  # noqa: E402
from tools_support import TestCase, cases, scratch_directory, y_ticks  # noqa: E402

CHART = os.environ.get("PRISONER_CHART") or os.path.join(TOOLS, "prisoner-chart")
LOG = "".join("%d %g %g 3.5\n" % (g, 250 + g % 7, 230 + g % 5) for g in range(1, 41))
MARKERS = [b"p1", b"p2", b"p3", b"p4", b"p5", b"p6"]


def svg_texts(path):
    with open(path, encoding="utf-8") as svg:
        return [html.unescape(text) for text in re.findall(r"<text[^>]*>(.*?)</text>", svg.read(), re.S)]


class Names(TestCase):
    def draw(self, directory, log_name, *args, env=None):
        with open(os.path.join(directory, log_name), "w") as log:
            log.write(LOG)
        return subprocess.run([CHART, log_name, *args], cwd=directory, capture_output=True, env=env)

    @cases({
        "backquotes_in_title": (b"seed7.log", b"t1", b"x `touch p1` y", "x `touch p1` y"),
        "line_break_in_title": (b"seed7.log", b"t7", b"x\n!touch p3 #", "x !touch p3 #"),
        "backquotes_in_log_name": (b"a`touch p2`.log", None, None, "prisoner: a`touch p2`.log"),
        "command_substitution": (b"$(touch p4).log", b"$(touch p5)", b"$(touch p6) `id`", "$(touch p6) `id`"),
        "quotes": (b"it's \"q\".log", b"o'ut\"", b"it's \"quoted\" \\n", "it's \"quoted\" \\n"),
        "semicolon_and_hash": (b"s;h#.log", b"b;system('touch p1') #", b"; system('touch p2') # c",
                               "; system('touch p2') # c"),
        "gnuplot_macro": (b"m.log", b"@out", b"@title ${x} %s", "@title ${x} %s"),
        "not_utf8": (b"r\xff.log", b"o\xfe", b"caf\xe9 \xff", "caf\ufffd \ufffd"),
        "line_break_in_output_name": (b"n.log", b"o\n!touch p3", b"n", "n"),
    })
    def test_hostile_names_are_data(self, log_name, base, title, shown_title):
        directory = scratch_directory(self)
        args = [a for a in (base, title) if a is not None]
        done = self.draw(directory.encode(), log_name, *args)
        self.assertEqual(done.returncode, 0, done.stderr)
        expected_base = base if base is not None else log_name[:log_name.rindex(b".")]
        outputs = {expected_base + b".png", expected_base + b".svg"}
        self.assertEqual(set(os.listdir(directory.encode())), {log_name} | outputs)
        for marker in MARKERS:
            self.assertFalse(os.path.exists(os.path.join(directory.encode(), marker)))
        self.assertIn(shown_title, svg_texts(os.path.join(directory.encode(), expected_base + b".svg")))

    @cases({
        "png_input": ("run.png", [], "the output run.png would overwrite the input; give another BASE"),
        "svg_input": ("run.svg", [], "the output run.svg would overwrite the input; give another BASE"),
        "base_names_input": ("chart.png", ["chart"], "the output chart.png would overwrite the input; give another BASE"),
        "through_a_path": ("in.svg", ["./sub/../in"], "the output ./sub/../in.svg would overwrite the input; give another BASE"),
    })
    def test_an_output_never_overwrites_the_input(self, log_name, args, message):
        directory = scratch_directory(self)
        os.mkdir(os.path.join(directory, "sub"))
        done = self.draw(directory, log_name, *args)
        self.assertEqual((done.returncode, done.stderr.decode()), (2, "prisoner-chart: %s\n" % message))
        with open(os.path.join(directory, log_name)) as kept:
            self.assertEqual(kept.read(), LOG)
        self.assertEqual(sorted(os.listdir(directory)), sorted([log_name, "sub"]))

    @cases({
        "missing_directory": ("nodir/chart", "cannot write nodir/chart.png: the directory nodir does not exist"),
        "file_as_directory": ("seed7.log/chart", "cannot write seed7.log/chart.png: seed7.log is not a directory"),
    })
    def test_an_output_that_cannot_be_written_says_why(self, base, message):
        directory = scratch_directory(self)
        done = self.draw(directory, "seed7.log", base)
        self.assertEqual((done.returncode, done.stderr.decode()), (1, "prisoner-chart: %s\n" % message))
        self.assertEqual(os.listdir(directory), ["seed7.log"])

    @unittest.skipIf(os.geteuid() == 0, "root writes in a directory without write permission")
    def test_a_directory_without_write_permission(self):
        directory = scratch_directory(self)
        locked = os.path.join(directory, "locked")
        os.mkdir(locked, 0o555)
        self.addCleanup(os.chmod, locked, 0o755)
        done = self.draw(directory, "seed7.log", "locked/chart")
        self.assertEqual(done.stderr.decode(), "prisoner-chart: cannot write locked/chart.png: the directory "
                                               "locked cannot be written (permission denied)\n")

    @cases({
        "no_gnuplot": ({"PRISONER_GNUPLOT": "/nonexistent/gnuplot"}, "seed7.log", 3,
                       "gnuplot is not installed (Debian package gnuplot-nox)"),
        "gnuplot_fails": ({"PRISONER_GNUPLOT": "false"}, "seed7.log", 1, "gnuplot failed: exit status 1"),
    })
    def test_gnuplot_missing_or_failing(self, env, log_name, status, message):
        directory = scratch_directory(self)
        done = self.draw(directory, log_name, env=dict(os.environ, **env))
        self.assertEqual((done.returncode, done.stderr.decode()), (status, "prisoner-chart: %s\n" % message))
        self.assertEqual(os.listdir(directory), [log_name])

    @cases({
        "missing": ("none.log", "cannot read none.log: No such file or directory"),
        "directory": (".", "cannot read .: it is a directory"),
    })
    def test_unreadable_input(self, name, message):
        directory = scratch_directory(self)
        done = subprocess.run([CHART, name, "out"], cwd=directory, capture_output=True)
        self.assertEqual((done.returncode, done.stderr.decode()), (1, "prisoner-chart: %s\n" % message))


def lines(*texts):
    """The texts as a file gives its lines: each with its line end."""
    return [text + "\n" for text in texts]


class Reading(TestCase):
    @cases({
        "cut_after_its_numbers": ("1 250 240 3\n\n2 251 241.5 3\n30 252.364 24", 2),
        "cut_within_a_number": ("1 250 240 3\n\n2 251 241.5 3\n3 25", 2),
        "whole": ("1 250 240 3\n\n2 251 241.5 3\n", 2),
        "crlf": ("1 250 240 3\r\n2 251 241.5 3\r\n", 2),
        "history_cut": ("# prisoner run history\n1 1 250 250 240 240\n2 2 251 251 241.5 241.5\n3 3 1 1 1 1", 2),
    })
    def test_a_last_line_without_its_line_end_is_left_out(self, text, rows):
        series = chart_input.read_series(io.StringIO(text, newline=""), "r.log")
        self.assertEqual([row[0] for row in series.rows], list(range(1, rows + 1)))
        self.assertEqual(series.rows[1], (2, 2, 251, 251, 241.5, 241.5))

    @cases({
        "log_line": (lines("1 250 240 3", "x y z", "2 1 1 1"), 'r: line 2 is not "GENERATION BEST MEAN STDEV": x y z'),
        "whole_last_line": (lines("1 250 240 3", "3 25"), 'r: line 2 is not "GENERATION BEST MEAN STDEV": 3 25'),
        "history_line": (lines("# prisoner run history", "1 5 1 2 3", "6 9 1 2 3 4"),
                         'r: line 2 is not "FIRST_GEN LAST_GEN BEST_LOW BEST_HIGH MEAN_LOW MEAN_HIGH": 1 5 1 2 3'),
        "mark_without_generation": (lines("# prisoner run history", "# mark x text", "1 1 1 1 1 1"),
                                    "r: line 2: a mark needs a generation: # mark x text"),
        "reversed_stretch": (lines("# prisoner run history", "9 5 1 2 3 4", "10 11 1 1 1 1"),
                             'r: line 2 is not "FIRST_GEN LAST_GEN BEST_LOW BEST_HIGH MEAN_LOW MEAN_HIGH": 9 5 1 2 3 4'),
    })
    def test_bad_lines_named(self, lines, message):
        with self.assertRaises(chart_input.ChartError) as refused:
            chart_input.read_series(lines, "r")
        self.assertEqual(str(refused.exception), message)

    def test_a_history_with_marks(self):
        series = chart_input.read_series(lines("# prisoner run history", "1 50 250 260 230 240", "# mark 51 rates 0.70/0.20",
                                         "51 100 255 262 231 241", "# other comment"), "h")
        self.assertEqual(series.rows, [(1, 50, 250, 260, 230, 240), (51, 100, 255, 262, 231, 241)])
        self.assertEqual(series.marks, [(51, "rates 0.70/0.20")])

    def test_reduction_keeps_lowest_and_highest_per_column(self):
        rows = [(g, g, 100 + g % 10, 100 + g % 10, g % 3, g % 3) for g in range(1, 2001)]
        reduced = chart_input.reduce_rows(rows, 100)
        self.assertEqual(len(reduced), 100)
        self.assertEqual(reduced[0], (1, 20, 100, 109, 0, 2))
        self.assertEqual(reduced[-1][1], 2000)

    def test_a_long_input_is_folded_as_it_is_read(self):
        stretches = chart_input.Stretches(most=8)
        for g in range(1, 101):
            stretches.add((g, g, g, g, -g, -g))
        rows = stretches.rows()
        self.assertEqual((stretches.width, len(rows)), (16, 7))
        self.assertEqual(rows[0], (1, 16, 1, 16, -16, -1))
        self.assertEqual(rows[-1], (97, 100, 97, 100, -100, -97))
        self.assertEqual(chart_input.reduce_rows(rows, 3, stretches.width, stretches.origin),
                         [(1, 48, 1, 48, -48, -1), (49, 96, 49, 96, -96, -49), (97, 100, 97, 100, -100, -97)])

    @cases({
        "extension": ("seed7.log", "seed7"),
        "leading_dot": (".hidden", ".hidden"),
        "dot_in_directory": ("a.b/c", "a.b/c"),
        "only_directory": ("dir/", "dir/prisoner-chart"),
        "two_extensions": ("run.tar.log", "run.tar"),
    })
    def test_default_base(self, name, base):
        self.assertEqual(chart.default_base(name), base)


class InputLimits(TestCase):
    @cases({
        "device": ("/dev/zero", "cannot read /dev/zero: not a regular file or pipe"),
        "nul_byte": ("nul.log", "cannot read nul.log: not a text file: it holds a NUL byte"),
        "long_line": ("long.log", "cannot read long.log: a line longer than 65536 bytes"),
    })
    def test_refused_with_the_reason(self, name, message):
        directory = scratch_directory(self)
        with open(os.path.join(directory, "nul.log"), "wb") as log:
            log.write(b"1 250 240 3\n2 251\0 241 3\n")
        with open(os.path.join(directory, "long.log"), "wb") as log:
            log.write(b"1 250 240 3\n" + b"7" * 70000 + b"\n")
        done = subprocess.run([CHART, name, "out"], cwd=directory, capture_output=True, timeout=60)
        self.assertEqual((done.returncode, done.stderr.decode()), (1, "prisoner-chart: %s\n" % message))
        self.assertEqual(sorted(os.listdir(directory)), ["long.log", "nul.log"])

    def test_input_past_the_size_limit(self):
        source = io.BytesIO(b"1 250 240 3\n" * 10)
        with self.assertRaises(chart_input.ChartError) as refused:
            list(chart_input.input_lines(source, "big.log", size_limit=100))
        self.assertEqual(str(refused.exception), "cannot read big.log: larger than 100 bytes")

    def test_a_pipe_is_read(self):
        directory = scratch_directory(self)
        done = subprocess.run([CHART, "/dev/stdin", "piped"], cwd=directory, input=LOG.encode(), capture_output=True,
                              timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(sorted(os.listdir(directory)), ["piped.png", "piped.svg"])


class Drawing(TestCase):
    @cases({
        "above_500": ([(g, 2500 + g, 2300 + g) for g in range(1, 31)], 2301, 2530),
        "all_negative": ([(g, -300 + g, -320 + g) for g in range(1, 31)], -319, -270),
        "flat": ([(g, 250, 250) for g in range(1, 31)], 250, 250),
        "from_0_to_5000": ([(g, 50 * g, 0) for g in range(101)], 0, 5000),
    })
    def test_the_fitness_axis_spans_the_values_upwards(self, points, low, high):
        directory = scratch_directory(self)
        with open(os.path.join(directory, "run.log"), "w") as log:
            log.writelines("%d %g %g 1\n" % point for point in points)
        done = subprocess.run([CHART, "run.log"], cwd=directory, capture_output=True, timeout=60)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assert_axis_spans(os.path.join(directory, "run.svg"), low, high)

    def assert_axis_spans(self, svg, low, high):
        """The y axis's ticks go up with their values and lie within the values' span and margin."""
        ticks = y_ticks(svg)
        self.assertEqual([h for _, h in ticks], sorted(h for _, h in ticks))
        margin = max((high - low) * 0.1, abs(high) * 0.01, 1)
        self.assertGreater(len(ticks), 2)
        self.assertTrue(low - margin <= ticks[0][0] and ticks[-1][0] <= high + margin, (low, high, ticks))

    def test_a_run_of_1000_rounds(self):
        directory = scratch_directory(self)
        run = subprocess.run([os.environ["PRISONER_BIN"], "--batch", "--rounds=1000", "--maxGen=20", "--popSize=10",
                              "--seed=3", "--LogFile=run.log", "--status="], cwd=directory, capture_output=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(os.path.join(directory, "run.log")) as log:
            values = [float(v) for line in log for v in line.split()[1:3]]
        self.assertGreater(min(values), 500)
        done = subprocess.run([CHART, "run.log"], cwd=directory, capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assert_axis_spans(os.path.join(directory, "run.svg"), min(values), max(values))

    @cases({
        "span": ([0, 100, 50], "set yrange [-6:106]"),
        "negative": ([-350, -250], "set yrange [-356:-244]"),
        "flat": ([250], "set yrange [247.5:252.5]"),
        "flat_near_0": ([0.5, 0.5], "set yrange [-0.5:1.5]"),
    })
    def test_y_range(self, values, command):
        self.assertEqual(gnuplot.y_range(values), command)

    def test_a_value_past_what_gnuplot_draws(self):
        directory = scratch_directory(self)
        with open(os.path.join(directory, "run.log"), "w") as log:
            log.write("1 1e308 -1e308 0\n")
        done = subprocess.run([CHART, "run.log"], cwd=directory, capture_output=True, timeout=60)
        self.assertEqual((done.returncode, done.stderr.decode()),
                         (1, "prisoner-chart: cannot draw a value beyond \u00b11e300\n"))


    @cases({
        "backquote": ("a `touch p1` b",),
        "line_break_and_hash": ("x\n!touch p3 # y",),
        "quotes_and_backslash": ("it's \"q\" \\ \\n",),
        "dollar_and_at": ("$(id) @macro ${HOME}",),
        "non_ascii": ("caf\u00e9 \u2192 \u2713",),
    })
    def test_literal_reads_back_as_the_text(self, text):
        program = gnuplot.find()
        done = subprocess.run([program], input=("set print '-'\nprint %s\n" % gnuplot.literal(text)).encode(),
                              capture_output=True, cwd=scratch_directory(self))
        self.assertNotIn("`", gnuplot.literal(text))
        self.assertEqual(done.stdout.decode(), text + "\n")

    def test_a_long_title_wraps_on_up_to_three_lines(self):
        words = " ".join("word%d" % i for i in range(35))
        lines, scale = chart.wrap_title(words)
        self.assertEqual((len(lines), " ".join(lines), scale), (3, words, 1.0))
        lines, scale = chart.wrap_title(words + " " + words)
        self.assertEqual((len(lines), " ".join(lines)), (3, words + " " + words))
        self.assertLess(scale, 1.0)

    def test_a_history_draws_its_marks(self):
        directory = scratch_directory(self)
        rows = ["%d %d 250 260 230 240\n" % (i * 50 + 1, i * 50 + 50) for i in range(2048)]
        with open(os.path.join(directory, "run.history"), "w") as history:
            history.write("# prisoner run history\n" + "".join(rows[:100]) + "# mark 5001 rates 0.70/0.20\n" +
                          "".join(rows[100:]) + "# mark 60001 opponents: Spite, TF2T, a very long list of opponents\n")
        done = subprocess.run([CHART, "run.history", "run", "a title"], cwd=directory, capture_output=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        texts = svg_texts(os.path.join(directory, "run.svg"))
        self.assertIn("rates 0.70/0.20", texts)
        self.assertIn("opponents: Spite, TF2T, a very\u2026", texts)
        self.assertIn("best", texts)

    def test_a_long_log_is_reduced(self):
        directory = scratch_directory(self)
        with open(os.path.join(directory, "long.log"), "w") as log:
            log.writelines("%d %g %g 3\n" % (g, 250 + g % 17, 230 + g % 13) for g in range(1, 200001))
        done = subprocess.run([CHART, "long.log"], cwd=directory, capture_output=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertLess(os.path.getsize(os.path.join(directory, "long.svg")), 300 * 1024)
        self.assertIn("generation (each column: lowest to highest of up to 256 generations)",
                      svg_texts(os.path.join(directory, "long.svg")))


CENSUS_HEAD = "generation,cooperation,mutual,distinct,diversity,"


class Census(TestCase):
    """A census file, known by its header whatever its name: shares as lines, kinds stacked."""

    def test_a_runs_census_is_drawn(self):
        directory = scratch_directory(self)
        run = subprocess.run([os.environ["PRISONER_BIN"], "--batch", "--maxGen=20", "--popSize=10", "--seed=3",
                              "--census=run.census", "--status="], cwd=directory, capture_output=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(os.path.join(directory, "run.census")) as census:
            kinds = census.readline().rstrip("\n").split(",")[5:]
            rows = [line.rstrip("\n").split(",") for line in census]
        held = [kind for k, kind in enumerate(kinds) if any(row[5 + k] != "0" for row in rows)]
        done = subprocess.run([CHART, "run.census"], cwd=directory, capture_output=True, timeout=60)
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, b"run.png run.svg\n", b""))
        texts = svg_texts(os.path.join(directory, "run.svg"))
        for text in ["prisoner: run.census", "cooperation", "mutual cooperation", "share of rounds",
                     "genomes of each kind", "generation"] + held:
            self.assertIn(text, texts)
        self.assertLess(len(held), len(kinds))      # a kind never held gets no legend entry
        for kind in set(kinds) - set(held):
            self.assertNotIn(kind, texts)

    def test_hostile_kind_names_are_data(self):
        directory = scratch_directory(self)
        with open(os.path.join(directory, "c.csv"), "w") as census:
            census.write(CENSUS_HEAD + "`touch p1`,x'; system('touch p2') #,$(touch p3)\n"
                         "0,0.5,0.25,3,0.4,1,1,1\n1,0.6,0.3,2,0.2,2,0,1\n")
        done = subprocess.run([CHART, "c.csv"], cwd=directory, capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(sorted(os.listdir(directory)), ["c.csv", "c.png", "c.svg"])
        texts = svg_texts(os.path.join(directory, "c.svg"))
        for kind in ["`touch p1`", "x'; system('touch p2') #", "$(touch p3)"]:
            self.assertIn(kind, texts)

    @cases({
        "too_few_fields": ("0,0.5,0.25,3,0.4,1\n", 'c: line 3 is not a census row of 7 values: 0,0.5,0.25,3,0.4,1'),
        "share_above_1": ("0,1.5,0.25,3,0.4,1,2\n", 'c: line 3 is not a census row of 7 values: 0,1.5,0.25,3,0.4,1,2'),
        "share_not_a_number": ("0,nan,0.25,3,0.4,1,2\n", 'c: line 3 is not a census row of 7 values: 0,nan,0.25,3,0.4,1,2'),
        "count_not_whole": ("0,0.5,0.25,3,0.4,1.5,2\n", 'c: line 3 is not a census row of 7 values: 0,0.5,0.25,3,0.4,1.5,2'),
        "generation_not_whole": ("x,0.5,0.25,3,0.4,1,2\n", 'c: line 3 is not a census row of 7 values: x,0.5,0.25,3,0.4,1,2'),
        "a_log_line": ("1 250 240 3\n", 'c: line 3 is not a census row of 7 values: 1 250 240 3'),
    })
    def test_bad_rows_named(self, row, message):
        with self.assertRaises(chart_input.ChartError) as refused:
            census_chart.read_census(lines(CENSUS_HEAD + "A,B", "0,0.5,0.25,3,0.4,1,2") + [row], "c")
        self.assertEqual(str(refused.exception), message)

    @cases({
        "census": (CENSUS_HEAD + "A\n", True),
        "census_crlf": (CENSUS_HEAD + "A,B\r\n", True),
        "no_kinds": (CENSUS_HEAD.rstrip(",") + "\n", True),
        "log": ("1 250 240 3\n", False),
        "history": ("# prisoner run history\n", False),
        "other_csv": ("generation,best,mean\n", False),
    })
    def test_known_by_its_header(self, first, census):
        self.assertEqual(census_chart.is_census(first), census)

    def test_a_cut_last_row_is_left_out_and_shares_averaged_when_long(self):
        text = [CENSUS_HEAD + "A,B\n"] + ["%d,%g,0.5,2,0.5,%d,%d\n" % (g, g % 2, g % 2, 2 - g % 2)
                                           for g in range(4000)] + ["4000,1,1,2,0"]
        census = census_chart.read_census(text, "c")
        self.assertEqual((census.kinds, census.width, len(census.rows)), (["A", "B"], 4, 1000))
        self.assertEqual(census.rows[0], (0, 3, 0.5, 0.5, 0.5, 1.5))
        self.assertEqual(census.rows[-1][1], 3999)
        self.assertEqual(census_chart.data_text(census).splitlines()[0], "1.5 0.5 0.5 0 0.5 0.5 2")

    def test_a_long_census_says_its_columns_are_means(self):
        directory = scratch_directory(self)
        with open(os.path.join(directory, "long"), "w") as census:
            census.write(CENSUS_HEAD + "A,B\n")
            census.writelines("%d,0.5,0.25,2,0.5,1,1\n" % g for g in range(5000))
        done = subprocess.run([CHART, "long", "out"], cwd=directory, capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("generation (each column: mean of up to 8 generations)",
                      svg_texts(os.path.join(directory, "out.svg")))

    def test_a_census_without_rows(self):
        directory = scratch_directory(self)
        with open(os.path.join(directory, "c.csv"), "w") as census:
            census.write(CENSUS_HEAD + "A\n")
        done = subprocess.run([CHART, "c.csv"], cwd=directory, capture_output=True, timeout=60)
        self.assertEqual((done.returncode, done.stderr.decode()), (1, "prisoner-chart: c.csv holds no generation yet\n"))


if __name__ == "__main__":
    unittest.main()
