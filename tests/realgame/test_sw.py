"""The shareware Shadow Warrior 1.2 through QUILLRUN: what its own demo file records, tic by tic,
for each mouse script and CFG (one poll, one record: the n-th motion pair is the n-th record).
The runner ends every script with a walk out of the start sector, which ends the level.

Shadow Warrior applies MouseAnalogScale0/1 a second time on top of Quillrun's factor: 65536
turns a mickey into an angvel of 1, 32768 into a quarter, 131072 into four; a negative scale
flips twice and so reverses nothing.  Pushing the mouse away is forward (vel), clamped to 2560
as the turn is to 100."""

import realgame
from realgame import IGNORED, READY, WHEEL_LINE, Case

BANNER = realgame.BANNER + ["Configuration File: SW.CFG"]
CONTROLLER_WARNING = realgame.controller_warning(realgame.SW, 1)

FIRE = 1 << 17
# The tic after the Mouse_Aiming button is let go.
AIM_RELEASED = 1 << 12
# The weapon field's values for Next_Weapon and Previous_Weapon.
NEXT_WEAPON, PREVIOUS_WEAPON = 2, 15
# The space bar, which the runner presses for the bonus screen once a second whatever the
# game is doing: it may show in any tic and is left out of the comparisons.
SPACE_BAR = 1 << 31
MAX_TURN = 100


def R(vel=0, svel=0, angvel=0, aimvel=0, bits=0):
    return (vel, svel, angvel, aimvel, bits)


ZERO = R()
AIM = {"MouseAiming": 1, "MouseButton2": "Mouse_Aiming"}

CASES = []


def case(c, records, quillrun=(READY,), external=True):
    c.records, c.quillrun, c.external = records, list(quillrun), external
    CASES.append(c)


case(Case("turn", mouse="8,0 -8,0 150,0 -150,0 0,0", model=True,
          doc="Turning both ways, a mickey per unit, and the game's clamp"),
     [R(angvel=8), R(angvel=-8), R(angvel=MAX_TURN), R(angvel=-MAX_TURN), ZERO])
case(Case("move", mouse="0,-3 0,3 0,0", doc="Forward (the mouse pushed away) and back"),
     [R(384), R(-384), ZERO])
case(Case("scale_half", mouse="0,-4 0,4 8,0 -8,0 0,0",
          cfg={"MouseAnalogScale0": 32768, "MouseAnalogScale1": 32768}, model=True,
          doc="A scale of 0.5 gives a quarter: the game applies it once more"),
     [R(128), R(-128), R(angvel=2), R(angvel=-2), ZERO])
case(Case("scale_double", mouse="0,-3 0,3 8,0 -8,0 0,0",
          cfg={"MouseAnalogScale0": 131072, "MouseAnalogScale1": 131072}, model=True,
          doc="A scale of 2 gives four times"),
     [R(1536), R(-1536), R(angvel=32), R(angvel=-32), ZERO])
case(Case("scale_negative", mouse="0,-3 0,3 8,0 -8,0 0,0",
          cfg={"MouseAnalogScale0": -65536, "MouseAnalogScale1": -65536},
          doc="A negative scale reverses nothing: it is applied twice"),
     [R(384), R(-384), R(angvel=8), R(angvel=-8), ZERO])
case(Case("fire", mouse="-presses 1,1,0 0,0*3", doc="The left button held is Fire"),
     [R(bits=FIRE), R(bits=FIRE), ZERO])
case(Case("strafe", mouse="-presses 2,2,2,0 8,0 -8,0 0,-3 0,0",
          doc="The right button held is Strafe: sideways motion instead of turning"),
     [R(svel=1024), R(svel=-1024), R(384), ZERO])
# With Mouse_Aiming held (MouseAiming = 1) the moving axis aims and moves nothing; letting go
# shows for one tic.  An aiming step is 1024 of the value (4 mickeys at 65536): the game alone
# makes 3 mickeys a whole step (-1, 1, -3 for -3, 3, -10), Quillrun hands it whole steps only,
# so -3 and 3 net out and -10 aims -2, with what is left waiting for aiming, not for moving.
case(Case("aim", mouse="-presses 4,4,4 0,-3 0,3 0,-10 0,0", cfg=AIM,
          doc="The middle button as Mouse_Aiming held: vertical motion aims, in whole steps"),
     [ZERO, ZERO, R(aimvel=-2), R(bits=AIM_RELEASED)])
case(Case("aim_inverted", mouse="-presses 4,4,4 0,-3 0,3 0,-10 0,0",
          cfg=dict(AIM, MouseInvert=1), doc="MouseInvert flips the aiming"),
     [ZERO, ZERO, R(aimvel=2), R(bits=AIM_RELEASED)])
case(Case("wheel", mouse="-wheel 1,0,-1,0 0,0 0,0 0,0 0,0", model=True,
          doc="The wheel with a wheel driver: Next_Weapon and Previous_Weapon"),
     [R(bits=NEXT_WEAPON), ZERO, R(bits=PREVIOUS_WEAPON), ZERO], quillrun=[READY, WHEEL_LINE])
# The game reads the mouse driver itself then, with its own scaling.
case(Case("controller_1", mouse="8,0 0,0", cfg={"ControllerType": 1},
          keys="y", doc="ControllerType 1: Quillrun warns and asks, y starts the game, which "
                         "ignores the block"),
     [R(angvel=5), ZERO], quillrun=CONTROLLER_WARNING + [READY, IGNORED], external=False)


def model_record(axes, buttons, scale):
    """The record the game makes of a poll whose block GAME.COM printed, the player facing
    angle 0 (moving before any turn), as measured: the file's scale once more on each axis,
    x = floor(value * scale / 65536); turning ceil(|x| / 256) with x's sign, moving
    -32 * ceil(x / 64), each clamped."""
    def x(value):
        return value * scale // 65536
    def away(v, step):
        return -(-v // step) if v > 0 else -(v // -step) if v < 0 else 0
    bits = (FIRE if buttons & 1 else 0) | (PREVIOUS_WEAPON if buttons & 0x100 else 0) | \
        (NEXT_WEAPON if buttons & 0x200 else 0)
    turn = max(-MAX_TURN, min(MAX_TURN, away(x(axes[0]), 256)))
    move = max(-2560, min(2560, -32 * -(-x(axes[1]) // 64)))
    return R(move, 0, turn, 0, bits)


def check(test, case, result):
    realgame.check_run(test, result, case.quillrun, case.external)
    records = [r[:4] + (r.bits & ~SPACE_BAR,) for r in result.records]
    n = len(case.records)
    test.assertGreater(len(records), n, "the level ended before the walk out")
    test.assertEqual(records[:n], case.records)
    if case.model:
        model = result.model
        test.assertEqual(model.failures, [], model.text)
        scale = case.cfg.get("MouseAnalogScale0", 65536)
        expected = [model_record(axes, buttons, scale) for axes, buttons in model.polls]
        test.assertEqual(records[:len(expected)], expected)


if __name__ == "__main__":
    realgame.main(CASES, check, realgame.run_sw)
