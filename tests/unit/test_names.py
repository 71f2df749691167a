"""The names CTest lists read as what each test is: a parameterised case is named by its case,
never by a dump of its parameter's bytes (which changes with every build) or a bare index."""

import re
import subprocess
import sys
import unittest

BUILD = sys.argv.pop(1) if len(sys.argv) > 1 else "."
# A name CTest prints on one line of a terminal, with its number and status.
MAX_NAME = 120


class TestNames(unittest.TestCase):
    def test_every_name_says_what_it_is(self):
        listing = subprocess.run(["ctest", "-N"], cwd=BUILD, stdout=subprocess.PIPE, text=True,
                                 check=True).stdout
        names = re.findall(r"^\s*Test\s+#\d+: (.*)$", listing, re.M)
        self.assertGreater(len(names), 100, listing[-500:])
        for name in names:
            with self.subTest(name):
                self.assertNotIn("GetParam", name)
                self.assertNotRegex(name, r"byte object|<[0-9A-F]{2}-")
                self.assertNotRegex(name, r"/\d+$", "a case named by its index")
                self.assertLessEqual(len(name), MAX_NAME)


if __name__ == "__main__":
    unittest.main()
