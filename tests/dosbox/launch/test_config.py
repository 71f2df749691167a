"""Which configuration file the launcher reads: none, a hidden one, two at once, and files
outside the current folder, each checked through what the game finds in the block."""

import unittest

import harness

import launchrun
from launchrun import OWN_DUKE3D_CFG, OWN_SW_CFG

DUKE3D_MAP = [5, 63, 4, 6, 0, 63]
SW_MAP = [5, 63, 6, 63, 63, 63]
NO_MAP = [63] * 6


class ConfigurationFiles(launchrun.SessionTest, unittest.TestCase):
    @classmethod
    def build(cls, s):
        duke = launchrun.own_text(OWN_DUKE3D_CFG)
        sw = launchrun.own_text(OWN_SW_CFG)
        s.put("TWO\\DUKE3D.CFG", duke)
        s.put("TWO\\SW.CFG", sw)
        # Configuration files where the launcher must not look: the root, and the folder of
        # the launcher and the game, which is also the PATH.
        s.put("BLOOD.CFG", duke)
        s.put("BIN\\REDNECK.CFG", duke)
        s.run.make_dir("NONE")
        # A hidden DUKE3D.CFG is found; a SW.CFG marked system is not, or it would win.
        s.run.put_floppy("A", [("SW.CFG", sw, harness.ATTR_SYSTEM | harness.ATTR_ARCHIVE),
                               ("DUKE3D.CFG", duke, harness.ATTR_HIDDEN | harness.ATTR_ARCHIVE)])
        # Without a file the game ignores Quillrun: the player is asked, and a key goes on.
        s.scenario("none", "-launch GAME.COM", folder="C:\\NONE",
                   setup=["TSRMOUSE 2,-1", "PUSHKEY x"])
        s.scenario("two", "-launch GAME.COM", folder="C:\\TWO", setup=["TSRMOUSE 2,3"])
        s.scenario("hidden", "-launch GAME.COM", folder="A:\\", setup=["TSRMOUSE 1,1"])

    def test_no_configuration_file(self):
        out = self.outcome("none")
        self.assertNotIn("Configuration File", out.text)
        self.assertIn(launchrun.BANNER + launchrun.NO_CFG_WARNING + launchrun.MOUSE_READY +
                      launchrun.IGNORED_QUESTION + "GAME: ", out.text)
        self.assertEqual(out.game.buttonmap[:6], NO_MAP)
        self.assertEqual(out.game.buttonmap[6:], [0x7F] * 58)
        self.assertEqual(out.game.motion(), [(512, -256, 0)], "default scale 256 on both axes")
        self.assertGamePassed(out)
        self.assertVectorsRestored(out)

    def test_two_files_the_first_in_order_wins(self):
        out = self.outcome("two")
        self.assertEqual(out.text.count("Configuration File: "), 1, out.text)
        self.assertIn("Configuration File: SW.CFG\n", out.text)
        self.assertEqual(out.game.buttonmap[:6], SW_MAP)
        self.assertEqual(out.game.motion(), [(512, -768, 0)], "SW.CFG's scales: 256, -256")
        self.assertGamePassed(out)
        self.assertVectorsRestored(out)

    def test_hidden_file_is_found_system_file_is_not(self):
        out = self.outcome("hidden")
        self.assertIn("Configuration File: DUKE3D.CFG\n", out.text)
        self.assertEqual(out.game.buttonmap[:6], DUKE3D_MAP)
        self.assertGamePassed(out)
        self.assertVectorsRestored(out)


if __name__ == "__main__":
    harness.main()
