"""QUILLRUN's resident part in upper memory, end to end: with DOSBox's own upper memory the
handler and the block live there and the game keeps all but QUILLRUN's PSP and environment;
with -noumb, or without upper memory (umb=false), they stay low.  After every run (a game,
each refusal, a game that cannot start, a Ctrl-C) the memory chain, upper memory included,
the allocation strategy, the UMB link and the vector table are what they were before it.  A
shell's LH (upper memory first, the link on) does not send the game to upper memory."""

import re
import unittest

import harness

GAME = "GAME.COM -polls 2 -exit 7"
# name: (QUILLRUN's arguments, BRKDOS's, the exit status)
RUNS = {
    "game": ("-launch " + GAME, None, 7),
    "noumb": ("-noumb -launch " + GAME, None, 7),
    "nolaunch": ("GAME.COM", None, 1),
    "notprog": ("-launch README.TXT", None, 1),
    "badvect": ("-vector 0x21 -launch " + GAME, None, 1),
    "missing": ("-launch NOGAME.EXE", None, 1),
    "break": ("-launch " + GAME, "break 40 2 exec", 1),
    # A critical error where DOS allows no "fail": "abort", and DOS ends QUILLRUN itself.
    "abort": ("-launch " + GAME, "criterr 4B 1 any 31", 0),
}
UPPER = 0xA000


def walk(text):
    """MCBWALK -umb's output: (strategy, link, [block lines]) without the walker's own
    blocks, which differ with its parent, and without the names left in free blocks, which
    mean nothing to DOS (DOSBox writes the owner's into a block it gives out, and a freed
    block keeps it, as after any program)."""
    m = re.search(r"strategy ([0-9A-F]+) link (\d+)", text)
    assert m, text
    psp = re.search(r"^psp ([0-9A-F]+)", text, re.M).group(1)
    blocks = [re.sub(r"( owner 0000 .*) name \S+$", r"\1", line)
              for line in text.splitlines()
              if line.startswith("mcb ") and " owner %s " % psp not in line]
    return int(m.group(1), 16), int(m.group(2)), blocks


def control_segment(text):
    """The segment of the block as GAME.COM saw it."""
    m = re.search(r"Control block at \d+ = ([0-9A-F]{4}):", text)
    assert m, text
    return int(m.group(1), 16)


class Session:
    """One DOSBox run over every case, for the given [dos] umb setting."""

    def __init__(self, umb):
        self.run = harness.DosRun("umb")
        self.run.set_config("dos", "umb", "true" if umb else "false")
        for name in ("QUILLRUN.COM", "GAME.COM", "TSRMOUSE.COM", "MCBWALK.COM", "IVTDUMP.COM",
                     "BRKDOS.COM"):
            self.run.put_file(name, harness.dos_bin(name))
        self.run.put_bytes("README.TXT", b"not a program\r\n")
        self.run.run_program("TSRMOUSE", stdout="TSR.TXT")
        for name, (args, brkdos, _) in RUNS.items():
            self.run.run_program("MCBWALK -umb", stdout=name + ".WB")
            if brkdos:
                self.run.command("BRKDOS " + brkdos)
            self.run.command("IVTDUMP %s.IVB" % name)
            # No configuration file here: keys from NUL, so that QUILLRUN asks nothing.
            self.run.run_program("QUILLRUN %s < NUL" % args, stdout=name + ".TXT",
                                 exit_code=name + ".RC")
            self.run.command("IVTDUMP %s.IVA" % name)
            if brkdos:
                self.run.run_program("BRKDOS -remove", stdout=name + ".BRK")
            self.run.run_program("MCBWALK -umb", stdout=name + ".WA")
        # As a shell's LH leaves it: upper memory first, the link on; the game is MCBWALK.
        self.run.run_program("MCBWALK -set 80 1", stdout="SET.TXT")
        self.run.run_program("MCBWALK -umb", stdout="LH.WB")
        self.run.run_program("QUILLRUN -launch MCBWALK.COM < NUL", stdout="LH.TXT")
        self.run.run_program("MCBWALK -umb", stdout="LH.WA")
        self.run.run_program("MCBWALK -set 0 0", stdout="SET2.TXT")
        self.run.run()

    def text(self, name):
        return self.run.text(name)


class UpperMemory(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sessions = {umb: Session(umb) for umb in (True, False)}

    @classmethod
    def tearDownClass(cls):
        for s in cls.sessions.values():
            s.run.cleanup()

    def test_every_run_leaves_memory_strategy_link_and_vectors_as_found(self):
        for umb, s in self.sessions.items():
            for name, (_, brkdos, status) in RUNS.items():
                with self.subTest(umb=umb, run=name):
                    out = s.text(name + ".TXT")
                    self.assertEqual(s.run.exit_code(name + ".RC"), status, out)
                    if brkdos:
                        self.assertTrue(s.text(name + ".BRK").startswith("BRKDOS: fired"))
                    self.assertEqual(walk(s.text(name + ".WA")), walk(s.text(name + ".WB")),
                                     out)
                    self.assertEqual(s.run.read(name + ".IVA"), s.run.read(name + ".IVB"))

    def test_the_block_lives_in_upper_memory_when_there_is_some(self):
        # DOSBox 0.74 gives upper memory by default; DOSBox-X as well.
        cases = [(True, "game", True), (True, "noumb", False), (False, "game", False)]
        for umb, name, high in cases:
            with self.subTest(umb=umb, run=name):
                seg = control_segment(self.sessions[umb].text(name + ".TXT"))
                self.assertEqual(seg >= UPPER, high, hex(seg))

    def test_the_game_is_loaded_low_under_a_shells_lh(self):
        s = self.sessions[True]
        strategy, link, _ = walk(s.text("LH.WB"))
        self.assertEqual((strategy, link), (0x80, 1))
        game = s.text("LH.TXT")
        psp = int(re.search(r"^psp ([0-9A-F]+)", game, re.M).group(1), 16)
        self.assertLess(psp, UPPER, game)
        self.assertEqual(walk(s.text("LH.WA"))[:2], (0x80, 1))


if __name__ == "__main__":
    unittest.main()
