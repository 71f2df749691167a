"""What the players' guide (docs/QUILLRUN.TXT, sections 2, 5 and 9) says of the real games,
held by the games themselves: the shareware Duke Nukem 3D 1.3D and Shadow Warrior 1.2 through
QUILLRUN, their demo records read tic by tic.  What test_duke.py and test_sw.py hold already
(halving and negative scales, Shadow Warrior's aiming flipped by MouseInvert) is not repeated.

- Duke Nukem 3D 1.3D: Quillrun's factor is the whole scaling, so JoystickAnalogScale changes
  nothing (and QUILLRUN does not warn of it), nor do JoystickButton, JoystickAnalogAxes and
  MouseSensitivity; from 2097152 on one mickey passes the game's turn limit, and QUILLRUN says
  so.  Aiming: with Mouse_Aiming held (MouseAiming = 1) or switched on (= 0) all up-down
  motion goes to horz, none moves, and the motion that moves forward without aiming gives a
  negative horz; the game reads MouseAiming but has no MouseAimingFlipped key to turn that
  round (the executable holds no such name).
- Shadow Warrior 1.2: the scale counts twice, so about 46341 halves the turn; MouseInvert,
  JoystickAnalogScale and MouseSensitivity change neither turning nor moving; from 655360 one
  mickey is the whole turn of a tic, past it QUILLRUN warns.  Mouse_Aiming pressed once with
  MouseAiming = 0 switches aiming on, pressed again off.
- The wheel after a reset of the driver: TSRMOUSE, like CuteMouse, turns the wheel off at every
  reset until the next 11h.  The extender bound into these two games makes no reset that
  reaches the driver (test_duke.py's and test_sw.py's wheel cases pass on that rule), so here a
  batch file resets the driver between QUILLRUN's start-up and the game, as the stand-alone
  DOS/4GW and DOS/32A do at their start: the handler asks for the wheel before every read, so
  the game's first poll turns it on again in time and every notch arrives in its own tic."""

import realgame
from realgame import Case, DUKE, SW

import test_duke as duke
import test_sw as sw

PAST = "Warning: MouseAnalogScale0 = %d exceeds the game's limit: write 65536."

CASES = []


def fact(game, c, records, quillrun=None, then=None):
    """Adds case c for game (duke or sw): its first records, QUILLRUN's lines after the banner
    and, for Duke Nukem 3D, the record of every later tic of the level."""
    c.game = game
    c.records = records
    c.quillrun = list(quillrun or [game.READY])
    c.external = True
    if game is duke:
        c.then = then or duke.ZERO
    CASES.append(c)


D, S = duke.R, sw.R

fact(duke, Case("duke_joystick_scales", mouse="8,0 -8,0 0,-3 0,3",
                cfg={"JoystickAnalogScale0": 16384, "JoystickAnalogScale1": 0},
                doc="Duke 1.3D: JoystickAnalogScale changes nothing, and gets no warning"),
     [D(32), D(-32), D(fvel=384), D(fvel=-384)])
# Moving first: the speeds are rotated by the player's angle.
fact(duke, Case("duke_joystick_keys", mouse="-buttons 1 0,-3 8,0",
                cfg={"JoystickButton0": "Jump", "JoystickAnalogAxes0": "analog_strafing",
                     "MouseSensitivity": 1000},
                doc="Duke 1.3D: JoystickButton, JoystickAnalogAxes, MouseSensitivity: nothing"),
     [D(fvel=384, bits=duke.FIRE), D(32, bits=duke.FIRE)], then=D(bits=duke.FIRE))
AIMING = 1 << 23
AIM_BUTTON = {"MouseButton2": "Mouse_Aiming"}
fact(duke, Case("duke_aim_held", mouse="-presses 4,4,4,4 0,-3 0,3 0,-10 0,0 0,-3",
                cfg=dict(AIM_BUTTON, MouseAiming=1),
                doc="Duke 1.3D: Mouse_Aiming held, up-down motion aims and moves nothing"),
     [D(horz=-4, bits=AIMING), D(horz=4, bits=AIMING), D(horz=-13, bits=AIMING),
      D(bits=AIMING), D(fvel=384)])
fact(duke, Case("duke_aim_toggle", mouse="-presses 4,0,0,0,4,0 0,0 0,-3 0,3 0,0 0,-3",
                cfg=dict(AIM_BUTTON, MouseAiming=0),
                doc="Duke 1.3D: Mouse_Aiming pressed once switches aiming on, again off"),
     [D(bits=AIMING), D(horz=-4, bits=AIMING), D(horz=4, bits=AIMING), D(bits=AIMING),
      D(fvel=384)])
fact(duke, Case("duke_past_limit", mouse="1,0 -1,0 8,0",
                cfg={"MouseAnalogScale0": 2097152}, keys="y",
                doc="Duke 1.3D: from 2097152 one mickey is past the turn limit, with a warning"),
     [D(duke.MAX_TURN), D(-duke.MAX_TURN), D(duke.MAX_TURN)],
     quillrun=[PAST % 2097152, duke.READY, realgame.WARNED])


def reset_first(game):
    """A batch file that resets the mouse driver (GAME.COM -reset, no poll) and then starts
    game with its arguments and the block's."""
    n = len(game.arguments.split())
    return ["@ECHO OFF",
            "C:\\BIN\\GAME.COM -reset -polls 0 %%%d %%%d > C:\\OUT\\RESET.TXT" % (n + 1, n + 2),
            game.exe + "".join(" %%%d" % i for i in range(1, n + 3))]


fact(duke, Case("duke_wheel_reset", mouse="-wheel 1,0,-1,0,-2 0,0", batch=reset_first(DUKE),
                doc="Duke 1.3D: the wheel after a reset of the driver"),
     [D(bits=duke.NEXT_WEAPON), duke.ZERO, D(bits=duke.PREVIOUS_WEAPON), duke.ZERO,
      D(bits=duke.PREVIOUS_WEAPON), duke.ZERO, D(bits=duke.PREVIOUS_WEAPON), duke.ZERO],
     quillrun=[duke.READY, duke.WHEEL_LINE])

fact(sw, Case("sw_square_half", mouse="64,0 8,0 0,0", cfg={"MouseAnalogScale0": 46341},
              doc="SW 1.2: the scale counts twice, about 46341 halves the turn"),
     [S(angvel=32), S(angvel=4), sw.ZERO])
# Moving first: the speeds are rotated by the player's angle.
fact(sw, Case("sw_other_keys_move_nothing", mouse="0,-3 0,3 8,0 -8,0 0,0",
              cfg={"MouseInvert": 1, "JoystickAnalogScale0": 16384, "JoystickAnalogScale1": 0,
                   "MouseSensitivity": 1000},
              doc="SW 1.2: MouseInvert, JoystickAnalogScale, MouseSensitivity: no turn, no move"),
     [S(384), S(-384), S(angvel=8), S(angvel=-8), sw.ZERO])
# Bit 12 marks the tic in which aiming goes off.
fact(sw, Case("sw_aim_toggle", mouse="-presses 4,0,0,0,4,0 0,0 0,-3 0,3 0,0 0,-3 0,0",
              cfg={"MouseAiming": 0, "MouseButton2": "Mouse_Aiming"},
              doc="SW 1.2: Mouse_Aiming pressed once switches aiming on, again off"),
     [sw.ZERO, S(aimvel=-1), S(aimvel=1), sw.ZERO, S(384, bits=1 << 12), sw.ZERO])
fact(sw, Case("sw_at_limit", mouse="1,0 -1,0 0,0", cfg={"MouseAnalogScale0": 655360},
              doc="SW 1.2: at 655360 one mickey is the whole turn, no warning yet"),
     [S(angvel=sw.MAX_TURN), S(angvel=-sw.MAX_TURN), sw.ZERO])
fact(sw, Case("sw_past_limit", mouse="1,0 -1,0 0,0", cfg={"MouseAnalogScale0": -655617},
              keys="y",
              doc="SW 1.2: past 655360 either way QUILLRUN warns; the sign cancels"),
     [S(angvel=sw.MAX_TURN), S(angvel=-sw.MAX_TURN), sw.ZERO],
     quillrun=[PAST % -655617, sw.READY, realgame.WARNED])
fact(sw, Case("sw_wheel_reset", mouse="-wheel 1,0,-1,0 0,0 0,0 0,0 0,0 0,0",
              batch=reset_first(SW), doc="SW 1.2: the wheel after a reset of the driver"),
     [S(bits=sw.NEXT_WEAPON), sw.ZERO, S(bits=sw.PREVIOUS_WEAPON), sw.ZERO, sw.ZERO],
     quillrun=[sw.READY, sw.WHEEL_LINE])


# Not a run: the key names the game's executable knows.
NO_FLIP = Case("duke_no_flip_key", doc="Duke 1.3D knows MouseAiming, not MouseAimingFlipped")
NO_FLIP.game = duke
CASES.append(NO_FLIP)


def run(case):
    if case is NO_FLIP:
        with open(realgame.realworld(DUKE.folder, DUKE.exe), "rb") as f:
            return f.read()
    return realgame.run_duke(case) if case.game is duke else realgame.run_sw(case)


def check(test, case, result):
    if case is NO_FLIP:
        test.assertIn(b"MouseAiming", result)
        test.assertNotIn(b"MouseAimingFlipped", result)
        return
    if case.batch is None:
        case.game.check(test, case, result)
        return
    # Through the batch file, whose programs' lines DOSBox's shell does not pass on: the
    # records alone show that the game took the block.
    out = result.text
    test.assertEqual(result.quillrun_lines, case.game.BANNER + case.quillrun, out)
    test.assertEqual(result.after_lines, ["Returned from GO.BAT"], out)
    test.assertEqual(result.changed_vectors(), [], out)
    test.assertIsNotNone(result.records, "no demo file: " + out)
    records = [tuple(r) for r in result.records]
    if case.game is sw:
        records = [r[:4] + (r[4] & ~sw.SPACE_BAR,) for r in records]
    test.assertEqual(records[:len(case.records)], case.records, out)


if __name__ == "__main__":
    realgame.main(CASES, check, runner=run)
