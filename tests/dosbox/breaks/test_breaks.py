"""A Ctrl-C or a critical error at QUILLRUN.COM's own DOS calls while its handler is installed,
and at its game's, end to end in DOSBox.  BRKDOS.COM plays DOS's part (DOSBox 0.74 raises
neither INT 23h nor INT 24h itself); everything else is the real launcher with the stand-in
game.  Whatever ends, the interrupt vector table afterwards is the one before."""

import unittest

import harness
import launchrun

GAME_EXIT = 7
# QUILLRUN's INT 21h 25h calls in a run: the guard's 23h and 24h, the handler on its vector,
# the vector back, then 23h and 24h back.
SETVECT_HANDLER, SETVECT_RESTORE = 3, 4

# name: (BRKDOS arguments, what must follow).  "own" events come in QUILLRUN's own calls,
# "game" events in GAME.COM's.  status is the exact exit status; game: the game ran to its end
# (True), was cut short (False) or never started (None); returned: the "Returned from" line.
CASES = {
    # A break ends QUILLRUN with status 1, the vector given back first.
    "b_setv": ("break 25 %d" % SETVECT_HANDLER, dict(status=1, game=None, returned=False)),
    "b_exec": ("break 4B", dict(status=1, game=None, returned=False)),
    "b_code": ("break 4D", dict(status=1, game=True, returned=False)),
    "b_line": ("break 40 2 exec", dict(status=1, game=True, returned=False)),
    "b_rest": ("break 25 %d" % SETVECT_RESTORE, dict(status=1, game=True, returned=True)),
    # A critical error answered "fail": the call fails and QUILLRUN goes on (a game that
    # never started did not return).
    "c_exec": ("criterr 4B", dict(status=1, game=None, returned=False, answer=3)),
    "c_line": ("criterr 40 2 exec", dict(status=GAME_EXIT, game=True, returned=False, answer=3)),
    # Where DOS allows no "fail": the vector back, then "abort" and DOS ends QUILLRUN.
    "c_nofail": ("criterr 4B 1 any 31", dict(status=0, game=None, returned=False, answer=2)),
    # In the game's calls the handler that was there before acts: DOSBox's own INT 24h
    # answers "ignore" (ours would say "fail"), and QUILLRUN goes on as after any game.
    "g_crit": ("criterr 40 3 child", dict(status=GAME_EXIT, game=True, returned=True, answer=0)),
}


class Breaks(launchrun.SessionTest, unittest.TestCase):
    # No configuration file: keys from NUL, so that the DOS calls counted are the run's own.
    STDIN = "NUL"

    @classmethod
    def build(cls, s):
        s.run.put_file("BIN\\BRKDOS.COM", launchrun.harness.dos_bin("BRKDOS.COM"))
        s.command("TSRMOUSE")
        for name, (brkdos, _) in CASES.items():
            # BRKDOS goes in before the first dump, so both dumps see it on INT 21h.
            s.scenario(name, "-launch GAME.COM -polls 2 -exit %d" % GAME_EXIT,
                       setup=["BRKDOS " + brkdos])
            s.run.run_program("BRKDOS -remove", stdout="C:\\OUT\\%s.BRK" % name)
        # What DOSBox itself can do: QUILLRUN's output redirected to a floppy with one free
        # cluster, so that its later lines and the game's fail as on a full disk (DOSBox
        # reports a short write, no critical error).
        s.run.put_floppy("A", [], free_bytes=512)
        s.run.command("IVTDUMP C:\\OUT\\FULL.IVB")
        s.run.run_program("QUILLRUN -launch GAME.COM -polls 2 -exit %d < NUL" % GAME_EXIT,
                          stdout="A:\\OUT.TXT", exit_code="C:\\OUT\\FULL.RC")
        s.run.command("IVTDUMP C:\\OUT\\FULL.IVA")
        s.run.command("COPY A:\\OUT.TXT C:\\OUT\\FULL.TXT > NUL")

    def brkdos(self, name):
        return self.session.run.text("OUT\\%s.BRK" % name)

    def test_every_case(self):
        for name, (brkdos, want) in CASES.items():
            with self.subTest(name, brkdos=brkdos):
                out = self.outcome(name)
                report = self.brkdos(name)
                self.assertTrue(report.startswith("BRKDOS: fired"), report + out.text)
                if "answer" in want:
                    self.assertIn("answer %d" % want["answer"], report)
                self.assertVectorsRestored(out)
                self.assertEqual(out.exit_code, want["status"], out.text)
                if want["game"] is None:
                    self.assertFalse(out.game.ran, out.text)
                else:
                    self.assertTrue(out.game.ran, out.text)
                    self.assertEqual(out.game.passed, want["game"], out.text)
                self.assertEqual("Returned from GAME.COM\n" in out.text, want["returned"],
                                 out.text)

    def test_output_to_a_full_floppy(self):
        run = self.session.run
        out = launchrun.Outcome(run.text("OUT\\FULL.TXT"), run.exit_code("OUT\\FULL.RC"),
                                run.read("OUT\\FULL.IVB"), run.read("OUT\\FULL.IVA"))
        self.assertTrue(out.text.startswith(launchrun.BANNER), out.text)
        self.assertLessEqual(len(run.read("OUT\\FULL.TXT")), 512)
        self.assertNotIn("Returned from", out.text)
        self.assertEqual(out.exit_code, GAME_EXIT, "the game ran to its end")
        self.assertVectorsRestored(out)

    def test_a_failed_exec_is_reported(self):
        out = self.outcome("c_exec")
        # GAME.COM was found along PATH: the line names the file DOS refused.
        self.assertIn("ERROR: could not run C:\\BIN\\GAME.COM:\n  ", out.text)


if __name__ == "__main__":
    harness.main()
