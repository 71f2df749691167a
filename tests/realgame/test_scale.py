"""-scale X,Y on the real games: percentages of Quillrun's own factors, so that it acts alike
in Duke Nukem 3D 1.3D and in Shadow Warrior 1.2, whatever each game does with the CFG's scales.
-scale 50,0 halves the turn and ends walking by the mouse in both; -scale -100,100 reverses
turning in Shadow Warrior, where a negative CFG scale counts twice and reverses nothing.  The
CFG's own scales stay 65536 (Quillrun's factor 256); each case's records are the game's own,
checked as test_duke and test_sw check theirs, with GAME.COM's view of the same run beside."""

import realgame
from realgame import Case

import test_duke
import test_sw

HALF_NO_WALK = "Mouse factors: across 128, up and down 0 (off)"
REVERSED = "Mouse factors: across -256 (reversed), up and down 256"

CASES = []


def case(game, c, records, factors):
    """A case of game (test_duke or test_sw): its records, and QUILLRUN's factors line before
    the mouse's."""
    c.game = game
    c.records, c.then, c.external = records, game.ZERO, True
    c.quillrun = [factors, game.READY]
    CASES.append(c)


# Duke Nukem 3D turns a 64th of axis 0 (8 mickeys at 256: 32, see test_duke's "turn") and moves
# by axis 1: half the factor is half the turn, and a factor 0 moves nothing.
case(test_duke, Case("duke_half_no_walk", mouse="8,0 -8,0 0,-3 0,3 1,0 0,-100", model=True,
                     options="-scale 50,0",
                     doc="-scale 50,0 in Duke Nukem 3D: half the turn, no walking"),
     [test_duke.R(16), test_duke.R(-16), test_duke.ZERO, test_duke.ZERO, test_duke.R(2)],
     HALF_NO_WALK)
# Shadow Warrior applies the CFG's 65536 once more: a mickey at 256 turns 1 (8, see test_sw's
# "turn"), at 128 a half.  The mouse cannot walk out of the start sector now, so the middle
# button (the CFG's Move_Forward) is held from the sixth poll on and ends the level.
case(test_sw, Case("sw_half_no_walk", mouse="-presses 0,0,0,0,0 -buttons 4 8,0 -8,0 0,-3 0,3 0,0",
                   model=True,
                   options="-scale 50,0",
                   doc="-scale 50,0 in Shadow Warrior: half the turn, no walking"),
     [test_sw.R(angvel=4), test_sw.R(angvel=-4), test_sw.ZERO, test_sw.ZERO, test_sw.ZERO],
     HALF_NO_WALK)
# (Moving first: the game turns the speed by the player's angle.)
case(test_sw, Case("sw_reversed", mouse="0,-3 8,0 -8,0 0,0", model=True,
                   options="-scale -100,100",
                   doc="-scale -100,100 in Shadow Warrior: turning reversed, moving as it was"),
     [test_sw.R(384), test_sw.R(angvel=-8), test_sw.R(angvel=8), test_sw.ZERO], REVERSED)


def run(c):
    return realgame.run_duke(c) if c.game is test_duke else realgame.run_sw(c)


def check(test, c, result):
    c.game.check(test, c, result)


if __name__ == "__main__":
    realgame.main(CASES, check, run)
