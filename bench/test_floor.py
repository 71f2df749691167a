"""The floor reference in DOSBox: FLOOR.COM must do the launcher's job for the stand-in game,
or the benchmark would measure Quillrun against something that does less."""

import unittest

import harness


class Floor(unittest.TestCase):
    def test_the_game_gets_a_working_block_and_its_exit_code_back(self):
        run = harness.DosRun("floor")
        for name in ("FLOOR.COM", "GAME.COM"):
            run.put_file(name, harness.dos_bin(name))
        run.run_program("FLOOR GAME.COM -cmds -polls 3 -exit 7", stdout="OUT.TXT",
                        exit_code="OUT.RC")
        run.run()
        out = run.text("OUT.TXT")
        self.assertIn('command tail = " -cmds -polls 3 -exit 7 -control ', out)
        self.assertIn("Result: all checks passed, exit status 7", out)
        self.assertNotIn("FAIL", out)
        self.assertTrue(out.endswith("\nReturned from GAME.COM\n\n"), out[-80:])
        self.assertEqual(run.exit_code("OUT.RC"), 7)
        run.cleanup()


if __name__ == "__main__":
    unittest.main()
