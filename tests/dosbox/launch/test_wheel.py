"""The mouse wheel end to end: QUILLRUN -launch GAME.COM with a real Duke Nukem 3D
configuration and the scripted mouse with and without the wheel extension.  With a wheel the
game finds two more rows mapped and each notch as one press; without the extension, or with
-nowheel, it receives the block and the samples it always did, byte for byte."""

import unittest

import harness
import launchrun
from launchrun import DUKE3D_CFG

# The driver's wheel counts for the polls (positive = down) and what each poll must bring:
# BL's left button, and the wheel's buttons 8 (up) and 9 (down), one poll each per notch.
NOTCHES = [1, 0, -2, 0, 0, 0, 3, 0, 0, 0]
UP, DOWN = 0x100, 0x200
WHEEL_POLLS = [DOWN, 0, UP, 0, UP, 0, DOWN, 0, DOWN, 0]
# BH of the button word stands in for what an old driver leaves there.
MOUSE = "TSRMOUSE -buttons 0x0301 3,-2 -1,4"
WHEEL = " -wheel " + ",".join(str(n) for n in NOTCHES)
GAME = "-launch GAME.COM -polls %d" % len(NOTCHES)
# Duke Nukem 3D's codes (the file's KeyDefinitions order): Fire / none, Strafe / Open,
# Move_Forward / none on the buttons; Previous_Weapon 51, Next_Weapon 50, Inventory_Left 30,
# Inventory_Right 31; a double-click of a wheel button is given no function (63).
BUTTONS = [5, 63, 4, 6, 0, 63]
TODAY = BUTTONS + [0x7F] * 58


def wheel_rows(up, down):
    return BUTTONS + [0x7F] * 10 + [up, 63, down, 63] + [0x7F] * 44


class Wheel(launchrun.SessionTest, unittest.TestCase):
    # The players' file says ControllerType = 1: about the wheel, not the question it brings.
    STDIN = "NUL"

    @classmethod
    def build(cls, s):
        s.put("DUKE\\DUKE3D.CFG", launchrun.fixture_text(DUKE3D_CFG))
        # The emulator's own mouse driver, before TSRMOUSE takes its place for good.
        s.scenario("own", "-launch GAME.COM -wheelapi -polls 2", folder="C:\\DUKE")
        s.scenario("wheel", GAME, folder="C:\\DUKE", setup=[MOUSE + WHEEL])
        s.scenario("chosen", "-wheel Inventory_Left,Inventory_Right " + GAME, folder="C:\\DUKE",
                   setup=[MOUSE + WHEEL])
        s.scenario("missing", "/WHEEL Jump_Twice,Next_Weapon " + GAME, folder="C:\\DUKE",
                   setup=[MOUSE + WHEEL])
        s.scenario("noext", GAME, folder="C:\\DUKE", setup=[MOUSE])
        s.scenario("nowheel", "-nowheel " + GAME, folder="C:\\DUKE", setup=[MOUSE + WHEEL])
        s.scenario("badvalue", "-wheel Next_Weapon " + GAME, folder="C:\\DUKE",
                   setup=[MOUSE + WHEEL])
        # The game resets the driver before its first poll, as DOS/32A and the stand-alone
        # DOS/4GW do at their start, and the driver then keeps the wheel off until it is asked
        # for it again.
        s.scenario("reset", "-launch GAME.COM -reset -polls %d" % len(NOTCHES),
                   folder="C:\\DUKE", setup=[MOUSE + WHEEL])

    def assertToday(self, out):
        """The block and the samples of a launcher without wheel support: every field."""
        g = out.game
        self.assertGamePassed(out)
        self.assertEqual(g.fields, {"id": "DEAD", "intnum": "0060", "command": "0000"})
        self.assertEqual(g.start_input, ((0,) * 6, 0))
        self.assertEqual(g.buttonmap, TODAY)
        self.assertEqual(g.analogaxesmap, [0, 5] + [0x7F] * 4)
        self.assertEqual(g.digitalaxesmap, [0x7F] * 12)
        self.assertEqual(g.motion(), [(768, -512, 1), (-256, 1024, 1)] + [(0, 0, 1)] * 8)
        self.assertNotIn("Wheel:", out.text)
        self.assertNotIn("wheel", out.text.split("GAME: ")[0].lower())

    def test_the_emulators_own_driver(self):
        """DOSBox-X's driver has the wheel extension, DOSBox 0.74's has not."""
        out = self.outcome("own")
        self.assertGamePassed(out)
        if harness.emulator() == harness.DOSBOX_X:
            self.assertIn(launchrun.MOUSE_READY + "Mouse wheel: up Previous_Weapon, down "
                          "Next_Weapon\n", out.text)
            self.assertRegex(out.text, r"\nMouse driver, INT 33h AX=0011h: AX=574D "
                                       r"CX=[0-9A-F]{3}[13579BDF]\n")
            self.assertEqual(out.game.buttonmap, wheel_rows(51, 50))
        else:
            self.assertNotIn("Mouse wheel", out.text)
            self.assertNotRegex(out.text, r"AX=0011h: AX=574D")
            self.assertEqual(out.game.buttonmap, TODAY)
        self.assertVectorsRestored(out)

    def test_with_a_wheel_each_notch_is_one_press_of_its_row(self):
        out = self.outcome("wheel")
        self.assertGamePassed(out)
        self.assertIn(launchrun.MOUSE_READY + "Mouse wheel: up Previous_Weapon, down "
                      "Next_Weapon\nGAME: ", out.text)
        self.assertEqual(out.game.buttonmap, wheel_rows(51, 50))
        self.assertEqual([b for _, _, b in out.game.motion()], [1 | w for w in WHEEL_POLLS])
        self.assertIn("\nWheel: 2 presses up, 3 down\n", out.text)
        self.assertVectorsRestored(out)

    def test_the_option_chooses_the_functions(self):
        out = self.outcome("chosen")
        self.assertGamePassed(out)
        self.assertEqual(out.game.buttonmap, wheel_rows(30, 31))
        self.assertIn("\nWheel: 2 presses up, 3 down\n", out.text)

    def test_a_name_not_in_the_file_leaves_its_row_unmapped_and_says_so(self):
        out = self.outcome("missing")
        self.assertGamePassed(out)
        self.assertIn('Warning: "Jump_Twice" is not a key of [KeyDefinitions]:\n  wheel up does '
                      'nothing.\nMouse wheel: ', out.text)
        self.assertEqual(out.game.buttonmap, BUTTONS + [0x7F] * 12 + [50, 63] + [0x7F] * 44)
        self.assertEqual([b for _, _, b in out.game.motion()],
                         [1 | (w & DOWN) for w in WHEEL_POLLS])

    def test_the_wheel_survives_a_reset_of_the_driver_by_the_game(self):
        """The first poll after the reset turns the wheel on again before it reads it: every
        notch arrives in its own poll."""
        out = self.outcome("reset")
        self.assertGamePassed(out)
        self.assertIn("\nMouse driver, INT 33h AX=0000h: AX=FFFF BX=0003\nPoll 1: ", out.text)
        self.assertEqual([b for _, _, b in out.game.motion()],
                         [1 | w for w in WHEEL_POLLS])
        self.assertIn("\nWheel: 2 presses up, 3 down\n", out.text)
        self.assertVectorsRestored(out)

    def test_without_the_extension_the_game_gets_what_it_always_got(self):
        self.assertToday(self.outcome("noext"))

    def test_nowheel_leaves_the_wheel_alone(self):
        self.assertToday(self.outcome("nowheel"))

    def test_a_bad_value_starts_no_game(self):
        out = self.outcome("badvalue")
        self.assertGameNotRun(out)
        self.assertIn('ERROR: "Next_Weapon" is not two function names.\n', out.text)
        self.assertEqual(out.exit_code, 1)
        self.assertVectorsRestored(out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
