"""The harness's handling of DOSBox-X sessions that crash, with a stand-in for the Node runner
that ends each attempt with a status from a plan: a session that crashed runs again, up to
DOSBOX_X_ATTEMPTS times, from the C: it started with; every crash is reported; a crash is
never taken for a result; another failure is not retried."""

import os
import shutil
import tempfile
import unittest

import harness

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


if __name__ == "__main__":
    harness.main()
