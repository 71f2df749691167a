"""Slow motion on the real games: a mickey a poll at a lowered speed, what the player moved
against what the game's own records got, summed over the run.  Each game turns a poll's value
into whole steps of its own; Quillrun hands it whole steps only and carries the rest to the
next poll, so the total is what the player moved, within one step, and never more.

Duke Nukem 3D 1.3D: turning a 64th of axis 0 toward zero, strafing 32 per 8, moving 32 per 64
(rounded down), aiming a 186th toward zero.  Shadow Warrior 1.2 at its 65536: turning a 256th,
strafing and moving 32 per 64, aiming a 1024th, each small value made a whole step.  With
-nocarry (and with the game's own mouse) slow motion gives Duke nothing and Shadow Warrior a
step for every poll, as it did before the carry."""

import realgame
from realgame import IGNORED, READY, Case

import test_duke
import test_sw

CASES = []
# Duke's last tic of the level is its own: the sums are over the script's polls.
MOVED = {}


def case(game, c, field, moved, step, factors=None, quillrun=None, external=True):
    """A case of game (test_duke or test_sw): the sum of the records' field over the script's
    polls must be moved, within one step (step: the game's unit for one of its steps in that
    field), never past it; factors: QUILLRUN's factors line."""
    c.game, c.field, c.moved, c.step, c.external = game, field, moved, step, external
    c.quillrun = quillrun or ([factors] if factors else []) + [READY]
    CASES.append(c)


ONE = "Mouse factors: across %s, up and down %s"
AIM = {"MouseAiming": 1, "MouseButton2": "Mouse_Aiming"}

# Duke Nukem 3D: the table's rows, each against what the player moved in game units.
case(test_duke, Case("duke_scale20", mouse="1,0*60", options="-scale 20,100", model=True,
                     doc="Duke, -scale 20: 60 polls of +1 turn 48 (60 x 256 x 0.2 / 64)"),
     "avel", 48, 1, ONE % ("51.2", "256"))
case(test_duke, Case("duke_scale10", mouse="1,0*60", options="-scale 10,100",
                     doc="Duke, -scale 10: 60 polls of +1 turn 24 (60 x 25.6 / 64)"),
     "avel", 24, 1, ONE % ("25.6", "256"))
case(test_duke, Case("duke_scale30", mouse="1,0*30 2,0*30", options="-scale 30,100",
                     doc="Duke, -scale 30: 30 polls of +1 and 30 of +2 turn 108"),
     "avel", 108, 1, ONE % ("76.8", "256"))
case(test_duke, Case("duke_move20", mouse="0,-1*60", options="-scale 100,20",
                     doc="Duke, -scale 100,20: 60 polls of dy -1 move fvel 1536 in all"),
     "fvel", 1536, 32, ONE % ("256", "51.2"))
case(test_duke, Case("duke_strafe20", mouse="-buttons 2 1,0*60", options="-scale 20,100",
                     doc="Duke, Strafe held, -scale 20: 60 polls of +1 strafe svel 12288"),
     "svel", 12288, 32, ONE % ("51.2", "256"))
case(test_duke, Case("duke_aim20", mouse="-buttons 4 0,-1*60", cfg=AIM,
                     options="-scale 100,20",
                     doc="Duke, Mouse_Aiming held, -scale 100,20: 60 polls of dy -1 aim 16"),
     "horz", -16, 1, ONE % ("256", "51.2"))
# The game alone: with -nocarry, and with its own mouse, a mickey a poll turns nothing.
case(test_duke, Case("duke_scale20_nocarry", mouse="1,0*60", options="-nocarry -scale 20,100",
                     doc="Duke, -nocarry -scale 20: the plain product, 60 polls of +1 turn 0"),
     "avel", 0, 0, ONE % ("51", "256"))
case(test_duke, Case("duke_own_mouse", mouse="1,0*60", cfg={"ControllerType": 1}, keys="y",
                     doc="Duke's own mouse (ControllerType 1): 60 polls of +1 turn 0"),
     "avel", 0, 0, quillrun=test_duke.CONTROLLER_WARNING + [READY, IGNORED], external=False)

# Shadow Warrior at its 65536: a 256th of axis 0 is one step of turning.  Its script ends with
# a walk of 30 polls out of the level, so 32 polls of TSRMOUSE's 64 are left.
case(test_sw, Case("sw_scale50", mouse="1,0*32", options="-scale 50,100", model=True,
                   doc="Shadow Warrior, -scale 50: 32 polls of +1 turn 16"),
     "angvel", 16, 1, ONE % ("128", "256"))
case(test_sw, Case("sw_scale30", mouse="1,0*32", options="-scale 30,100",
                   doc="Shadow Warrior, -scale 30: 32 polls of +1 turn 9.6"),
     "angvel", 9.6, 1, ONE % ("76.8", "256"))
# Strafing's step divides turning's (256 of the value): within one turning step, 128 of svel.
case(test_sw, Case("sw_strafe20", mouse="-buttons 2 1,0*32", options="-scale 20,100",
                   doc="Shadow Warrior, Strafe held, -scale 20: 32 polls of +1 strafe 819.2"),
     "svel", 819.2, 128, ONE % ("51.2", "256"))
# The middle button holds Mouse_Aiming for the 32 polls, then the left one walks out.
case(test_sw, Case("sw_aim20", mouse="-presses " + ",".join(["4"] * 32) + " -buttons 1 0,-1*32",
                   options="-scale 100,20",
                   cfg=dict(AIM, MouseButton0="Move_Forward"),
                   doc="Shadow Warrior, Mouse_Aiming held, -scale 100,20: 32 polls of dy -1 "
                       "aim 1.6"),
     "aimvel", -1.6, 1, ONE % ("256", "51.2"))
# The file's MouseAnalogScale1 = 100000: a moving step of 41.9 units, which the game rounds up;
# written rounded down, every step counts (toward zero, none would).  The left button walks out.
case(test_sw, Case("sw_move_own_scale", mouse="-presses " + ",".join(["0"] * 32) +
                   " -buttons 1 0,-1*32", options="-scale 100,10",
                   cfg={"MouseAnalogScale1": 100000, "MouseButton0": "Move_Forward"},
                   doc="Shadow Warrior, MouseAnalogScale1 = 100000, -scale 100,10: 32 polls of "
                       "dy -1 move vel 953.7"),
     "vel", 953.7, 32, ONE % ("256", "39.06"))
case(test_sw, Case("sw_scale50_nocarry", mouse="1,0*32", options="-nocarry -scale 50,100",
                   doc="Shadow Warrior, -nocarry -scale 50: every poll of +1 turns 1"),
     "angvel", 32, 0, ONE % ("128", "256"))


def run(c):
    return realgame.run_duke(c) if c.game is test_duke else realgame.run_sw(c)


def check(test, c, result):
    realgame.check_run(test, result, c.quillrun, c.external)
    polls = len(c.pairs())
    got = sum(getattr(r, c.field) for r in result.records[:polls])
    # Within one step of what the player moved, and nothing invented.
    test.assertLessEqual(abs(got), abs(c.moved), [tuple(r) for r in result.records[:polls]])
    test.assertGreaterEqual(abs(got), abs(c.moved) - c.step, result.records[:polls])
    if c.moved:
        test.assertEqual(got > 0, c.moved > 0)
    if c.model:
        # GAME.COM got the same values through the same script: the game's rules applied to
        # them give the game's records.
        test.assertEqual(result.model.failures, [], result.model.text)
        if c.game is test_duke:
            want = [test_duke.model_record(a, b) for a, b in result.model.polls]
        else:
            want = [test_sw.model_record(a, b, c.cfg.get("MouseAnalogScale0", 65536))
                    for a, b in result.model.polls]
        test.assertEqual([tuple(r)[:4] for r in result.records[:len(want)]],
                         [w[:4] for w in want])


if __name__ == "__main__":
    realgame.main(CASES, check, run)
