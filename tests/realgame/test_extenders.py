"""The shareware games through QUILLRUN under the other DOS extenders players use, with the
checks the games get under their own DOS/4GW (test_duke.py, test_sw.py): every tic's record,
GAME.COM's polls over the same script as the model, QUILLRUN's lines, the vector table and free
memory after the game as before it.

- DOS/32A 9.1.2 bound into the game: the session first replaces the game's DOS/4GW with DOS/32A
  by DOS/32A's own binder (SB /R) in the test's scratch folder, so the bound game never exists
  outside a run;
- DOS/32A as a loader of the unchanged game: QUILLRUN -launch DOS32A.EXE GAME.EXE ...;
- HDPMI32 3.18, resident (-r) before the runs, as the DPMI host of the game's own DOS/4GW;
- DOS/32A bound in, started with HDPMI32 resident.

DOS/32A resets the mouse driver at its start (INT 33h 21h, then 0), after QUILLRUN's start-up
and before the game's first request, and the scripted driver, like CuteMouse, then keeps the
wheel off until 11h: each script turns the wheel in its first tic, which arrives there only
because the handler asks for the wheel before it reads it.  Each script moves, turns, fires and
turns the wheel; Shadow Warrior's runner adds its walk out of the level."""

import realgame
from realgame import READY, WHEEL_LINE, Case

import test_duke as duke
import test_sw as sw

# The extenders' folder on C:, on the PATH of the session.
FOLDER = "C:\\EXT"
BIND_OUT = "OUT\\BIND.TXT"
# What SB says when it has put DOS/32A in place of the game's extender.
BOUND = 'Stub file used:   "DOS32A.EXE"'


def put_extenders(run, *names):
    """Puts the extenders' files names into FOLDER, which goes on the PATH."""
    for name in names:
        run.put_file(FOLDER[3:] + "\\" + name, realgame.realworld("extenders", name))
    run.command("PATH C:\\BIN;%s;Z:\\" % FOLDER)


def dos32a_bound(run, game):
    """The game's DOS/4GW replaced by DOS/32A in the game's folder: SB takes its stub
    DOS32A.EXE from the current folder, so it is there only while SB runs."""
    put_extenders(run, "DOS32A.EXE", "SB.EXE")
    run.command("COPY %s\\DOS32A.EXE . > NUL" % FOLDER)
    run.run_program("SB /R " + game.exe, stdout="C:\\" + BIND_OUT)
    run.command("DEL DOS32A.EXE")
    return [BIND_OUT]


def dos32a_loader(run, game):
    put_extenders(run, "DOS32A.EXE")


def hdpmi32(run, game):
    put_extenders(run, "HDPMI32.EXE")
    run.run_program("HDPMI32 -r", stdout="NUL")


def dos32a_hdpmi32(run, game):
    """DOS/32A bound in, with HDPMI32 resident before it."""
    hdpmi32(run, game)
    return dos32a_bound(run, game)


SETUPS = [("dos32a", dos32a_bound, False), ("dos32a_loader", dos32a_loader, True),
          ("hdpmi32", hdpmi32, False), ("dos32a_hdpmi32", dos32a_hdpmi32, False)]

# Both games' scripts: the wheel down in the first tic and up in the third, the left button
# (Fire) in the first two, forward and back, then turning right and back (moving first: the
# speeds are rotated by the player's angle).
MOUSE = "-presses 1,1,0 -wheel 1,0,-1,0 0,-3 0,3 8,0 -8,0 0,0"

D, S = duke.R, sw.R
DUKE_RECORDS = [D(fvel=384, bits=duke.FIRE | duke.NEXT_WEAPON), D(fvel=-384, bits=duke.FIRE),
                D(32, bits=duke.PREVIOUS_WEAPON), D(-32), duke.ZERO]
SW_RECORDS = [S(384, bits=sw.FIRE | sw.NEXT_WEAPON), S(-384, bits=sw.FIRE),
              S(angvel=8, bits=sw.PREVIOUS_WEAPON), S(angvel=-8), sw.ZERO]

CASES = []
for label, setup, loader in SETUPS:
    for module, game, records in ((duke, realgame.DUKE, DUKE_RECORDS),
                                  (sw, realgame.SW, SW_RECORDS)):
        c = Case("%s_%s" % (module.__name__[5:], label), mouse=MOUSE, model=True,
                 setup=lambda run, setup=setup, game=game: setup(run, game),
                 launch="DOS32A.EXE " + game.exe if loader else None,
                 doc="%s under %s: turning, moving, Fire and the wheel, each in its tic"
                     % (game.exe, label))
        c.game, c.label, c.records = module, label, records
        c.quillrun, c.external, c.then = [READY, WHEEL_LINE], True, duke.ZERO
        CASES.append(c)


def run(case):
    return realgame.run_duke(case) if case.game is duke else realgame.run_sw(case)


def check(test, case, result):
    case.game.check(test, case, result)
    if BIND_OUT in result.files:
        test.assertIn(BOUND, result.files[BIND_OUT], result.files[BIND_OUT])
    if case.label.endswith("hdpmi32"):
        test.assertRegex(result.chain_before, r"name HDPMI32\b", result.chain_before)


if __name__ == "__main__":
    realgame.main(CASES, check, runner=run)
