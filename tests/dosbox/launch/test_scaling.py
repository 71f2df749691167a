"""Scripted mouse motion and buttons as the game receives them, for scales from the
configuration file: the default, a negative scale, truncation toward zero, and products that
wrap around 32 bits."""

import unittest

import harness

import launchrun
from launchrun import OWN_DUKE3D_CFG, axis_factor, scaled

# name, MouseAnalogScale0, MouseAnalogScale1 (None: no such line), INT 33h function 3 BX
# word, motion pairs of function 0Bh
CASES = [
    ("default", None, None, 0x0001, [(-3, 1), (0, 7)]),
    ("negative", 131072, -65536, 0x0105, [(3, -2), (-7, 5)]),
    ("truncate", 300, -300, 0xFF07, [(5, 5), (-9, 9)]),
    ("tozero", -255, 255, 0x00FF, [(9, 9), (-32768, 32767)]),
    ("wrap", 2147483647, -2147483648, 0x0002, [(32767, -32768), (-32768, 1), (256, 512)]),
]


class ScaledMotion(launchrun.SessionTest, unittest.TestCase):
    @classmethod
    def build(cls, s):
        duke = launchrun.own_text(OWN_DUKE3D_CFG)
        for name, scale0, scale1, buttons, pairs in CASES:
            s.put("%s\\DUKE3D.CFG" % name.upper(), launchrun.with_scales(duke, scale0, scale1))
            mouse = "TSRMOUSE -buttons 0x%04X %s" % (buttons, " ".join("%d,%d" % p for p in pairs))
            s.scenario(name, "-launch GAME.COM -polls %d" % len(pairs),
                       folder="C:\\" + name.upper(), setup=[mouse])

    def test_axes_and_buttons(self):
        for name, scale0, scale1, buttons, pairs in CASES:
            with self.subTest(name):
                out = self.outcome(name)
                f0 = axis_factor(65554 if scale0 is None else scale0)
                f1 = axis_factor(65554 if scale1 is None else scale1)
                expected = [(scaled(x, f0), scaled(y, f1), buttons & 0xFF) for x, y in pairs]
                self.assertEqual(out.game.motion(), expected, out.text)
                self.assertGamePassed(out)
                self.assertVectorsRestored(out)


if __name__ == "__main__":
    harness.main()
