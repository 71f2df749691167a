"""Configuration files as players have them, read by QUILLRUN.COM in DOSBox: made from a real
DUKE3D.CFG (the game's SETUP wrote it), with other line ends, no final line end, tabs, long
comment blocks, 200 keys, sections and keys given twice, and a file of 1 MB.  The game must find
in the block what the file says; the host unit tests try more variants, these few show that the
DOS build of the reader does the same with them."""

import re
import unittest

import harness
import launchrun
from playerfiles import SCALES, variants

MOTION = (3, -2)


class PlayerFiles(launchrun.SessionTest, unittest.TestCase):
    # About the reader, not the question that a file without ControllerType = 3 brings.
    STDIN = "NUL"

    @classmethod
    def build(cls, s):
        cls.files = variants(launchrun.fixture_text(launchrun.DUKE3D_CFG))
        for name, (data, _) in cls.files.items():
            s.put(name.upper() + "\\DUKE3D.CFG", data)
            s.scenario(name, "-launch GAME.COM -polls 1", folder="C:\\" + name.upper(),
                       setup=["TSRMOUSE %d,%d" % MOTION])

    def test_each_file_is_read_as_it_says(self):
        for name, (data, codes) in self.files.items():
            with self.subTest(name, size=len(data)):
                out = self.outcome(name)
                self.assertIn("Configuration File: DUKE3D.CFG\n", out.text)
                self.assertGamePassed(out)
                self.assertVectorsRestored(out)
                self.assertEqual(out.exit_code, 0)
                self.assertEqual(out.game.buttonmap[:6], codes)
                self.assertEqual(out.game.motion()[0][:2],
                                 (MOTION[0] * SCALES[0], MOTION[1] * SCALES[1]))

    def test_the_files_are_what_they_say(self):
        lftabs = self.files["lftabs"][0]
        self.assertNotIn(b"\r", lftabs)
        self.assertFalse(lftabs.endswith(b"\n"))
        self.assertIn(b"\t=\t", lftabs)
        keys = self.files["keys200"][0].split(b"[KeyDefinitions]")[1].split(b"[Controls]")[0]
        self.assertEqual(len(re.findall(rb"^\w+ = ", keys, re.M)), 200)
        self.assertGreaterEqual(len(self.files["onemb"][0]), 1 << 20)


if __name__ == "__main__":
    harness.main()
