"""QUILLRUN's help: the usage text in every spelling of the option, before any configuration
file, mouse or vector is touched; the game's own help option passed through; and the hint
after a run without the launch option."""

import unittest

import harness

import launchrun

HELP_ARGS = ["/?", "-?", "-help", "\\HELP", "-vector 0x61 /?"]
HINT = ("Usage: QUILLRUN [-scale X,Y] [-wheel UP,DOWN | -nowheel] [-vector 0x<num>]\n"
        "                [-noumb] [-nocarry] -launch GAME.EXE [the game's arguments]\n"
        "QUILLRUN /? tells more.\n")


def help_name(i):
    return "help%d" % i


class Help(launchrun.SessionTest, unittest.TestCase):
    @classmethod
    def build(cls, s):
        s.put("GAMEDIR\\DUKE3D.CFG", launchrun.own_text(launchrun.OWN_DUKE3D_CFG))
        # No mouse at all: a launcher that tried to detect one would end with an error.
        for i, args in enumerate(HELP_ARGS):
            s.scenario(help_name(i), args, folder="C:\\GAMEDIR", setup=["TSRMOUSE -absent"])
        s.scenario("gamehelp", "-launch GAME.COM /?", folder="C:\\GAMEDIR",
                   setup=["TSRMOUSE 1,1"])
        s.scenario("nolaunch", "-lauch GAME.COM", folder="C:\\GAMEDIR", setup=["TSRMOUSE"])

    def test_usage_text_and_success_without_mouse_file_or_vector(self):
        first = None
        for i, args in enumerate(HELP_ARGS):
            with self.subTest(args):
                out = self.outcome(help_name(i))
                self.assertEqual(out.exit_code, 0, out.text)
                self.assertTrue(out.text.startswith(launchrun.BANNER + "Usage: QUILLRUN "),
                                out.text)
                self.assertNotIn("Configuration File", out.text)
                self.assertNotIn("Mouse", out.text)
                self.assertFalse(out.game.ran, out.text)
                self.assertVectorsRestored(out)
                for line in out.text.split("\n"):
                    self.assertLess(len(line), 80, line)
                first = first or out.text
                self.assertEqual(out.text, first, "every spelling gives the same text")
                for words in ("-launch DUKE3D.EXE", "CTLTEST", "QUILLRUN.TXT"):
                    self.assertIn(words, out.text)

    def test_the_games_own_help_option_goes_to_the_game(self):
        out = self.outcome("gamehelp")
        self.assertEqual(out.game.args[0], "/?", out.text)
        self.assertNotIn("Usage:", out.text)
        self.assertGamePassed(out)
        self.assertVectorsRestored(out)

    def test_no_launch_option_ends_with_the_hint_naming_the_slip(self):
        out = self.outcome("nolaunch")
        self.assertTrue(out.text.endswith(launchrun.MOUSE_READY + "No program to launch\n" +
                                          "Quillrun does not know the option -lauch.\n" + HINT),
                        out.text)
        self.assertEqual(out.exit_code, 1)
        self.assertVectorsRestored(out)


if __name__ == "__main__":
    harness.main()
