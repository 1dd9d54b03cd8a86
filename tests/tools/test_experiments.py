"""The commands of docs/experiments.md run as the page writes them, from a scratch directory
that stands in for the source tree (its build/ links to the build tree's programs, its tmp/
for /tmp), cut short: two seeds and a few generations. Each sweep is pure co-evolution, so every
setting's summary row holds a final cooperation and a kind from the runs' census files."""
import csv
import os
import re
import shlex
import subprocess
import unittest

from tools_support import TestCase, scratch_directory

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PAGE = os.path.join(SOURCE, "docs", "experiments.md")
PROGRAMS = {"build/prisoner": "PRISONER_BIN", "build/prisoner-sweep": "PRISONER_SWEEP",
            "build/prisoner-chart": "PRISONER_CHART"}
SHORTER = [(re.compile(r"^--seeds=.*"), "--seeds=1-2"), (re.compile(r"^--maxGen=\d+$"), "--maxGen=4")]


def page_commands():
    """Each command of the page's sh blocks, as its words, continued lines joined."""
    with open(PAGE, encoding="utf-8") as page:
        blocks = re.findall(r"```sh\n(.*?)```", page.read(), re.S)
    return [shlex.split(line) for block in blocks for line in block.replace("\\\n", " ").splitlines()
            if line.strip()]


def in_scratch(words, cut=True):
    """The command with its files under tmp/ in place of /tmp/, cut short unless `cut` is
    false, and the file that takes its standard output (a '>'), if any."""
    out = None
    if ">" in words:
        at = words.index(">")
        words, out = words[:at], words[at + 1]
    for pattern, value in SHORTER if cut else []:
        words = [value if pattern.match(word) else word for word in words]
    return [word.replace("/tmp/", "tmp/") for word in words], out and out.replace("/tmp/", "tmp/")


class PageCommands(TestCase):
    def setUp(self):
        self.work = scratch_directory(self)
        os.makedirs(os.path.join(self.work, "build"))
        os.makedirs(os.path.join(self.work, "tmp"))
        for name, variable in PROGRAMS.items():
            os.symlink(os.environ[variable], os.path.join(self.work, name))

    def run_command(self, words, out):
        with open(os.path.join(self.work, out) if out else os.devnull, "wb") as output:
            done = subprocess.run(words, cwd=self.work, stdout=output, stderr=subprocess.PIPE, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        return words

    def test_every_command_runs_and_each_sweep_summarises_a_census(self):
        commands = page_commands()
        self.assertEqual(sorted({words[0] for words in commands}), sorted(PROGRAMS))
        sweeps = 0
        for words in commands:
            with self.subTest(command=" ".join(words)[:100]):
                words = self.run_command(*in_scratch(words))
                if words[0] == "build/prisoner-sweep":
                    sweeps += 1
                    self.assertIn("--opponents=", words)
                    self.assertTrue(any(word.startswith("--selfPlay=") for word in words))
                    with open(os.path.join(self.work, words[1], "summary.csv"), newline="") as summary:
                        rows = list(csv.DictReader(summary))
                    self.assertTrue(rows)
                    for row in rows:
                        self.assertEqual((row["opponents"], row["runs"]), ("none", "2"))
                        self.assertRegex(row["final_cooperation_mean"], r"^[0-9.e-]+$")
                        self.assertTrue(row["final_kind"])
                    self.assertTrue(os.path.isfile(os.path.join(self.work, words[1], "cooperation.png")))
                elif words[0] == "build/prisoner-chart":
                    self.assertTrue(os.path.isfile(os.path.join(self.work, words[2] + ".png")))
        self.assertEqual(sweeps, 7)

    def test_the_handshake_genome_is_the_runs_fittest_and_scores_as_the_page_says(self):
        commands = page_commands()
        explain = next(words for words in commands if words[1].startswith("--explain="))
        genome = explain[1].split("=", 1)[1]
        words, out = in_scratch(next(words for words in commands if "--seed=4" in words), cut=False)
        self.run_command(words, out)
        with open(os.path.join(self.work, out)) as output:
            lines = output.read().splitlines()
        final = lines.index("FINAL Population")
        self.assertEqual(lines[final + 2].split()[-1], genome)
        done = subprocess.run(explain, cwd=self.work, capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertRegex(done.stdout, r"\n  AlwaysCooperate +434  DDCDDCDDCD / CCCCCCCCCC\n")
        self.assertRegex(done.stdout, r"\n  genome:%s +298  DCCCCCCCCC / DCCCCCCCCC\n" % genome)


if __name__ == "__main__":
    unittest.main()
