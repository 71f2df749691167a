"""A player's session end to end: QUILLRUN -launch GAME.COM with a Duke Nukem 3D
configuration and the scripted mouse.  The game receives its arguments, finds the block,
polls it, and gets every register back; the vector table ends as it began."""

import unittest

import harness

import launchrun
from launchrun import OWN_DUKE3D_CFG, axis_factor, scaled

GAME_ARGS = "a b -polls 4 -cmds -exit 7"
# Three scripted motion pairs; the fourth poll finds the script ended (0, 0).
MOTION = [(3, -2), (-32768, 32767), (1, 0)]


class PlayerSession(launchrun.SessionTest, unittest.TestCase):
    @classmethod
    def build(cls, s):
        s.put("DUKE\\DUKE3D.CFG", launchrun.own_text(OWN_DUKE3D_CFG))
        # Dumps around programs that do nothing to the vectors: they tell which vectors DOS
        # or DOSBox change between runs on their own.
        s.command("IVTDUMP C:\\OUT\\CAL1.IVT")
        s.command("IVTDUMP C:\\OUT\\CAL2.IVT")
        s.command("GAME")
        s.command("IVTDUMP C:\\OUT\\CAL3.IVT")
        pairs = " ".join("%d,%d" % p for p in MOTION)
        s.scenario("play", "-launch GAME.COM " + GAME_ARGS, folder="C:\\DUKE",
                   setup=["TSRMOUSE -buttons 0x0105 " + pairs])
        s.scenario("noargs", "-launch GAME.COM", folder="C:\\DUKE")
        # The memory the game loses to the launcher: the same game, direct and launched.
        s.run.run_program("GAME -mem", stdout="C:\\OUT\\DIRECT.TXT")
        s.scenario("memory", "-launch GAME.COM -mem", folder="C:\\DUKE")

    def test_calibration_no_vector_moves_by_itself(self):
        dumps = [self.session.run.read("OUT\\CAL%d.IVT" % i) for i in (1, 2, 3)]
        self.assertEqual(len(dumps[0]), 1024)
        self.assertEqual(dumps[0], dumps[1])
        self.assertEqual(dumps[1], dumps[2])
        self.assertEqual(launchrun.VOLATILE_VECTORS, frozenset())

    def test_launcher_messages_and_exit_code(self):
        out = self.outcome("play")
        self.assertTrue(out.text.startswith(launchrun.BANNER + "Configuration File: DUKE3D.CFG\n"
                                            + launchrun.MOUSE_READY + "GAME: "), out.text)
        self.assertTrue(out.text.endswith("\nReturned from GAME.COM\n\n"), out.text)
        self.assertEqual(out.exit_code, 7, "the game's own exit code passes through")
        self.assertVectorsRestored(out)

    def test_game_receives_its_arguments_then_control_and_address(self):
        out = self.outcome("play")
        args = GAME_ARGS.split()
        self.assertEqual(out.game.args[:-1], args + ["-control"], out.text)
        address = out.game.args[-1]
        self.assertRegex(address, r"^[1-9][0-9]{0,6}$")
        self.assertEqual(out.game.tail, " " + " ".join(args + ["-control", address]))
        self.assertEqual(out.game.failures, [], out.text)

    def test_game_without_arguments_gets_control_and_address_only(self):
        out = self.outcome("noargs")
        self.assertEqual(len(out.game.args), 2, out.text)
        self.assertEqual(out.game.tail, " -control " + out.game.args[1])
        self.assertGamePassed(out)
        self.assertEqual(out.exit_code, 0)
        self.assertVectorsRestored(out)

    def test_block_fields_as_the_game_reads_them(self):
        g = self.outcome("play").game
        self.assertEqual(g.fields, {"id": "DEAD", "intnum": "0060", "command": "0000"})
        self.assertEqual(g.start_input, ((0,) * 6, 0))
        # Fire / none, Strafe / Open, Move_Forward / none in the file's KeyDefinitions order.
        self.assertEqual(g.buttonmap, [5, 63, 4, 6, 0, 63] + [0x7F] * 58)
        self.assertEqual(g.analogaxesmap, [0, 5] + [0x7F] * 4)
        self.assertEqual(g.digitalaxesmap, [0x7F] * 12)

    def test_motion_and_buttons_arrive_scaled(self):
        g = self.outcome("play").game
        factor = axis_factor(65536)
        expected = [(scaled(x, factor), scaled(y, factor), 5) for x, y in MOTION + [(0, 0)]]
        self.assertEqual(g.motion(), expected)
        for axes, _ in g.polls:
            self.assertEqual(axes[2:], (0, 0, 0, 0))

    def test_other_commands_change_nothing(self):
        g = self.outcome("play").game
        self.assertEqual(g.commands, {c: "block unchanged" for c in ("0000", "0002", "0101",
                                                                     "FFFF")})

    def test_registers_come_back_whole(self):
        out = self.outcome("play")
        self.assertGamePassed(out)
        self.assertEqual(out.game.interrupts, 8)
        self.assertLessEqual(out.game.stack_used, 36, "the handler's use of the game's stack")

    def test_memory_the_game_loses(self):
        direct = launchrun.GameReport(self.session.run.text("OUT\\DIRECT.TXT")).free_memory
        launched = self.outcome("memory").game.free_memory
        self.assertIsNotNone(direct)
        self.assertIsNotNone(launched)
        print("\nconventional memory lost to QUILLRUN: %d bytes (largest free block %d direct, "
              "%d launched)" % (direct - launched, direct, launched))
        self.assertGreater(direct, launched)


if __name__ == "__main__":
    harness.main()
