"""Runs that cannot give the game its turn: no mouse, no driver at all, bad command lines and
games that cannot be run.  Each one says why, ends with a nonzero status, and leaves the
vector table as it found it."""

import os
import re
import unittest

import harness

import launchrun

# The vector option's value as given (None: the option is the last argument); each is refused.
BAD_VECTORS = [None, "60", "0x", "0xZ1", "0x100", "0x33", "0x00", "0x21", "0x2F", "0x70", "0x77"]
# Conventional memory left to QUILLRUN, in KB: enough for its file but not for its start-up,
# and enough for both.
TOO_LITTLE_KB, ENOUGH_KB = 34, 52
NO_MEMORY = re.compile(r"Not enough memory: (\d+) KB of free conventional memory needed\.\n")

# One character each, so that 36 of them stay well inside a DOS command line.
MANY = list("abcdefghijklmnopqrstuvwxyz0123456789")


def bad_vector_name(i):
    return "vec%d" % i


class FailedRuns(launchrun.SessionTest, unittest.TestCase):
    # The runs have no configuration file: about the failures, not the question that follows.
    STDIN = "NUL"

    @classmethod
    def build(cls, s):
        s.run.put_file("BIN\\G.COM", launchrun.harness.dos_bin("GAME.COM"))
        s.scenario("absent", "-launch GAME.COM", setup=["TSRMOUSE -absent"])
        s.scenario("iret33", "-launch GAME.COM", setup=["HOGVECT -iret 33"])
        s.scenario("null33", "-launch GAME.COM", setup=["HOGVECT -null 33"])
        s.command("TSRMOUSE")
        s.scenario("nolaunch", "")
        s.scenario("noprog", "-launch")
        s.scenario("nosuch", "-launch NOSUCH.COM a")
        # 112 characters of arguments: QUILLRUN's tail fits in 126, the game's would not.
        s.scenario("toolong", "launch G.COM " + " ".join(["x" * 55, "y" * 56]))
        s.scenario("args35", "launch G.COM " + " ".join(MANY[:35]))
        s.scenario("args36", "launch G.COM " + " ".join(MANY))
        for i, value in enumerate(BAD_VECTORS):
            args = "-launch GAME.COM -vector" if value is None else \
                "-vector %s -launch GAME.COM" % value
            s.scenario(bad_vector_name(i), args)
        s.scenario("lowmem", "-launch GAME.COM", through="LOWMEM %d" % TOO_LITTLE_KB)
        s.scenario("enoughm", "-launch GAME.COM", through="LOWMEM %d" % ENOUGH_KB)

    def assertStopped(self, out):
        self.assertGameNotRun(out)
        self.assertVectorsRestored(out)

    def test_mouse_absent_or_no_driver(self):
        for name in ("absent", "iret33", "null33"):
            with self.subTest(name):
                out = self.outcome(name)
                self.assertTrue(out.text.endswith(launchrun.MOUSE_MISSING), out.text)
                self.assertNotIn(launchrun.MOUSE_READY, out.text)
                self.assertStopped(out)

    def test_no_launch_option(self):
        out = self.outcome("nolaunch")
        hint = ("Usage: QUILLRUN [-scale X,Y] [-wheel UP,DOWN | -nowheel] [-vector 0x<num>]\n"
                "                [-noumb] [-nocarry] -launch GAME.EXE [the game's arguments]\n"
                "QUILLRUN /? tells more.\n")
        self.assertTrue(
            out.text.endswith(launchrun.MOUSE_READY + "No program to launch\n" + hint), out.text)
        self.assertStopped(out)

    def test_launch_without_a_program(self):
        out = self.outcome("noprog")
        self.assertRegex(out.text, r"ERROR: .*-launch")
        self.assertStopped(out)

    def test_game_that_cannot_be_run(self):
        for name, program, reason in (("nosuch", "NOSUCH.COM", "not found"),
                                      ("toolong", "G.COM", "126"),
                                      ("args36", "G.COM", "35 arguments")):
            with self.subTest(name):
                out = self.outcome(name)
                self.assertRegex(out.text, r"ERROR: .*%s.*\n?.*%s" % (program, reason))
                self.assertNotIn("Returned from", out.text, "the game never started")
                self.assertFalse(out.game.ran, out.text)
                self.assertNotEqual(out.exit_code, 0)
                self.assertVectorsRestored(out)

    def test_35_arguments_still_pass(self):
        out = self.outcome("args35")
        self.assertEqual(out.game.args[:-2], MANY[:35])
        self.assertGamePassed(out, "G.COM")
        self.assertVectorsRestored(out)

    def test_too_little_memory_says_whose_message_and_how_much(self):
        out = self.outcome("lowmem")
        m = NO_MEMORY.search(out.text)
        self.assertIsNotNone(m, out.text)
        # The banner, so that the player knows whose message it is, and nothing else.
        self.assertEqual(out.text, launchrun.BANNER + m.group(0))
        self.assertEqual(out.exit_code, 8)
        # QUILLRUN.COM's image with its start-up stack: more than what is left, more than the
        # file, and as much as the run with enough memory needed.
        needed = int(m.group(1))
        self.assertGreater(needed, TOO_LITTLE_KB)
        self.assertLessEqual(needed, ENOUGH_KB)
        self.assertGreater(needed * 1024, os.path.getsize(harness.dos_bin("QUILLRUN.COM")))
        self.assertVectorsRestored(out)
        self.assertGamePassed(self.outcome("enoughm"))

    def test_bad_vector_values_are_refused(self):
        for i, value in enumerate(BAD_VECTORS):
            with self.subTest(value):
                out = self.outcome(bad_vector_name(i))
                self.assertIn("ERROR", out.text)
                self.assertIn("-vector 0x", out.text, "names the accepted form")
                self.assertStopped(out)


if __name__ == "__main__":
    harness.main()
