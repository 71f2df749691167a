"""scripts/release.sh, run on the built tree into a scratch folder: the zip holds exactly
QUILLRUN.COM, CTLTEST.COM and QUILLRUN.TXT, as built and as written; the text file has DOS
line ends, fits an 80-column screen, and quotes every message the launcher prints."""

import glob
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import zipfile

SOURCE = os.environ.get("QR_SOURCE_DIR") or os.path.normpath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
BUILD = os.environ.get("QR_BUILD_DIR") or os.path.join(SOURCE, "build")
TEXT_NAME = "QUILLRUN.TXT"
CONTENTS = {"QUILLRUN.COM": os.path.join(BUILD, "dos", "QUILLRUN.COM"),
            "CTLTEST.COM": os.path.join(BUILD, "dos", "CTLTEST.COM"),
            TEXT_NAME: os.path.join(SOURCE, "docs", TEXT_NAME)}
# A line of 80 characters makes DOS's TYPE and MORE show an empty line after it.
MAX_COLUMNS = 79


def c_string_literals(code):
    """The text of every C string literal in code, escapes decoded, adjacent ones joined."""
    joined = re.sub(r'"\s*"', "", code)
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}
    return [re.sub(r"\\(.)", lambda m: escapes.get(m.group(1), m.group(1)), s)
            for s in re.findall(r'"((?:[^"\\\n]|\\.)*)"', joined)]


def launcher_messages():
    """Every line the launcher can print: the lines of its printf format strings, of its usage
    line and of the texts it returns for them (the reasons a game could not run), each as a
    regular expression in which a conversion (%s, %lu ...) stands for any text."""
    lines = set()
    for path in glob.glob(os.path.join(SOURCE, "launcher", "*.cpp")):
        with open(path, encoding="latin-1") as f:
            code = f.read()
        calls = re.findall(r"printf\s*\((.*?)\);", code, re.S)
        usage = re.findall(r"usage_line\[\]\s*=\s*(.*?);", code, re.S)
        texts = re.findall(r'(?:return|reason =)\s*("(?:[^"\\\n]|\\.)*")\s*;', code)
        for chunk in calls + usage + texts:
            for literal in c_string_literals(chunk):
                lines.update(line.strip() for line in literal.split("\n"))
    patterns = []
    for line in sorted(lines):
        parts = re.split(r"%[-0-9.*]*l?[sduxX]", line)
        if "".join(parts).strip():
            patterns.append(".*".join(re.escape(p) for p in parts) + "$")
    return patterns


class ReleaseZip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dist = tempfile.mkdtemp(prefix="qr-release-")
        cls.result = subprocess.run(
            [os.path.join(SOURCE, "scripts", "release.sh"), "--no-build", "--build-dir", BUILD,
             "--dist", cls.dist], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        cls.zip_path = os.path.join(cls.dist, "quillrun.zip")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dist, ignore_errors=True)

    def members(self):
        self.assertEqual(self.result.returncode, 0, self.result.stdout)
        with zipfile.ZipFile(self.zip_path) as z:
            self.assertIsNone(z.testzip())
            return {info.filename: z.read(info) for info in z.infolist()}

    def test_zip_holds_the_three_files_as_built_and_written(self):
        members = self.members()
        self.assertEqual(sorted(members), sorted(CONTENTS))
        for name, path in CONTENTS.items():
            with open(path, "rb") as f:
                self.assertEqual(members[name], f.read(), name)

    def test_text_file_is_a_dos_text_file_for_80_columns(self):
        data = self.members()[TEXT_NAME]
        self.assertTrue(data.endswith(b"\r\n"))
        lines = data[:-2].split(b"\r\n")
        for number, line in enumerate(lines, 1):
            with self.subTest(line=number):
                self.assertNotIn(b"\r", line, "a lone CR")
                self.assertNotIn(b"\n", line, "a lone LF")
                self.assertLessEqual(len(line), MAX_COLUMNS, line)
                self.assertRegex(line.decode("latin-1"), r"^[ -~]*$", "plain ASCII, no tab")

    def test_text_file_quotes_every_launcher_message(self):
        text = self.members()[TEXT_NAME].decode("ascii").replace("\r\n", "\n")
        doc_lines = [line.strip() for line in text.split("\n")]
        patterns = launcher_messages()
        self.assertGreater(len(patterns), 15, "the launcher's messages were found")
        for pattern in patterns:
            with self.subTest(pattern):
                self.assertTrue(any(re.match(pattern, line) for line in doc_lines), pattern)

    def test_a_text_file_without_cr_lf_is_refused(self):
        # A checkout that converted the line ends: the script stops without a zip.
        scratch = tempfile.mkdtemp(prefix="qr-release-lf-")
        try:
            tree = os.path.join(scratch, "tree")
            os.makedirs(os.path.join(tree, "scripts"))
            os.makedirs(os.path.join(tree, "docs"))
            shutil.copy(os.path.join(SOURCE, "scripts", "release.sh"),
                        os.path.join(tree, "scripts"))
            with open(CONTENTS[TEXT_NAME], "rb") as f:
                lf_text = f.read().replace(b"\r\n", b"\n")
            with open(os.path.join(tree, "docs", TEXT_NAME), "wb") as f:
                f.write(lf_text)
            dist = os.path.join(scratch, "dist")
            result = subprocess.run(
                [os.path.join(tree, "scripts", "release.sh"), "--no-build", "--build-dir", BUILD,
                 "--dist", dist], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            self.assertNotEqual(result.returncode, 0, result.stdout)
            self.assertIn("CR LF", result.stdout)
            self.assertFalse(os.path.exists(os.path.join(dist, "quillrun.zip")))
        finally:
            shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
