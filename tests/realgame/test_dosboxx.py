"""The shareware Duke Nukem 3D 1.3D through QUILLRUN in DOSBox-X, whose own INT 33h driver (with
the wheel extension) gets real motion and buttons from Node while the game's graphics are on:
a steady motion every 100 ms, so that about every third tic brings a step.  What each record
holds then depends on when the steps land, not only on the script: the checks are what every
record must show (the sign, a whole number of mickeys times Quillrun's factor, the clamp, the
buttons), and that the motion reached the game in many tics."""

import realgame
from realgame import Case

from test_duke import FIRE, LEVEL_TICS, MAX_SPEED, MAX_TURN

FIELDS = ("avel", "horz", "fvel", "svel")
# The tics in which a step must show at the least: the level's 208 tics last about 7 s, 70
# steps of 100 ms.
MIN_MOVING_TICS = 30

CASES = []


def case(c, field, allowed, bits=0):
    """field: the one motion field that moves; allowed(value): what each of its values may
    be (0 always may: a tic without a step); bits: every record's bits."""
    c.field, c.allowed, c.bits = field, allowed, bits
    CASES.append(c)


# DOSBox-X's driver counts a pixel of relative motion as a mickey; the file's scale of 65536
# makes 4 units of turn and 128 of speed of each.  The first tic also gets the motion of the
# level's loading, which on a slow machine may reach the game's clamp.
case(Case("turn", play={"motion": [2, 0]}, doc="Turning right: 4 per mickey"),
     "avel", lambda v: v > 0 and (v % 4 == 0 or v == MAX_TURN))
case(Case("turn_clamp", play={"motion": [-40, 0]}, doc="Turning left fast: the game's clamp"),
     "avel", lambda v: v == -MAX_TURN)
case(Case("forward_fire", play={"motion": [0, -1], "buttons": [0]},
          doc="The mouse pushed away with the left button held: forward and Fire"),
     "fvel", lambda v: v > 0 and (v % 128 == 0 or v == MAX_SPEED), bits=FIRE)
case(Case("strafe", play={"motion": [2, 0], "buttons": [1]},
          doc="The right button held: sideways instead of turning"),
     "svel", lambda v: v > 0)
case(Case("scale_negative", play={"motion": [2, 0]}, cfg={"MouseAnalogScale0": -32768},
          doc="A scale of -0.5 reverses the turn and halves it: -2 per mickey"),
     "avel", lambda v: v < 0 and (v % 2 == 0 or v == -MAX_TURN))


def check(test, case, result):
    # DOSBox-X's own driver has the wheel extension.
    realgame.check_run(test, result, [realgame.READY, realgame.WHEEL_LINE])
    # A DOSBox-X slowed down by a busy machine lets the game record a few tics more (up to
    # 212 seen) before the level's end takes effect; DOSBox 0.74 always gave 208.
    test.assertGreaterEqual(len(result.records), LEVEL_TICS)
    moving = result.field(case.field)
    test.assertEqual([v for v in moving if v and not case.allowed(v)], [], moving)
    test.assertGreaterEqual(len([v for v in moving if v]), MIN_MOVING_TICS, moving)
    for other in FIELDS:
        if other != case.field:
            test.assertEqual(set(result.field(other)), {0}, other)
    test.assertEqual(set(result.field("bits")), {case.bits})


if __name__ == "__main__":
    realgame.main(CASES, check)
