"""The launcher's choice of vector against vectors in use: the scan, a forced free vector, the
vector option among the game's arguments, and all seven taken (warning, key, 0x66).  In each
case the table ends exactly as it began."""

import unittest

import harness

import launchrun

WARNING = ("Warning: no NULL or iret interrupt vectors were found between 0x60 and 0x65\n"
           "You can specify a vector with the -vector 0x<num> parameter.\n"
           "Press a key to continue, Esc to stop.\n"
           "Using default vector 0x66\n")


class VectorChoice(launchrun.SessionTest, unittest.TestCase):
    # No configuration file: keys from NUL, but for the one run that waits for the player.
    STDIN = "NUL"

    @classmethod
    def build(cls, s):
        s.command("TSRMOUSE")
        # The fixtures stay for the rest of the session, so each case adds to the last one.
        s.scenario("scan", "-launch GAME.COM", setup=["HOGVECT 60 -iret 61"])
        s.scenario("forced", "-vector 0x62 -launch GAME.COM")
        s.scenario("gamearg", "-launch GAME.COM x -vector 0x62")
        # Two keys: one for the question about the missing file, one for the vectors.
        s.scenario("alltaken", "-launch GAME.COM",
                   setup=["HOGVECT 61 62 63 64 65 66", "PUSHKEY x x"], stdin="")
        s.run.run_program("PUSHKEY -peek", exit_code="C:\\OUT\\PEEK.RC")

    def assertRanOn(self, out, vector):
        self.assertEqual(out.game.intnum(), vector, out.text)
        self.assertGamePassed(out)
        self.assertVectorsRestored(out)

    def test_scan_takes_the_first_vector_that_points_at_an_iret(self):
        out = self.outcome("scan")
        self.assertRanOn(out, 0x61)
        self.assertNotIn("Warning: no NULL", out.text)

    def test_forced_free_vector_is_taken_over_the_scans_choice(self):
        out = self.outcome("forced")
        self.assertRanOn(out, 0x62)
        self.assertNotIn("Warning: no NULL", out.text)

    def test_vector_option_after_the_game_name_is_used_and_passed_on(self):
        out = self.outcome("gamearg")
        self.assertRanOn(out, 0x62)
        self.assertEqual(out.game.args[:3], ["x", "-vector", "0x62"])

    def test_all_seven_taken_warns_waits_for_a_key_and_uses_0x66(self):
        out = self.outcome("alltaken")
        self.assertIn(launchrun.MOUSE_READY + launchrun.IGNORED_QUESTION + WARNING + "GAME: ",
                      out.text)
        self.assertRanOn(out, 0x66)
        self.assertEqual(self.session.run.exit_code("OUT\\PEEK.RC"), 0, "the key was taken")


if __name__ == "__main__":
    harness.main()
