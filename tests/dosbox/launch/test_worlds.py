"""Set-ups that players have and the other tests do not: a batch file as the game, with and
without COMSPEC; vectors that somebody owns given to -vector; game folders named like
Quillrun's options; a PATH longer than 255 characters; a game that cannot be started; a
file that is no program.  Each
run ends, and the vector table ends as it began."""

import struct
import unittest

import launchrun

# GO.BAT forwards what it is given, as a player's batch file forwards %1 ...  It notes its
# arguments in a file of its own, after the game (DOSBox 0.74's shell gives the console back
# to the rest of a batch file after a redirection): the output of a batch file's shell is
# not the launcher's under DOSBox-X, whose tests take only programs' output.
GO_BAT = ("@ECHO OFF\r\nGAME.COM %1 %2 %3 %4\r\n"
          "ECHO GO.BAT ran with %1 %2 %3 %4>>C:\\OUT\\GO.TXT\r\n")

# Vectors refused whatever the machine holds, and why; 67h is DOSBox's EMS and 61h is owned
# by HOGVECT, so both are in use.
RESERVED = [("0x1D", "BIOS data pointer"), ("0x41", "BIOS data pointer"),
            ("0x43", "BIOS data pointer"), ("0x46", "BIOS data pointer")]
OWNED = ["0x61", "0x67"]

# Twenty 12-character folders before C:\BIN: PATH is then 264 characters long.
LONG_PATH = ";".join("C:\\NOTHERE%02d" % i for i in range(20)) + ";C:\\BIN"


class PlayersWorlds(launchrun.SessionTest, unittest.TestCase):
    # The runs have no configuration file: about the set-ups, not the question that follows.
    STDIN = "NUL"

    @classmethod
    def build(cls, s):
        s.put("GO.BAT", GO_BAT)
        s.run.put_file("HELP\\GAME.COM", launchrun.harness.dos_bin("GAME.COM"))
        s.run.put_file("VECTOR\\GAME.COM", launchrun.harness.dos_bin("GAME.COM"))
        s.command("TSRMOUSE")
        s.command("HOGVECT 61")
        s.scenario("batch", "-launch GO.BAT x y")
        s.run.command("SET COMSPEC=")
        s.scenario("nocomspc", "-launch GO.BAT x")
        s.run.command("SET COMSPEC=Z:\\COMMAND.COM")
        for value, _ in RESERVED:
            s.scenario("v" + value[2:], "-vector %s -launch GAME.COM" % value)
        for value in OWNED:
            s.scenario("v" + value[2:], "-vector %s -launch GAME.COM" % value)
        s.scenario("helpdir", "-launch HELP\\GAME.COM")
        s.scenario("vectdir", "-launch VECTOR\\GAME.COM")
        s.scenario("nosuch", "-launch NOSUCH.COM")
        s.put("README.TXT", "Not a program: EXEC would run this text as machine code.\r\n")
        s.scenario("notprog", "-launch README.TXT")
        s.run.command("SET PATH=" + LONG_PATH)
        s.scenario("longpath", "-launch GAME.COM")
        s.scenario("longnext", "-launch GAME")
        s.run.command("SET PATH=C:\\BIN")

    def test_a_batch_file_runs_through_comspec_with_the_games_arguments(self):
        out = self.outcome("batch")
        address = out.game.args[-1] if out.game.args else None
        self.assertEqual(self.session.run.text("OUT\\GO.TXT"),
                         "GO.BAT ran with x y -control %s\n" % address)
        self.assertEqual(out.game.args[:3], ["x", "y", "-control"])
        self.assertGamePassed(out, "GO.BAT")
        self.assertVectorsRestored(out)

    def test_a_batch_file_without_comspec_is_refused(self):
        out = self.outcome("nocomspc")
        self.assertIn("ERROR: GO.BAT is a batch file", out.text)
        self.assertIn("COMSPEC", out.text)
        self.assertEqual(self.session.run.text("OUT\\GO.TXT").count("GO.BAT ran"), 1)
        self.assertGameNotRun(out)
        self.assertVectorsRestored(out)

    def test_vectors_that_are_not_free_are_refused_and_none_changes(self):
        for value, why in RESERVED:
            with self.subTest(value):
                out = self.outcome("v" + value[2:])
                self.assertIn("ERROR: vector %s cannot be used: it is a %s" % (value, why),
                              out.text)
                self.assertGameNotRun(out)
                self.assertVectorsRestored(out)
        for value in OWNED:
            with self.subTest(value):
                out = self.outcome("v" + value[2:])
                owner = struct.unpack_from("<HH", out.ivt_before, 4 * int(value, 16))
                self.assertIn("ERROR: vector %s is in use: it points to %04X:%04X"
                              % (value, owner[1], owner[0]), out.text)
                self.assertGameNotRun(out)
                self.assertVectorsRestored(out)

    def test_game_folders_named_like_options_are_the_games(self):
        for name, folder in (("helpdir", "HELP"), ("vectdir", "VECTOR")):
            with self.subTest(folder):
                out = self.outcome(name)
                self.assertNotIn("Usage:", out.text)
                self.assertGamePassed(out, folder + "\\GAME.COM")
                self.assertVectorsRestored(out)

    def test_a_game_that_never_started_did_not_return(self):
        out = self.outcome("nosuch")
        self.assertIn("ERROR: could not run NOSUCH.COM:\n  program not found", out.text)
        self.assertGameNotRun(out)
        self.assertVectorsRestored(out)

    def test_a_file_that_is_no_program_is_refused(self):
        out = self.outcome("notprog")
        self.assertIn("ERROR: README.TXT is not a program (a .COM, .EXE or .BAT file).\n"
                      "The game was not started.\n", out.text)
        self.assertGameNotRun(out)
        self.assertVectorsRestored(out)

    def test_the_whole_path_is_searched(self):
        self.assertGreater(len(LONG_PATH), 255)
        for name, program in (("longpath", "GAME.COM"), ("longnext", "GAME")):
            with self.subTest(program):
                out = self.outcome(name)
                self.assertGamePassed(out, program)
                self.assertVectorsRestored(out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
