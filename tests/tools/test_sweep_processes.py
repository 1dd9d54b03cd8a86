"""The processes a sweep starts: a signal while the settings are checked ends the checks and
removes their scratch directory; GNU parallel's command line; the jobs of a machines file that
names this machine (':'), and of one that names another reached through ssh (a loopback login
to an sshd that the test starts on a port of its own, when openssh-server is installed)."""
import os
import shutil
import signal
import socket
import subprocess
import sys
import unittest

import test_sweep_faults as faults
from tools_support import cases, wait_until

sys.path.insert(0, faults.TOOLS)
from prisoner_tools import runner  # noqa: E402

SSHD = "/usr/sbin/sshd"


def lines_of(path):
    if not os.path.exists(path):
        return []
    with open(path) as text:
        return text.read().split()


def workdirs(home):
    """The job directories that parallel left in HOME/.parallel/tmp (its sshlogin cache aside)."""
    place = os.path.join(home, ".parallel", "tmp")
    return [name for name in os.listdir(place) if name != "sshlogin"] if os.path.isdir(place) else []


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    return True


class Checks(faults.SweepCase):
    @cases({"sigterm": (signal.SIGTERM, 143), "sigint": (signal.SIGINT, 130)})
    def test_a_signal_while_the_settings_are_checked(self, signum, status):
        held = self.path("held")
        process = self.sweep("sweep", "--popSize=10,20", "--maxGen=5", wait=False, FAKE_HOLD_CHECKS=held,
                             TMPDIR=self.work)
        wait_until(self, lambda: lines_of(held), 60, "a check of a setting")
        process.send_signal(signum)
        out, err = process.communicate(timeout=60)
        self.assertEqual((process.returncode, err.decode()), (status, "prisoner-sweep: interrupted\n"))
        for pid in map(int, lines_of(held)):
            wait_until(self, lambda: not alive(pid), 10, "the end of the check run %d" % pid)
        self.assertEqual(sorted(os.listdir(self.work)), ["held", "starts"])
        self.assertEqual(self.run_starts(), [])


class ParallelCommand(unittest.TestCase):
    def command(self, sshloginfile, elsewhere):
        return runner.parallel_command("DIR/joblog", False, None, sshloginfile, elsewhere, False)

    def test_this_machine_alone(self):
        self.assertEqual(self.command(None, False),
                         ["parallel", "--will-cite", "--joblog", "DIR/joblog", runner.JOB, "::::", "partial/chunks.txt"])

    def test_a_machines_file_that_names_this_machine_alone(self):
        self.assertEqual(self.command("m", False)[4:6], ["--sshloginfile", "m"])
        self.assertNotIn("--workdir", self.command("m", False))

    def test_other_machines_get_the_files_and_send_back_the_runs(self):
        self.assertEqual(self.command("m", True)[4:], [
            "--sshloginfile", "m", "--workdir", "...", "--transferfile", "{}", "--transferfile",
            "partial/chunk_job.py", "--return", "returned/{/.}.tar", "--cleanup", runner.JOB, "::::",
            "partial/chunks.txt"])

    def test_a_job_here_works_in_the_sweep_directory(self):
        # parallel starts a job of ':' in a scratch directory of its own when machines are named.
        self.assertTrue(runner.JOB.startswith('if [ "${PARALLEL_SSHLOGIN:-:}" = : ]; then cd "$SWEEP_DIR"'))

    def test_which_logins_are_this_machine(self):
        self.assertEqual([runner.is_here(login) for login in (":", "2/:", "alice@lab", "4/alice@lab", "ssh -p 2 x")],
                         [True, True, False, False, False])


class Machines(faults.SweepCase):
    def machines(self, text):
        with open(self.path("machines"), "w") as machines:
            machines.write(text)
        return self.path("machines")

    def test_a_machines_file_of_this_machine(self):
        done = self.sweep("sweep", "--seeds=1,2", *faults.SMALL, "--sshloginfile", self.machines("# here\n:\n"))
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertEqual(self.seeds_in("runs"), [1, 2])
        self.assertEqual(workdirs(self.work), [])

    def test_this_machine_and_another_through_ssh(self):
        ssh_config = self.loopback_login()
        remote_bin = self.path("remote", "bin")
        os.symlink(os.environ["PRISONER_BIN"], os.path.join(remote_bin, "prisoner"))
        done = self.sweep("sweep", "--seeds=1-4", *faults.SMALL, "--sshloginfile", self.machines(":\n1/loopback\n"),
                          PARALLEL_SSH="ssh -F " + ssh_config)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.seeds_in("runs"), [1, 2, 3, 4])
        with open(self.path("sweep", "joblog")) as joblog:
            hosts = [line.split("\t")[1] for line in joblog.read().splitlines()[1:]]
        self.assertEqual((sorted(set(hosts)), len(hosts)), ([":", "loopback"], 4))
        self.assertEqual(sorted(os.listdir(self.path("sweep"))),
                         [".lock", "best.png", "best.svg", "cooperation.png", "cooperation.svg", "joblog", "runs", "runs.csv", "summary.csv", "sweep.conf"])
        self.assertEqual(workdirs(self.work) + workdirs(self.path("remote", "home")), [])

    def loopback_login(self):
        """Starts an sshd on a free port of 127.0.0.1 that takes a key made here, whose logins
        find remote/bin first on their PATH and remote/home as their HOME; returns an ssh
        configuration file naming it 'loopback'."""
        if not os.access(SSHD, os.X_OK) or not shutil.which("ssh"):
            self.skipTest("openssh-server is not installed")
        if not os.path.isdir("/run/sshd"):
            # sshd started by root needs its privilege separation directory, which the
            # system's service makes when it starts.
            if os.geteuid() != 0:
                self.skipTest("no /run/sshd, and only root can make it")
            os.mkdir("/run/sshd", 0o755)
            self.addCleanup(os.rmdir, "/run/sshd")
        keys = self.path("keys")
        for directory in (keys, self.path("remote", "bin"), self.path("remote", "home")):
            os.makedirs(directory)
        for key in ("host", "client"):
            subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", os.path.join(keys, key)],
                           check=True, timeout=60)
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        with open(os.path.join(keys, "sshd_config"), "w") as config:
            config.write("ListenAddress 127.0.0.1:%d\nHostKey %s\nAuthorizedKeysFile %s\nPidFile none\nUsePAM no\n"
                         "StrictModes no\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                         "PermitRootLogin prohibit-password\nSetEnv PATH=%s:/usr/bin:/bin HOME=%s\n"
                         % (port, os.path.join(keys, "host"), os.path.join(keys, "client.pub"),
                            self.path("remote", "bin"), self.path("remote", "home")))
        log = open(os.path.join(keys, "sshd.log"), "wb")
        self.addCleanup(log.close)
        sshd = subprocess.Popen([SSHD, "-D", "-e", "-f", os.path.join(keys, "sshd_config")],
                                stdout=subprocess.DEVNULL, stderr=log)
        self.addCleanup(sshd.wait, 10)
        self.addCleanup(sshd.terminate)
        with open(os.path.join(keys, "ssh_config"), "w") as config:
            config.write("Host loopback\n  HostName 127.0.0.1\n  Port %d\n  IdentityFile %s\n  IdentitiesOnly yes\n"
                         "  UserKnownHostsFile /dev/null\n  StrictHostKeyChecking no\n  BatchMode yes\n"
                         "  LogLevel ERROR\n" % (port, os.path.join(keys, "client")))
        wait_until(self, lambda: subprocess.run(["ssh", "-F", os.path.join(keys, "ssh_config"), "loopback", "true"],
                                                capture_output=True, timeout=30).returncode == 0,
                   60, "a login through the loopback sshd")
        return os.path.join(keys, "ssh_config")


if __name__ == "__main__":
    unittest.main()
