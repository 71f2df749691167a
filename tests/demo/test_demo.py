"""The README's first command, headless: its transcript is the expected one.

The block's address depends on the launcher's layout, so it is compared as "a decimal
number" wherever it appears; everything else must match byte for byte."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))


def normalised(text):
    """The transcript with the block's address and the handler's far address masked."""
    found = re.search(r"-control (\d+)", text)
    if found:
        text = re.sub(r"\b%s\b" % found.group(1), "ADDR", text)
    text = re.sub(r"ADDR = [0-9A-F]{4}:[0-9A-F]{4}", "ADDR = SEG:OFF", text)
    return re.sub(r"vector 60 -> [0-9A-F]{4}:[0-9A-F]{4}", "vector 60 -> HANDLER", text)


class DemoTranscript(unittest.TestCase):
    def test_transcript_and_no_scratch_left(self):
        # The demo's scratch folders go where TMPDIR says: a folder of this test's own.
        tmp = tempfile.mkdtemp(prefix="qr-demotest-")
        try:
            out = subprocess.run([sys.executable, os.path.join(TOP, "scripts", "demo.py"),
                                  "--headless"], stdout=subprocess.PIPE, check=True,
                                 universal_newlines=True, env=dict(os.environ, TMPDIR=tmp)).stdout
            left = os.listdir(tmp)
        finally:
            shutil.rmtree(tmp, ignore_errors=True)
        with open(os.path.join(HERE, "expected.txt")) as f:
            expected = f.read()
        self.assertEqual(normalised(expected), normalised(out))
        self.assertEqual(left, [], "the demo left its scratch folders behind")


if __name__ == "__main__":
    unittest.main()
