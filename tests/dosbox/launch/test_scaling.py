"""Scripted mouse motion and buttons as the game receives them, for scales from the
configuration file as plain products (-nocarry): the default, a negative scale, truncation
toward zero, and factors past 32767, held there so that no product wraps around 32 bits; with
the carry, Duke Nukem 3D's whole steps of 64 at -scale 20 (51.2 a mickey); and the start-up
warning for a scale that leaves an axis dead or makes one
mickey turn past the game's clamp (Duke Nukem 3D 1.3D from 2097152 on, Shadow Warrior 1.2
above 655360)."""

import unittest

import harness

import launchrun
from launchrun import OWN_DUKE3D_CFG, OWN_SW_CFG, axis_factor, scaled

DEAD = "gives no motion: write 65536 instead."
PAST = "exceeds the game's limit: write 65536."

# name, the file, MouseAnalogScale0, MouseAnalogScale1 (None: no such line), INT 33h function 3
# BX word, motion pairs of function 0Bh, the start-up warning for each axis (None: none)
CASES = [
    ("default", OWN_DUKE3D_CFG, None, None, 0x0001, [(-3, 1), (0, 7)], None, None),
    ("negative", OWN_DUKE3D_CFG, 131072, -65536, 0x0105, [(3, -2), (-7, 5)], None, None),
    ("truncate", OWN_DUKE3D_CFG, 300, -300, 0xFF07, [(5, 5), (-9, 9)], None, None),
    ("tozero", OWN_DUKE3D_CFG, -255, 255, 0x00FF, [(9, 9), (-32768, 32767)], DEAD, DEAD),
    ("wrap", OWN_DUKE3D_CFG, 2147483647, -2147483648, 0x0002,
     [(32767, -32768), (-32768, 1), (256, 512)], PAST, None),
    ("dukeedge", OWN_DUKE3D_CFG, 2097151, 256, 0x0000, [(1, 1)], None, None),
    ("swedge", OWN_SW_CFG, 655360, 256, 0x0000, [(1, 1)], None, None),
    ("swpast", OWN_SW_CFG, -655617, 100, 0x0000, [(1, 1)], PAST, DEAD),
]


# The carry: (name, -scale's percentages, motion pairs, what GAME.COM gets of each).
CARRIED = ("carry", "20,20", [(1, 1)] * 5, [(0, 0)] + [(64, 64)] * 4)


def held(factor):
    """-nocarry's factor: past 32767 (one mickey past every game's turn limit) it is held."""
    return max(-32767, min(32767, factor))


class ScaledMotion(launchrun.SessionTest, unittest.TestCase):
    # About the motion and the warnings' words: no question after them (input from NUL).
    STDIN = "NUL"

    @classmethod
    def build(cls, s):
        for name, own, scale0, scale1, buttons, pairs, *_ in CASES:
            cfg = "SW.CFG" if own == OWN_SW_CFG else "DUKE3D.CFG"
            s.put("%s\\%s" % (name.upper(), cfg),
                  launchrun.with_scales(launchrun.own_text(own), scale0, scale1))
            mouse = "TSRMOUSE -buttons 0x%04X %s" % (buttons, " ".join("%d,%d" % p for p in pairs))
            s.scenario(name, "-nocarry -launch GAME.COM -polls %d" % len(pairs),
                       folder="C:\\" + name.upper(), setup=[mouse])
        name, percents, pairs, _ = CARRIED
        s.put("%s\\DUKE3D.CFG" % name.upper(), launchrun.own_text(OWN_DUKE3D_CFG))
        mouse = "TSRMOUSE %s" % " ".join("%d,%d" % p for p in pairs)
        s.scenario(name, "-scale %s -launch GAME.COM -polls %d" % (percents, len(pairs)),
                   folder="C:\\" + name.upper(), setup=[mouse])

    def test_axes_and_buttons(self):
        for name, _, scale0, scale1, buttons, pairs, *_ in CASES:
            with self.subTest(name):
                out = self.outcome(name)
                f0 = held(axis_factor(65554 if scale0 is None else scale0))
                f1 = held(axis_factor(65554 if scale1 is None else scale1))
                expected = [(scaled(x, f0), scaled(y, f1), buttons & 0xFF) for x, y in pairs]
                self.assertEqual(out.game.motion(), expected, out.text)
                self.assertGamePassed(out)
                self.assertVectorsRestored(out)

    def test_the_carry_gives_whole_steps_of_the_game(self):
        name, _, _, expected = CARRIED
        out = self.outcome(name)
        self.assertEqual(out.game.motion(), [(x, y, 0) for x, y in expected], out.text)
        self.assertGamePassed(out)

    def test_a_dead_or_overshooting_scale_is_one_line_before_the_game(self):
        for name, own, scale0, scale1, _, _, *verdicts in CASES:
            with self.subTest(name):
                out = self.outcome(name)
                start = out.text.split(launchrun.MOUSE_READY)[0].split("\n", 3)[3]
                want = "".join("Warning: MouseAnalogScale%d = %d %s\n" % (axis, scale, verdict)
                               for axis, (scale, verdict) in
                               enumerate(zip((scale0, scale1), verdicts)) if verdict)
                cfg = "SW.CFG" if own == OWN_SW_CFG else "DUKE3D.CFG"
                self.assertEqual(start, "Configuration File: %s\n%s" % (cfg, want), out.text)


if __name__ == "__main__":
    harness.main()
