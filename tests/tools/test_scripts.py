"""The scripts a user is told to run: every one that the README and docs/ name runs as it
stands (its run bit and its interpreter line), and scripts/install-packages.sh waits while
another package manager holds apt's lock, up to its limit, saying so."""
import os
import re
import subprocess
import unittest

from tools_support import TestCase, cases, scratch_directory

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
INSTALL = os.path.join(SOURCE, "scripts", "install-packages.sh")
NAMED_SCRIPT = re.compile(r"(?<![\w/.-])((?:bench|scripts)/[\w.-]+\.(?:sh|py))\b")


def named_scripts():
    """The scripts that the README and docs/*.md name, with the documents that name them."""
    documents = [os.path.join(SOURCE, "README.md")] + [
        os.path.join(SOURCE, "docs", name) for name in sorted(os.listdir(os.path.join(SOURCE, "docs")))
        if name.endswith(".md")]
    named = {}
    for document in documents:
        with open(document, encoding="utf-8") as text:
            for script in NAMED_SCRIPT.findall(text.read()):
                named.setdefault(script, []).append(os.path.relpath(document, SOURCE))
    return named


class NamedScripts(TestCase):
    def test_every_script_the_docs_name_runs_as_it_stands(self):
        named = named_scripts()
        self.assertIn("bench/reach_table.py", named)
        self.assertIn("bench/evolution_chart.py", named)
        for script, documents in sorted(named.items()):
            with self.subTest(script=script, named_in=documents):
                path = os.path.join(SOURCE, script)
                self.assertTrue(os.path.isfile(path))
                self.assertTrue(os.access(path, os.X_OK), "no run bit")
                with open(path, "rb") as text:
                    self.assertRegex(text.readline(), rb"^#!/usr/bin/(env (bash|python3)|python3)( -S)?\n$")

    @cases({"reach_table": ("bench/reach_table.py", 0), "evolution_chart": ("bench/evolution_chart.py", 1)})
    def test_the_bench_scripts_start(self, script, status):
        done = subprocess.run([os.path.join(SOURCE, script), "--help"], capture_output=True, timeout=60)
        self.assertEqual(done.returncode, status, done.stderr)
        self.assertIn(b"prisoner-sweep", done.stdout + done.stderr)


class PackageLock(TestCase):
    """install-packages.sh with stand-ins for dpkg-query (every package missing), sudo and
    apt-get, which refuses while the file 'held' counts down."""

    def setUp(self):
        self.work = scratch_directory(self)
        bin_directory = os.path.join(self.work, "bin")
        os.mkdir(bin_directory)
        stand_ins = {
            "dpkg-query": "exit 1\n",
            "sudo": 'exec "$@"\n',
            "apt-get": ('echo "apt-get $*" >> "$WORK/calls"\n'
                        'left=$(cat "$WORK/held")\n'
                        'if [ "$left" -gt 0 ]; then\n'
                        '  echo $((left - 1)) > "$WORK/held"\n'
                        '  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 99 (apt-get)" >&2\n'
                        '  echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend)" >&2\n'
                        '  exit 100\n'
                        'fi\n'
                        '[ "$1" != install ] || [ "$LC_ALL" = C ] || exit 3\n'),
        }
        for name, body in stand_ins.items():
            path = os.path.join(bin_directory, name)
            with open(path, "w") as script:
                script.write("#!/usr/bin/env bash\n" + body)
            os.chmod(path, 0o755)
        self.env = dict(os.environ, PATH=bin_directory + ":" + os.environ["PATH"], WORK=self.work)

    def install(self, held, wait):
        with open(os.path.join(self.work, "held"), "w") as count:
            count.write("%d\n" % held)
        done = subprocess.run(["bash", INSTALL, "pkg-a", "pkg-b"], env=dict(self.env, PRISONER_APT_WAIT=str(wait)),
                              capture_output=True, timeout=120)
        with open(os.path.join(self.work, "calls")) as calls:
            return done, calls.read().splitlines()

    def test_waits_while_the_lock_is_held(self):
        done, calls = self.install(held=2, wait=30)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr.decode(), "install-packages: another package manager holds apt's lock; "
                                               "waiting for it (at most 30 s)\n")
        self.assertEqual(done.stdout.decode(), "Installing: pkg-a pkg-b\n")
        self.assertEqual(calls, ["apt-get update -qq"] * 3 +
                         ["apt-get install -y -qq --no-install-recommends pkg-a pkg-b"])

    def test_gives_up_at_its_limit(self):
        done, calls = self.install(held=100, wait=2)
        self.assertEqual(done.returncode, 100)
        self.assertEqual(done.stderr.decode().splitlines()[0], "install-packages: another package manager holds "
                                                               "apt's lock; waiting for it (at most 2 s)")
        self.assertEqual(done.stderr.decode().splitlines()[-1], "install-packages: another package manager still "
                         "holds apt's lock after 2 s; run this again once it has finished")
        self.assertEqual(set(calls), {"apt-get update -qq"})
        self.assertLessEqual(len(calls), 4)

    def test_another_failure_stops_at_once(self):
        with open(os.path.join(self.work, "held"), "w") as count:
            count.write("0\n")
        self.env["LC_ALL"] = "C"
        bad = os.path.join(self.work, "bin", "apt-get")
        with open(bad, "w") as script:
            script.write('#!/usr/bin/env bash\necho "apt-get $*" >> "$WORK/calls"\necho "E: no space left" >&2\n'
                         'exit 100\n')
        done = subprocess.run(["bash", INSTALL, "pkg-a"], env=self.env, capture_output=True, timeout=60)
        self.assertEqual((done.returncode, done.stderr.decode()), (100, "E: no space left\n"))


if __name__ == "__main__":
    unittest.main()
