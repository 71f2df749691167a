"""The real DUKE3D.EXE (shareware 1.3D) and SW.EXE (shareware 1.2), both with their DOS/4GW,
through QUILLRUN on FreeDOS on QEMU: SeaBIOS, HIMEMX, JEMM386 with the upper memory it finds
itself, and CuteMouse on the emulated PS/2 mouse.

Once the game has switched to graphics and had time to start its level, the host sends one
PS/2 packet every PACE seconds, several tics apart: the game's own demo file must show each
packet in a tic of its own, in order, and nothing else moving; the left button (Fire) is held
from one packet to another, so the records with Fire must be the tics from the first of those
packets to the one before the other, give or take a tic (a packet may come between the two
mouse driver calls of one poll).  The vector table, the memory chain and MEM must be the same
after the game as before it.

The group files, the CFG keys, the demo readers and the games' descriptions are the real-game
tests' (tests/realgame); the boot is freedos.py's, on a 2.88 MB floppy.

    python3 test_games.py --list        the case names, one a line (CMake reads them)
    python3 test_games.py NAME          runs one case
"""

import time
import unittest

import freedos
import harness
import qemu
import realgame
import test_freedos
import test_qemu

FOLDER = "GAME"
TIME_LIMIT = 150
# Seconds from the switch to graphics to the first packet, and between packets (a game tic is
# a 30th of a second).
LEAD = 1.5
PACE = 0.3


class GameCase:
    """A real game's run: game (realgame.DUKE or SW), packets ((buttons, dx, dy) each), motion
    the record fields that show motion and the values each packet must give there, fire the
    Fire bit, hold the buttons held after the script until the game ends (Move_Forward walks
    out of Shadow Warrior's level), level the number of records when the level ends by
    itself."""

    def __init__(self, name, game, packets, motion, expected, fire, hold=0, level=None):
        self.name, self.game, self.packets = name, game, packets
        self.motion, self.expected, self.fire = motion, expected, fire
        self.hold, self.level = hold, level


CASES = [
    # Forward, back, then turning both ways with Fire held, and a last turn that lets it go:
    # Duke 1.3D records fvel 384 for 3 mickeys up, avel 4 a mickey, Fire as bit 2.
    GameCase("duke3d", realgame.DUKE,
             [(0, 0, -3), (0, 0, 3), (1, 2, 0), (1, 2, 0), (1, -3, 0), (0, -1, 0)],
             ("avel", "fvel"), [(0, 384), (0, -384), (8, 0), (8, 0), (-12, 0), (-4, 0)],
             fire=1 << 2, level=208),
    # Shadow Warrior 1.2 with the file's 65536: vel 384 for 3 mickeys up, angvel a mickey,
    # Fire as bit 17; then its middle button (Move_Forward) walks out of the level.
    GameCase("sw", realgame.SW,
             [(0, 0, -3), (0, 0, 3), (1, 3, 0), (1, -3, 0), (1, 3, 0), (0, -3, 0)],
             ("vel", "angvel"), [(384, 0), (-384, 0), (0, 3), (0, -3), (0, 3), (0, -3)],
             fire=1 << 17, hold=4),
]


def boot_game(case):
    """The case's image: the game in \\GAME, the drivers, the tools, the batch."""
    game = case.game
    # First, so that a skip for want of the game leaves no scratch folder behind.
    files = realgame.folder_files(game)
    boot = freedos.Boot("qemu-" + case.name, time_limit=TIME_LIMIT, floppy_kb=2880)
    for name in ("MEM.EXE", "CTMOUSE.EXE", "HIMEMX.EXE", "JEMM386.EXE"):
        boot.put_freedos(name)
    for name in ("QUILLRUN.COM", "IVTDUMP.COM", "MCBWALK.COM"):
        boot.put_file(name, freedos.dos_bin(name))
    for name, data in files:
        boot.put_bytes(FOLDER + "\\" + name, data)
    boot.config_sys = test_qemu.CONFIG
    boot.run_program("LH CTMOUSE /3", stdout="MOUSE.TXT")
    boot.command("CD \\" + FOLDER)
    boot.run_watched("A:\\QUILLRUN -launch %s %s" % (game.exe, game.arguments), "A:\\")
    boot.command("CD \\")
    return boot


def play(case, machine):
    """Sends the case's packets once the game is in graphics, then holds case.hold and
    presses the game's key once a second (its bonus screen waits for one) until QEMU ends."""
    # The byte is 0 until the BIOS has set its text mode.
    machine.wait_until("the text mode", lambda: machine.video_mode() == 3)
    machine.wait_until("the game's graphics", lambda: machine.video_mode() != 3)
    time.sleep(LEAD)
    for buttons, dx, dy in case.packets:
        machine.mouse(dx, dy, buttons)
        time.sleep(PACE)
    machine.mouse(buttons=case.hold)
    key = {"space": "spc"}.get(case.game.key, case.game.key)
    try:
        while machine.running():
            machine.key(key)
            time.sleep(1)
    except (harness.DosBoxError, OSError):
        if machine.running():
            raise


class GameOnQemu(unittest.TestCase):

    def check_case(self, case):
        boot = boot_game(case)
        qemu.run(boot, lambda machine: play(case, machine), TIME_LIMIT)
        with boot.checked():
            records = case.game.decode(boot.read(FOLDER + "/" + case.game.demo_name))
            self.check(case, boot, records)

    def check(self, case, boot, records):
        text = boot.text("QR.TXT")
        print(text)
        print("free before %s, after %s" % (test_freedos.mem_figures(boot.text("MEM1.TXT")),
                                            test_freedos.mem_figures(boot.text("MEM2.TXT"))))
        moving = [(i, tuple(getattr(r, f) for f in case.motion)) for i, r in enumerate(records)
                  if any(getattr(r, f) for f in case.motion)]
        firing = [i for i, r in enumerate(records) if r.bits & case.fire]
        print("%d records; moving %s; Fire in %s" % (len(records), moving, firing))
        self.assertIn(realgame.READY + "\n", text)
        self.assertIn(realgame.EXTERNAL % 0x60 + "\n", text)
        self.assertIn("\nReturned from %s\n" % case.game.exe, text)
        self.assertEqual(boot.exit_code("QR.RC"), 0)
        if case.level:
            self.assertEqual(len(records), case.level)
        with self.subTest("the vector table and the memory chain are given back"):
            self.assertEqual(boot.read("IVT2.BIN"), boot.read("IVT1.BIN"))
            self.assertEqual(boot.text("MCB2.TXT"), boot.text("MCB1.TXT"))
            self.assertEqual(boot.text("MEM2.TXT"), boot.text("MEM1.TXT"))
        # The walk out after the script moves too: only the packets' tics are compared.
        self.assertEqual([values for _, values in moving[:len(case.expected)]], case.expected)
        tics = [i for i, _ in moving[:len(case.expected)]]
        held = [n for n, (buttons, _, _) in enumerate(case.packets) if buttons & 1]
        first, last = tics[held[0]], tics[held[-1] + 1]
        self.assertEqual(firing, list(range(firing[0], firing[-1] + 1)), "Fire let go between")
        self.assertLessEqual(abs(firing[0] - first), 1, (firing, first))
        self.assertLessEqual(abs(firing[-1] + 1 - last), 1, (firing, last))


freedos.add_case_tests(GameOnQemu, CASES, lambda case: "%s on QEMU" % case.game.exe)


if __name__ == "__main__":
    freedos.case_main(GameOnQemu, CASES, qemu.main)
