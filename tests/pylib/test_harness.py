"""The harness's handling of DOSBox-X sessions that crash, with a stand-in for the Node runner
that ends each attempt with a status from a plan: a session that crashed runs again, up to
DOSBOX_X_ATTEMPTS times, from the C: it started with; every crash is reported; a crash is
never taken for a result; another failure is not retried.  And what a failed check shows: the
scratch folder kept and named, a transcript as its lines; a scenario name that cannot name
DOS files refused, saying why."""

import os
import shutil
import tempfile
import unittest

import harness
import launchrun

# Ends attempt n (counted in the scratch folder) with the n-th status of QR_FAKE_PLAN; a 0
# leaves a result folder holding C:'s files and the attempt's number, as the runner would, a
# crash a result folder begun.
FAKE_RUNNER = r"""
const fs = require("fs"), path = require("path");
const scratch = process.argv[2];
const count = path.join(scratch, "attempts");
const n = fs.existsSync(count) ? Number(fs.readFileSync(count, "latin1")) + 1 : 1;
fs.writeFileSync(count, String(n));
const status = Number(process.env.QR_FAKE_PLAN.split(",")[n - 1]);
if (status === 0) {
    fs.cpSync(path.join(scratch, "c"), path.join(scratch, "result"), { recursive: true });
    fs.writeFileSync(path.join(scratch, "result", "ATTEMPT.TXT"), String(n));
} else {
    fs.mkdirSync(path.join(scratch, "result"), { recursive: true });
    fs.writeFileSync(path.join(scratch, "result", "SPOILED.TXT"), "a crash while copying out");
    process.stderr.write("DOSBox-X crashed: RuntimeError: stand-in\n");
}
process.exit(status);
"""

CRASH = str(harness.DOSBOX_X_CRASHED)

# plan of exit statuses, the attempt whose C: the test gets (None: DosBoxError), retries
CASES = [
    ("first attempt", "0", 1, 0),
    ("two crashes", ",".join([CRASH, CRASH, "0"]), 3, 2),
    ("crashes up to the last attempt", ",".join([CRASH] * (harness.DOSBOX_X_ATTEMPTS - 1)
                                                 + ["0"]), harness.DOSBOX_X_ATTEMPTS,
     harness.DOSBOX_X_ATTEMPTS - 1),
    ("crashes every time", ",".join([CRASH] * (harness.DOSBOX_X_ATTEMPTS + 1)), None,
     harness.DOSBOX_X_ATTEMPTS),
    ("another failure", "1,0", None, 0),
]


class CrashedSessions(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="qr-harness-")
        self.runner = os.path.join(self.folder, "runner.js")
        with open(self.runner, "w") as f:
            f.write(FAKE_RUNNER)
        self.log = os.path.join(self.folder, "retries.log")
        self.saved = (harness.dosbox_x_runner, dict(os.environ))
        harness.dosbox_x_runner = lambda: self.runner
        os.environ.update({"QR_DOS": harness.DOSBOX_X, "QR_RETRY_LOG": self.log})

    def tearDown(self):
        harness.dosbox_x_runner = self.saved[0]
        os.environ.clear()
        os.environ.update(self.saved[1])
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_plans(self):
        for name, plan, attempt, retries in CASES:
            with self.subTest(name):
                os.environ["QR_FAKE_PLAN"] = plan
                if os.path.exists(self.log):
                    os.remove(self.log)
                run = harness.DosRun("plan")
                run.put_bytes("IN.TXT", "given")
                if attempt is None:
                    with self.assertRaises(harness.DosBoxError):
                        run.run()
                else:
                    run.run()
                    self.assertEqual(run.text("ATTEMPT.TXT"), str(attempt))
                    self.assertEqual(run.text("IN.TXT"), "given")
                    self.assertIsNone(run.find("SPOILED.TXT"), "a crashed attempt's files were kept")
                self.assertEqual(run.retries, retries)
                reported = open(self.log).read().splitlines() if retries else []
                self.assertEqual(len(reported), retries, reported)
                for line in reported:
                    self.assertRegex(line, r"^plan: DOSBox-X crashed in attempt \d of %d: "
                                     r"RuntimeError: stand-in$" % harness.DOSBOX_X_ATTEMPTS)
                run._kept = False
                run.cleanup()


class FakeRun:
    """A DosRun's keep(), which the checks call when they fail."""

    def __init__(self):
        self.kept = False

    def keep(self):
        self.kept = True
        return "/tmp/qr-scratch-of-the-run"


class Transcripts(harness.TranscriptChecks, unittest.TestCase):
    TEXT = "Quillrun - Fixed mouse driver\nConfiguration File: DUKE3D.CFG\nMouse has been " \
           "initialized\n"

    def setUp(self):
        self.run_ = FakeRun()

    def dos_run(self):
        return self.run_

    def failure(self, check, *args):
        with self.assertRaises(AssertionError) as caught:
            check(*args)
        return str(caught.exception)

    def test_a_failed_check_shows_the_text_as_lines_and_keeps_the_scratch(self):
        for name, check, args in [
                ("in", self.assertIn, ("ERROR", self.TEXT)),
                ("in, the text as message too", self.assertIn, ("ERROR", self.TEXT, self.TEXT)),
                ("not in", self.assertNotIn, ("Mouse", self.TEXT)),
                ("true", self.assertTrue, (False, self.TEXT))]:
            with self.subTest(name):
                self.run_.kept = False
                message = self.failure(check, *args)
                self.assertTrue(self.run_.kept)
                self.assertEqual(message.count("Configuration File: DUKE3D.CFG\n"), 1, message)
                self.assertNotIn("\\n", message, "no repr of the text")
                self.assertIn("kept in /tmp/qr-scratch-of-the-run", message)

    def test_a_passing_check_keeps_nothing(self):
        self.assertIn("Mouse", self.TEXT)
        self.assertNotIn("ERROR", self.TEXT)
        self.assertIn(1, [1, 2])
        self.assertFalse(self.run_.kept)


class ScenarioNames(unittest.TestCase):
    def test_a_name_that_cannot_name_dos_files_is_refused_saying_why(self):
        for name, taken, words in [("toolongname", [], "11 characters, more than the 8"),
                                   ("a.b", [], "no DOS file name"),
                                   ("", [], "no DOS file name"),
                                   ("CT1", ["ct1"], "taken by another scenario")]:
            with self.subTest(name):
                with self.assertRaises(ValueError) as caught:
                    launchrun.check_scenario_name(name, taken)
                self.assertIn(words, str(caught.exception))
        launchrun.check_scenario_name("ct1ctrlc", ["ct1"])


if __name__ == "__main__":
    harness.main()
