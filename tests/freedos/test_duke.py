"""The real DUKE3D.EXE (shareware 1.3D, DOS/4GW) through QUILLRUN on FreeDOS with HIMEMX, JEMM386
(V86 mode, upper memory) and CuteMouse, the mouse played by PS2FEED: the game's own demo file
must show each packet in its tic, and the vector table and memory be the same after the game.

The same packets go through QUILLRUN to GAME.COM first, in the same boot and folder: the
records must be what the real-game tests' model of the game makes of GAME.COM's polls.

The game's group file, its CFG keys, its demo decoder, that model and the virtual display that
presses its keys are the real-game tests' (tests/realgame); the boot is freedos.py's, on a
2.88 MB floppy (the game's files alone take 1.5 MB).
"""

import importlib.util
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REALGAME = os.path.join(HERE, "..", "realgame")
sys.path[1:1] = [HERE, REALGAME]
import freedos  # noqa: E402
import launchrun  # noqa: E402
import realgame  # noqa: E402
import test_freedos  # noqa: E402

# The real-game tests' Duke Nukem 3D cases, for their model of the game (model_record) and the
# level's length: a module of the same file name as this one, so loaded by its path.
_spec = importlib.util.spec_from_file_location("realgame_duke",
                                               os.path.join(REALGAME, "test_duke.py"))
duke_model = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(duke_model)

GAME = realgame.DUKE
FOLDER = "DUKE"
TIME_LIMIT = 150
# One packet per tic: forward and back facing angle 0, turning both ways with the left button
# (Fire in the shipped CFG) held, everything let go.  Duke 1.3D records avel = 4 x the mickeys
# of the tic and fvel 384 / -384 for dy -3 / +3 in its first tics (measured; 383 once it has
# turned); Fire is bit 2 of bits.
PACKETS = [(0, 0, -3), (0, 0, 3), (1, 2, 0), (1, 2, 0), (1, -3, 0), (0, 0, 0)]
EXPECTED = [(0, 384, 0), (0, -384, 0), (8, 0, 4), (8, 0, 4), (-12, 0, 4), (0, 0, 0)]
FIRE = duke_model.FIRE


def run():
    """Boots the image, runs the game through QUILLRUN, and returns (boot, records)."""
    boot = freedos.Boot("duke", time_limit=TIME_LIMIT, floppy_kb=2880)
    for name in ("MEM.EXE", "CTMOUSE.EXE", "HIMEMX.EXE", "JEMM386.EXE"):
        boot.put_freedos(name)
    for name in ("QUILLRUN.COM", "GAME.COM", "PS2FEED.COM", "IVTDUMP.COM", "MCBWALK.COM"):
        boot.put_file(name, freedos.dos_bin(name))
    for name, data in realgame.folder_files(GAME):
        boot.put_bytes(FOLDER + "\\" + name, data)
    boot.config_sys = ["DOS=HIGH,UMB", test_freedos.HIMEM, test_freedos.JEMM_UPPER]
    boot.run_program("LH CTMOUSE /3", stdout="MOUSE.TXT")
    feed = "A:\\PS2FEED " + " ".join("%d,%d,%d" % p for p in PACKETS)
    boot.command("CD \\" + FOLDER)
    # GAME.COM plays the game with the same CFG first; a second PS2FEED for the real game goes
    # in front of the first, whose packets are spent.
    boot.run_program(feed, stdout="A:\\FEED0.TXT", exit_code="A:\\FEED0.RC")
    boot.run_program("A:\\QUILLRUN -launch A:\\GAME.COM -polls %d" % (len(PACKETS) + 1),
                     stdout="A:\\MODEL.TXT")
    boot.run_program(feed, stdout="A:\\FEED.TXT", exit_code="A:\\FEED.RC")
    boot.run_watched("A:\\QUILLRUN -launch %s %s" % (GAME.exe, GAME.arguments), "A:\\")
    boot.command("CD \\")
    realgame.run_dosbox(boot, GAME.key, TIME_LIMIT)
    boot.check_stopped()
    return boot, GAME.decode(boot.read(FOLDER + "/" + GAME.demo_name))


class DukeOnFreeDos(unittest.TestCase):

    def test_duke3d_on_jemm386(self):
        boot, records = run()
        with boot.checked():
            self.check(boot, records)

    def check(self, boot, records):
        text = boot.text("QR.TXT")
        print(text)
        print("free before %s, after %s" % (test_freedos.mem_figures(boot.text("MEM1.TXT")),
                                            test_freedos.mem_figures(boot.text("MEM2.TXT"))))
        print("%d records; the first: %s" % (len(records), records[:len(PACKETS) + 1]))
        self.assertRegex(boot.text("MEM1.TXT"), re.compile(test_freedos.EMS, re.M))
        for feed in ("FEED0", "FEED"):
            self.assertEqual(boot.exit_code(feed + ".RC"), 0, boot.text(feed + ".TXT"))
        self.assertIn(test_freedos.launchrun.MOUSE_READY, text)
        self.assertIn(duke_model.EXTERNAL + "\n", text)
        self.assertIn("\nReturned from DUKE3D.EXE\n", text)
        self.assertEqual(boot.exit_code("QR.RC"), 0)
        seen = [(r.avel, r.fvel, r.bits & FIRE) for r in records]
        self.assertEqual(seen[:len(EXPECTED)], EXPECTED)
        self.assertEqual(set(seen[len(EXPECTED):]), {(0, 0, 0)})
        self.assertEqual(len(records), duke_model.LEVEL_TICS)
        model = launchrun.GameReport(boot.text("MODEL.TXT"))
        self.assertEqual(model.failures, [], model.text)
        self.assertEqual(len(model.polls), len(PACKETS) + 1, model.text)
        expected = [duke_model.model_record(axes, buttons) for axes, buttons in model.polls]
        self.assertEqual([tuple(r) for r in records[:len(expected)]], expected)
        with self.subTest("the vector table and the memory chain are given back"):
            self.assertEqual(boot.read("IVT2.BIN"), boot.read("IVT1.BIN"))
            self.assertEqual(boot.text("MCB2.TXT"), boot.text("MCB1.TXT"))
            self.assertEqual(boot.text("MEM2.TXT"), boot.text("MEM1.TXT"))


if __name__ == "__main__":
    freedos.main()
