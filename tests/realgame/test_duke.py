"""The shareware Duke Nukem 3D 1.3D through QUILLRUN: what its own demo file records, tic by tic,
for each mouse script and CFG.  One game tic is one poll of the handler and one record, so the
n-th motion pair of the script is the n-th record.  The level ends by itself after 208 tics.

The file's MouseAnalogScale0/1 of 65536 give Quillrun's factor 256 per mickey; the game turns
axis 0 into avel (a 64th of it, truncated, clamped to +-127) and axis 1 into fvel (about half
of it in steps of 32, reversed: pushing the mouse away is forward), the player's speeds rotated
by its angle into world x and y, so a script moves before it turns."""

import realgame
from realgame import IGNORED, READY, WHEEL_LINE, Case

# The level's length in tics: the start sector ends it by itself.
LEVEL_TICS = 208
EXTERNAL = realgame.EXTERNAL % 0x60
BANNER = realgame.BANNER + ["Configuration File: DUKE3D.CFG"]
CONTROLLER_WARNING = realgame.controller_warning(realgame.DUKE, 1)

# bits: Fire, Inventory_Left and _Right, the double-click of the right button
# (Open), and the weapon field (bits 8-11) with its Previous_Weapon and Next_Weapon values.
FIRE = 1 << 2
INVENTORY_LEFT, INVENTORY_RIGHT = 1 << 20, 1 << 27
OPEN = 1 << 29
PREVIOUS_WEAPON, NEXT_WEAPON = 11 << 8, 12 << 8
# The game's limits: the largest turn and the largest speed.
MAX_TURN, MAX_SPEED = 127, 2880
# The speed that the Move_Forward function gives.
MOVE_FORWARD_SPEED = 2560


def R(avel=0, horz=0, fvel=0, svel=0, bits=0):
    return (avel, horz, fvel, svel, bits)


ZERO = R()

# Each entry: the case, the records it must begin with, and the record every later tic of the
# level must repeat (what a held button gives, or nothing).  quillrun: QUILLRUN's lines after
# its banner, before the game; external: whether the game takes the block.
CASES = []


def case(c, records, then=ZERO, quillrun=(READY,), external=True):
    c.records, c.then, c.quillrun, c.external = records, then, list(quillrun), external
    CASES.append(c)


case(Case("turn", mouse="8,0 8,0 -8,0 -40,0 40,0 -100,0", model=True,
          doc="Turning both ways, 4 per mickey, and the game's clamp"),
     [R(32), R(32), R(-32), R(-MAX_TURN), R(MAX_TURN), R(-MAX_TURN)])
case(Case("move", mouse="0,-3 0,-3 0,3 0,1 0,-100 0,100", model=True,
          doc="Forward (the mouse pushed away) and back, and the speed's clamp"),
     [R(fvel=384), R(fvel=384), R(fvel=-384), R(fvel=-128), R(fvel=MAX_SPEED),
      R(fvel=-MAX_SPEED)])
case(Case("fire", mouse="-buttons 1 0,0", model=True, doc="The left button held is Fire"),
     [R(bits=FIRE)], then=R(bits=FIRE))
case(Case("strafe", mouse="-buttons 2 8,0 -8,0 0,-3",
          doc="The right button held is Strafe: sideways motion instead of turning"),
     [R(svel=MAX_SPEED), R(svel=-MAX_SPEED), R(fvel=384)])
case(Case("move_button", mouse="-buttons 4 0,0", doc="The middle button held is Move_Forward"),
     [R(fvel=MOVE_FORWARD_SPEED)], then=R(fvel=MOVE_FORWARD_SPEED))
# The right button: a second press within 16 tics of the first is the double-click's Open,
# for as long as it is held; one 17 tics after the last is none.
case(Case("double_click",
          mouse="-presses 0,2,0,2,2,2,0,0,0,0,2" + ",0" * 16 + ",2,2,0 0,0",
          doc="A double-click of the right button is Open while it is held"),
     [ZERO] * 3 + [R(bits=OPEN)] * 3 + [ZERO] * 24)
case(Case("scale_half", mouse="0,-4 0,4 8,0 -8,0 1,0 -1,0 3,0 -3,0",
          cfg={"MouseAnalogScale0": 32768, "MouseAnalogScale1": 32768},
          doc="A scale of 0.5 halves turning and moving"),
     [R(fvel=256), R(fvel=-256), R(16), R(-16), R(2), R(-2), R(6), R(-6)])
case(Case("scale_odd", mouse="0,-1 0,1 0,-5 0,5 1,0 -1,0 5,0 -5,0", model=True,
          cfg={"MouseAnalogScale0": 100000, "MouseAnalogScale1": 100000}, options="-nocarry",
          doc="-nocarry, a factor that is no multiple of 64 (390): turning truncates towards 0, "
              "moving rounds down to a step of 32"),
     [R(fvel=192), R(fvel=-224), R(fvel=960), R(fvel=-992), R(6), R(-6), R(30), R(-30)])
# With the carry the same motion at 390.6 a mickey: whole steps of 64 only, so moving back
# gives back what moving forward took (-192, not -224), and nothing waits at the end.
case(Case("scale_odd_carry", mouse="0,-1 0,1 0,-5 0,5 1,0 -1,0 5,0 -5,0", model=True,
          cfg={"MouseAnalogScale0": 100000, "MouseAnalogScale1": 100000},
          doc="The carry, a factor of 390.6: whole steps, and back is as far as forth"),
     [R(fvel=192), R(fvel=-192), R(fvel=960), R(fvel=-960), R(6), R(-6), R(30), R(-30)])
case(Case("scale_negative", mouse="0,-4 0,4 8,0 -8,0 1,0 3,0",
          cfg={"MouseAnalogScale0": -65536, "MouseAnalogScale1": -98304},
          doc="Negative scales reverse turning and moving"),
     [R(fvel=-768), R(fvel=768), R(-32), R(32), R(-4), R(-12)])
# With another controller type the game reads the mouse driver itself, with its own scaling,
# and never raises the vector.
case(Case("controller_1", mouse="8,0 8,0 0,-3", cfg={"ControllerType": 1},
          keys="y", doc="ControllerType 1: Quillrun warns and asks, y starts the game, which "
                         "ignores the block"),
     [R(4), R(4), R(fvel=127, svel=6)], quillrun=CONTROLLER_WARNING + [READY, IGNORED],
     external=False)
# A notch down is one tic of Next_Weapon, a notch up one of Previous_Weapon; two notches in one
# poll come as two presses, a tic apart, as they do for GAME.COM.
case(Case("wheel", mouse="-wheel 1,0,-1,0,-2,0,0,3 0,0", model=True, model_polls=14,
          doc="The wheel with a wheel driver: Previous_Weapon and Next_Weapon"),
     [R(bits=NEXT_WEAPON), ZERO, R(bits=PREVIOUS_WEAPON), ZERO, R(bits=PREVIOUS_WEAPON), ZERO,
      R(bits=PREVIOUS_WEAPON), ZERO, R(bits=NEXT_WEAPON), ZERO, R(bits=NEXT_WEAPON), ZERO,
      R(bits=NEXT_WEAPON)], quillrun=[READY, WHEEL_LINE])
# A driver without the extension may leave anything in BH: no wheel, no buttons from it.
case(Case("no_wheel", mouse="-buttons 0x0300 0,0", doc="No wheel without a wheel driver"),
     [ZERO])
case(Case("nowheel", mouse="-wheel 1,0,-1,0,-2 0,0", options="-nowheel",
          doc="-nowheel leaves the wheel alone"), [ZERO])
case(Case("own_driver", mouse=None, doc="DOSBox's own driver: the mouse at rest"), [ZERO])
case(Case("wheel_chosen", mouse="-wheel 1,0,-1 0,0",
          options="-wheel Inventory_Left,Inventory_Right",
          doc="-wheel names the wheel's functions: down Inventory_Right, up Inventory_Left"),
     [R(bits=INVENTORY_RIGHT), ZERO, R(bits=INVENTORY_LEFT)],
     quillrun=[READY, "Mouse wheel: up Inventory_Left, down Inventory_Right"])
case(Case("nowheel_after", mouse="-wheel 1,0,-1 0,0", after="-nowheel",
          doc="-nowheel after the game's name leaves the wheel alone too"), [ZERO])


def model_record(axes, buttons):
    """The record the game makes of a poll whose block GAME.COM printed, the player facing
    angle 0: avel a 64th of axis 0 (truncated towards 0); fvel minus axis 1 shifted right by 6
    (rounded down) times 32; each clamped; the wheel's buttons 8 and 9 select the previous and
    next weapon."""
    def clamp(v, limit):
        return max(-limit, min(limit, v))
    bits = (FIRE if buttons & 1 else 0) | (PREVIOUS_WEAPON if buttons & 0x100 else 0) | \
        (NEXT_WEAPON if buttons & 0x200 else 0)
    return R(clamp(int(axes[0] / 64), MAX_TURN), 0, clamp((-axes[1] >> 6) * 32, MAX_SPEED), 0,
             bits)


def check(test, case, result):
    realgame.check_run(test, result, case.quillrun, case.external)
    test.assertEqual(len(result.records), LEVEL_TICS)
    records = [tuple(r) for r in result.records]
    if case.model:
        model = result.model
        test.assertEqual(model.failures, [], model.text)
        expected = [model_record(axes, buttons) for axes, buttons in model.polls]
        test.assertEqual(records[:len(expected)], expected)
    if case.records is not None:
        n = len(case.records)
        test.assertEqual(records[:n], case.records)
        test.assertEqual(records[n:], [case.then] * (LEVEL_TICS - n))


if __name__ == "__main__":
    realgame.main(CASES, check)
