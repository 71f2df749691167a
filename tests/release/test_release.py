"""scripts/release.sh, run on the built tree into a scratch folder: the zip, named with the
launcher's version, holds exactly QUILLRUN.COM, CTLTEST.COM, QUILLRUN.TXT, the licence and
FILE_ID.DIZ, as built and as written; the text files have DOS line ends, the players' text fits
an 80-column screen and quotes every message the launcher prints, and the description fits
the 10 lines of 45 characters that BBS lists show."""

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
DIZ_NAME = "FILE_ID.DIZ"
CONTENTS = {"QUILLRUN.COM": os.path.join(BUILD, "dos", "QUILLRUN.COM"),
            "CTLTEST.COM": os.path.join(BUILD, "dos", "CTLTEST.COM"),
            TEXT_NAME: os.path.join(SOURCE, "docs", TEXT_NAME),
            DIZ_NAME: os.path.join(SOURCE, "docs", DIZ_NAME)}
LICENSE = os.path.join(SOURCE, "LICENSE")


def version():
    """The version that the launcher's banner shows, e.g. "0.6"."""
    with open(os.path.join(SOURCE, "launcher", "main.cpp")) as f:
        return re.search(r'"Version (\d+\.\d+)\\n"', f.read()).group(1)
# A line of 80 characters makes DOS's TYPE and MORE show an empty line after it.
MAX_COLUMNS = 79


def c_string_literals(code):
    """The text of every C string literal in code, escapes decoded, adjacent ones joined."""
    joined = re.sub(r'"\s*"', "", code)
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}
    return [re.sub(r"\\(.)", lambda m: escapes.get(m.group(1), m.group(1)), s)
            for s in re.findall(r'"((?:[^"\\\n]|\\.)*)"', joined)]


def said(code):
    """The texts that runs of say() calls write (what follows the game writes so), each as one
    printf format: a literal as it stands, any other argument as %s."""
    formats = []
    for run in re.finditer(r"(?:^[ \t]*say\s*\([^;\n]*\);\n)+", code, re.M):
        parts = []
        for arg in re.findall(r"say\s*\(([^;\n]*)\);", run.group(0)):
            literals = c_string_literals(arg) if arg.strip().startswith('"') else []
            parts.append(literals[0].replace("%", "%%") if literals else "%s")
        formats.append("".join(parts))
    return formats


def launcher_messages():
    """Every line the launcher can print: the lines of its printf format strings, of its usage
    line, of what its say() calls write and of the texts it returns for them (the reasons a game
    could not run), each as a regular expression in which a conversion (%s, %lu ...) stands for
    any text."""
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
        for text in said(code):
            lines.update(line.strip() for line in text.split("\n"))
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
        cls.zip_path = os.path.join(cls.dist, "quill%s.zip" % version().replace(".", ""))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dist, ignore_errors=True)

    def members(self):
        self.assertEqual(self.result.returncode, 0, self.result.stdout)
        with zipfile.ZipFile(self.zip_path) as z:
            self.assertIsNone(z.testzip())
            return {info.filename: z.read(info) for info in z.infolist()}

    def test_zip_holds_the_files_as_built_and_written(self):
        members = self.members()
        self.assertEqual(sorted(members), sorted(list(CONTENTS) + ["LICENSE.TXT"]))
        for name, path in CONTENTS.items():
            with open(path, "rb") as f:
                self.assertEqual(members[name], f.read(), name)
        self.assertRegex(os.path.basename(self.zip_path), r"^\w{1,8}\.zip$", "a DOS name")

    def test_licence_is_mit_by_the_quillrun_authors_in_the_repository_and_the_zip(self):
        with open(LICENSE, "rb") as f:
            licence = f.read()
        self.assertTrue(licence.startswith(b"MIT License\n"))
        self.assertIn(b"the Quillrun authors", licence)
        self.assertEqual(self.members()["LICENSE.TXT"], licence.replace(b"\n", b"\r\n"))

    def test_description_fits_a_bbs_list_and_names_the_version(self):
        data = self.members()[DIZ_NAME]
        self.assertTrue(data.endswith(b"\r\n"))
        lines = data[:-2].split(b"\r\n")
        self.assertLessEqual(len(lines), 10)
        for line in lines:
            self.assertLessEqual(len(line), 45, line)
            self.assertRegex(line.decode("latin-1"), r"^[ -~]*$", "plain ASCII, no tab")
        self.assertTrue(lines[0].startswith(b"Quillrun %s " % version().encode()), lines[0])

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

    def test_every_message_the_text_file_quotes_is_one_the_launcher_prints(self):
        # In the messages section a message stands at the left margin (its own indent kept);
        # what it means follows, indented by four.  A <placeholder> stands for any text.
        text = self.members()[TEXT_NAME].decode("ascii").replace("\r\n", "\n")
        section = re.search(r"\n5\. MESSAGES\n-+\n(.*?)\n\d+\. ", text, re.S).group(1)
        quoted = [line.strip() for line in section.split("\n")
                  if line.strip() and not line.startswith("    ")]
        self.assertGreater(len(quoted), 40, "the messages section was found")
        patterns = launcher_messages()
        for line in quoted:
            with self.subTest(line):
                forms = (line, re.sub(r"<[^>]*>", "X", line))
                self.assertTrue(any(re.match(p, f) for p in patterns for f in forms), line)

    def test_a_text_file_without_cr_lf_is_refused(self):
        # A checkout that converted the line ends: the script stops without a zip.
        for name in (TEXT_NAME, DIZ_NAME):
            with self.subTest(name):
                scratch = tempfile.mkdtemp(prefix="qr-release-lf-")
                try:
                    tree = os.path.join(scratch, "tree")
                    for part in ("scripts/release.sh", "launcher/main.cpp", "LICENSE",
                                 "docs/" + TEXT_NAME, "docs/" + DIZ_NAME):
                        os.makedirs(os.path.dirname(os.path.join(tree, part)), exist_ok=True)
                        shutil.copy(os.path.join(SOURCE, part), os.path.join(tree, part))
                    with open(CONTENTS[name], "rb") as f:
                        lf_text = f.read().replace(b"\r\n", b"\n")
                    with open(os.path.join(tree, "docs", name), "wb") as f:
                        f.write(lf_text)
                    dist = os.path.join(scratch, "dist")
                    result = subprocess.run(
                        [os.path.join(tree, "scripts", "release.sh"), "--no-build",
                         "--build-dir", BUILD, "--dist", dist],
                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
                    self.assertNotEqual(result.returncode, 0, result.stdout)
                    self.assertIn("CR LF", result.stdout)
                    self.assertFalse(os.path.exists(dist) and os.listdir(dist))
                finally:
                    shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
