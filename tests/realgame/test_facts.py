"""What the players' guide (docs/QUILLRUN.TXT, sections 2, 5 and 9) says of the real games,
held by the games themselves: the shareware Duke Nukem 3D 1.3D and Shadow Warrior 1.2 through
QUILLRUN, their demo records read tic by tic.  What test_duke.py and test_sw.py hold already
(halving and negative scales, Shadow Warrior's aiming flipped by MouseInvert) is not repeated.

- Duke Nukem 3D 1.3D: Quillrun's factor is the whole scaling, so JoystickAnalogScale changes
  nothing (and neither QUILLRUN nor CTLTEST warns of it); from 2097152 on one mickey passes the
  game's turn limit, and QUILLRUN says so.
- Shadow Warrior 1.2: the scale counts twice, so about 46341 halves the turn; MouseInvert
  changes neither turning nor moving; from 655360 one mickey is the whole turn of a tic, past
  it QUILLRUN warns.
- The wheel: the games' DOS/4GW resets the mouse driver at its start, after QUILLRUN's start-up,
  and TSRMOUSE (like CuteMouse) turns the wheel off at a reset until the next 11h: the first
  poll finds it off and turns it on again, and every notch arrives from the second tic on."""

import realgame
from realgame import Case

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
fact(duke, Case("duke_past_limit", mouse="1,0 -1,0 8,0",
                cfg={"MouseAnalogScale0": 2097152},
                doc="Duke 1.3D: from 2097152 one mickey is past the turn limit, with a warning"),
     [D(duke.MAX_TURN), D(-duke.MAX_TURN), D(duke.MAX_TURN)],
     quillrun=[PAST % 2097152, duke.READY])
fact(duke, Case("duke_wheel_reset", mouse="-wheel 1,0,-1,0,-2 0,0",
                doc="Duke 1.3D: the wheel after DOS/4GW's reset of the driver"),
     [duke.ZERO, D(bits=duke.NEXT_WEAPON), duke.ZERO, D(bits=duke.PREVIOUS_WEAPON), duke.ZERO,
      D(bits=duke.PREVIOUS_WEAPON), duke.ZERO, D(bits=duke.PREVIOUS_WEAPON)],
     quillrun=[duke.READY, duke.WHEEL_LINE])

fact(sw, Case("sw_square_half", mouse="64,0 8,0 0,0", cfg={"MouseAnalogScale0": 46341},
              doc="SW 1.2: the scale counts twice, about 46341 halves the turn"),
     [S(angvel=31), S(angvel=3), sw.ZERO])
fact(sw, Case("sw_invert_moves_nothing", mouse="8,0 -8,0 0,-3 0,3 0,0",
              cfg={"MouseInvert": 1},
              doc="SW 1.2: MouseInvert changes neither turning nor moving"),
     [S(angvel=8), S(angvel=-8), S(384), S(-384), sw.ZERO])
fact(sw, Case("sw_at_limit", mouse="1,0 -1,0 0,0", cfg={"MouseAnalogScale0": 655360},
              doc="SW 1.2: at 655360 one mickey is the whole turn, no warning yet"),
     [S(angvel=sw.MAX_TURN), S(angvel=-sw.MAX_TURN), sw.ZERO])
fact(sw, Case("sw_past_limit", mouse="1,0 -1,0 0,0", cfg={"MouseAnalogScale0": -655617},
              doc="SW 1.2: past 655360 either way QUILLRUN warns; the sign cancels"),
     [S(angvel=sw.MAX_TURN), S(angvel=-sw.MAX_TURN), sw.ZERO],
     quillrun=[PAST % -655617, sw.READY])
fact(sw, Case("sw_wheel_reset", mouse="-wheel 1,0,-1,0 0,0 0,0 0,0 0,0 0,0",
              doc="SW 1.2: the wheel after DOS/4GW's reset of the driver"),
     [sw.ZERO, S(bits=sw.NEXT_WEAPON), sw.ZERO, S(bits=sw.PREVIOUS_WEAPON), sw.ZERO],
     quillrun=[sw.READY, sw.WHEEL_LINE])


def run(case):
    return realgame.run_duke(case) if case.game is duke else realgame.run_sw(case)


def check(test, case, result):
    case.game.check(test, case, result)


if __name__ == "__main__":
    realgame.main(CASES, check, runner=run)
