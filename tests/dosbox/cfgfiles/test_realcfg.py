"""Every real configuration file of the fixtures, under its game's name in a folder of its
own, as the stand-in game finds it in the block: the six button codes, the rest of the maps
untouched, and the scales in the axes of a scripted motion; and the start-up warnings: none
of them says ControllerType = 3, and one leaves both axes dead, after which the game runs all
the same."""

import unittest

import harness

import launchrun

# fixture, name the game gives it, codes of MouseButton0, MouseButtonClicked0, MouseButton1,
# MouseButtonClicked1, MouseButton2, MouseButtonClicked2 (the block's order), the two scales
# divided by 256, ControllerType as the warning quotes it ("": not set)
FILES = [
    ("duke3d-dos-setup.cfg", "DUKE3D.CFG", [5, 63, 4, 6, 0, 63], 256, 256, "1"),
    ("duke3d-lf-blank-first-line.cfg", "DUKE3D.CFG", [5, 63, 9, 6, 0, 63], 0, 0, "1"),
    ("duke3d-56-keys.cfg", "DUKE3D.CFG", [5, 63, 4, 6, 0, 63], 256, 256, "1"),
    ("duke3d-port-controls-first.cfg", "DUKE3D.CFG", [5, 63, 4, 63, 0, 63], 256, 256, ""),
    ("duke3d-port-unknwn-keys.cfg", "DUKE3D.CFG", [5, 63, 4, 63, 0, 63], 256, 256, "1"),
    ("duke3d-port-18-keys.cfg", "DUKE3D.CFG", [63] * 6, 256, 256, "1"),
    ("blood-dos-setup.cfg", "BLOOD.CFG", [13, 63, 0, 12, 14, 63], 256, 256, "1"),
    ("sw-port-broken-header.cfg", "SW.CFG", [5, 63, 6, 63, 63, 63], 256, -256, "1"),
]
MOTION = (3, -2)
BUTTONS = 0x0105  # a wheel count in BH, the left and middle buttons in BL


def scenario_name(i):
    return "real%d" % i


class RealConfigurationFiles(launchrun.SessionTest, unittest.TestCase):
    @classmethod
    def build(cls, s):
        for i, (fixture, as_name, *_) in enumerate(FILES):
            folder = "REAL%d" % i
            s.put("%s\\%s" % (folder, as_name),
                  launchrun.fixture_text("real-cfg/" + fixture))
            # The player, asked whether to start a game that will ignore Quillrun, says yes.
            s.scenario(scenario_name(i), "-launch GAME.COM", folder="C:\\" + folder,
                       setup=["TSRMOUSE -buttons 0x%04X %d,%d" % ((BUTTONS,) + MOTION),
                              "PUSHKEY y"])

    def test_each_file_gives_its_codes_and_scales(self):
        for i, (fixture, as_name, codes, scale0, scale1, controller) in enumerate(FILES):
            with self.subTest(fixture):
                out = self.outcome(scenario_name(i))
                dead = "".join("Warning: MouseAnalogScale%d = 0 gives no motion: write 65536 "
                               "instead.\n" % axis
                               for axis, scale in enumerate((scale0, scale1)) if scale == 0)
                self.assertIn("Configuration File: %s\n" % as_name
                              + launchrun.controller_warning(as_name, controller) + dead
                              + launchrun.MOUSE_READY + launchrun.IGNORED_QUESTION + "GAME: ",
                              out.text)
                self.assertEqual(out.game.buttonmap[:6], codes, out.text)
                self.assertEqual(out.game.buttonmap[6:], [0x7F] * 58, out.text)
                self.assertEqual(out.game.analogaxesmap, [0, 5] + [0x7F] * 4, out.text)
                self.assertEqual(out.game.digitalaxesmap, [0x7F] * 12, out.text)
                self.assertEqual(out.game.motion(),
                                 [(MOTION[0] * scale0, MOTION[1] * scale1, BUTTONS & 0xFF)],
                                 out.text)
                self.assertEqual(out.exit_code, 0, out.text)
                self.assertGamePassed(out)
                self.assertVectorsRestored(out)


if __name__ == "__main__":
    harness.main()
