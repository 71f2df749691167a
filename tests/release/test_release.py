"""scripts/release.sh, run on the built tree into a scratch folder: the zip, named with the
launcher's version, holds exactly QUILLRUN.COM, CTLTEST.COM, QUILLRUN.TXT, the licence,
FILE_ID.DIZ and QUILLRUN.LSM, as built and as written; the text files have DOS line ends, the
players' text fits an 80-column screen and quotes every message the launcher prints, and the
description fits the 10 lines of 45 characters that BBS lists show.  Beside it, the FreeDOS
package quillrun.zip holds the same programs and texts in the folders FreeDOS's installer
expects, its software map entry with the launcher's version, and the tracked source tree as
the checkout has it."""

import datetime
import glob
import io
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
LSM_NAME = "QUILLRUN.LSM"
CONTENTS = {"QUILLRUN.COM": os.path.join(BUILD, "dos", "QUILLRUN.COM"),
            "CTLTEST.COM": os.path.join(BUILD, "dos", "CTLTEST.COM"),
            TEXT_NAME: os.path.join(SOURCE, "docs", TEXT_NAME),
            DIZ_NAME: os.path.join(SOURCE, "docs", DIZ_NAME),
            LSM_NAME: os.path.join(SOURCE, "docs", LSM_NAME)}
LICENSE = os.path.join(SOURCE, "LICENSE")
# The FreeDOS package: FDINST takes the package's name from the zip's and wants
# APPINFO/<name>.LSM; it puts BIN, DOC and (when asked) SOURCE under %DOSDIR%.
PACKAGE_NAME = "quillrun.zip"
SOURCES = "SOURCE/QUILLRUN/SOURCES.ZIP"
PACKAGE = {"APPINFO/QUILLRUN.LSM": CONTENTS[LSM_NAME],
           "BIN/QUILLRUN.COM": CONTENTS["QUILLRUN.COM"],
           "BIN/CTLTEST.COM": CONTENTS["CTLTEST.COM"],
           "DOC/QUILLRUN/" + TEXT_NAME: CONTENTS[TEXT_NAME],
           "DOC/QUILLRUN/LICENSE.TXT": None,
           SOURCES: None}
DOS_NAME = r"^[A-Z0-9_]{1,8}(\.[A-Z0-9_]{1,3})?$"
# The LSM files of FreeDOS's own packages, the format ours follows.
REALWORLD = os.environ.get("QR_REALWORLD_DIR") or os.path.join(SOURCE, "..", "shared",
                                                               "realworld")
FREEDOS_LSM_GLOB = os.path.join(REALWORLD, "freedos", "doc", "*.LSM")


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


def no_memory_message():
    """What start-up prints when DOS has too little memory for the program (dos/crt0.S): its
    two texts around the figure, as one printf format."""
    with open(os.path.join(SOURCE, "dos", "crt0.S"), encoding="latin-1") as f:
        code = f.read()
    texts = [c_string_literals(re.search(r"^%s:\s*\.asciz\s*(\"[^\n]*\")" % label, code,
                                         re.M).group(1))[0]
             for label in ("no_memory_text", "no_memory_needed")]
    return texts[0].replace("%", "%%") + "%d" + texts[1].replace("%", "%%")


def string_macros():
    """The texts that launch.h names (#define NAME "text"), by name."""
    macros = {}
    with open(os.path.join(SOURCE, "launcher", "launch.h"), encoding="latin-1") as f:
        for name, literal in re.findall(r'^#define\s+(\w+)\s+("(?:[^"\\\n]|\\.)*")\s*$',
                                        f.read(), re.M):
            macros[name] = literal
    return macros


def launcher_messages():
    """Every line the launcher can print: the lines of its printf format strings, of its usage
    line and banner, of its questions and warnings, of what its say() calls write and of the texts it returns
    for them (the reasons a game could not run), and start-up's words on too little memory,
    each as a regular expression in which a conversion (%s, %lu ...) stands for any text.  A
    text that launch.h names counts where its name is used."""
    lines = set(line.strip() for line in no_memory_message().split("\n"))
    macros = string_macros()
    sources = glob.glob(os.path.join(SOURCE, "launcher", "**", "*.cpp"), recursive=True)
    # The scale warnings' words, which CTLTEST shares, are formatted in the header.
    for path in sources + [os.path.join(SOURCE, "launcher", "scales.h")]:
        with open(path, encoding="latin-1") as f:
            code = f.read()
        for name, literal in macros.items():
            code = re.sub(r"\b%s\b" % name, lambda m: literal, code)
        calls = re.findall(r"(?:printf|AskKEY|TellPLAYER|WarnPLAYER)\s*\((.*?)\);", code, re.S)
        usage = re.findall(r"(?:usage_line|program_banner)\[\]\s*=\s*(.*?);", code, re.S)
        texts = re.findall(r'(?:return|reason =)\s*("(?:[^"\\\n]|\\.)*")\s*;', code)
        for chunk in calls + usage + texts:
            for literal in c_string_literals(chunk):
                lines.update(line.strip() for line in literal.split("\n"))
        for text in said(code):
            lines.update(line.strip() for line in text.split("\n"))
    patterns = []
    for line in sorted(lines):
        parts = [p.replace("%%", "%") for p in re.split(r"%[-0-9.*]*l?[sduxX]", line)]
        if "".join(parts).strip():
            patterns.append(".*".join(re.escape(p) for p in parts) + "$")
    return patterns


def parse_lsm(data):
    """The fields of a software map entry as (key, value) pairs in their order; an entry that
    is not "Begin3", "Key: value" lines and "End" raises ValueError."""
    lines = data.decode("latin-1").replace("\r\n", "\n").rstrip("\n").split("\n")
    if lines[0] != "Begin3" or lines[-1] != "End":
        raise ValueError("no Begin3 ... End: %r %r" % (lines[0], lines[-1]))
    fields = []
    for line in lines[1:-1]:
        match = re.match(r"^([A-Za-z][-A-Za-z]*):(?: +(.*\S))? *$", line)
        if not match:
            raise ValueError("not a field: %r" % line)
        fields.append((match.group(1), match.group(2) or ""))
    return fields


def tracked_files(tree):
    """The files git tracks in tree that the checkout still has, by their names."""
    names = subprocess.run(["git", "-C", tree, "ls-files", "-z"], stdout=subprocess.PIPE,
                           check=True).stdout.decode().split("\0")
    return sorted(n for n in names if n and os.path.lexists(os.path.join(tree, n)))


def zip_files(data):
    """The files (not the folders) of the zip in data: {name: (contents, executable)}."""
    with zipfile.ZipFile(io.BytesIO(data)) as z:
        return {info.filename: (z.read(info), bool((info.external_attr >> 16) & 0o111))
                for info in z.infolist() if not info.is_dir()}


def release(tree, dist):
    """Runs tree's release.sh on the built programs into dist."""
    return subprocess.run(
        [os.path.join(tree, "scripts", "release.sh"), "--no-build", "--build-dir", BUILD,
         "--dist", dist], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


class ReleaseZip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dist = tempfile.mkdtemp(prefix="qr-release-")
        cls.result = release(SOURCE, cls.dist)
        cls.zip_path = os.path.join(cls.dist, "quill%s.zip" % version().replace(".", ""))
        cls.package_path = os.path.join(cls.dist, PACKAGE_NAME)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dist, ignore_errors=True)

    def members(self, path=None):
        self.assertEqual(self.result.returncode, 0, self.result.stdout)
        with zipfile.ZipFile(path or self.zip_path) as z:
            self.assertIsNone(z.testzip())
            return {info.filename: z.read(info) for info in z.infolist()}

    def package(self):
        return self.members(self.package_path)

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

    def test_package_holds_the_files_in_freedos_folders(self):
        members = self.package()
        self.assertEqual(sorted(members), sorted(PACKAGE))
        for name, path in PACKAGE.items():
            if path:
                with open(path, "rb") as f:
                    self.assertEqual(members[name], f.read(), name)
        self.assertEqual(members["DOC/QUILLRUN/LICENSE.TXT"], self.members()["LICENSE.TXT"])

    def test_every_name_is_a_dos_name(self):
        # Upper case as well: FDINST records and removes the names it unpacked.
        for path, members in ((self.zip_path, self.members()),
                              (self.package_path, self.package())):
            self.assertRegex(os.path.basename(path), r"^[a-z0-9_]{1,8}\.zip$")
            for name in members:
                for part in name.split("/"):
                    with self.subTest(zip=os.path.basename(path), name=name):
                        self.assertRegex(part, DOS_NAME)

    def test_every_text_file_has_cr_lf(self):
        for path, members in ((self.zip_path, self.members()),
                              (self.package_path, self.package())):
            for name, data in members.items():
                if not re.search(r"\.(TXT|DIZ|LSM)$", name):
                    continue
                with self.subTest(zip=os.path.basename(path), name=name):
                    self.assertTrue(data.endswith(b"\r\n"))
                    for line in data[:-2].split(b"\r\n"):
                        self.assertNotIn(b"\r", line, "a lone CR")
                        self.assertNotIn(b"\n", line, "a lone LF")

    def test_software_map_entry_describes_this_version(self):
        data = self.package()["APPINFO/QUILLRUN.LSM"]
        self.assertEqual(self.members()[LSM_NAME], data)
        fields = parse_lsm(data)
        keys = [key.lower() for key, _ in fields]
        self.assertEqual(len(keys), len(set(keys)), "each field once")
        entry = {key.lower(): value for key, value in fields}
        self.assertEqual(entry["title"], "Quillrun")
        self.assertEqual(entry["version"], version())
        self.assertRegex(entry["copying-policy"], r"^MIT\b")
        entered = datetime.date.fromisoformat(entry["entered-date"])
        self.assertGreaterEqual(entered, datetime.date(2026, 1, 1))
        for key in ("description", "keywords", "author", "platforms"):
            self.assertTrue(entry.get(key), key)
        self.assertIn("FreeDOS", entry["platforms"])
        for line in data.split(b"\r\n"):
            self.assertLessEqual(len(line), MAX_COLUMNS, line)
            self.assertRegex(line.decode("latin-1"), r"^[ -~]*$", "plain ASCII, no tab")

    def test_software_map_entry_has_the_fields_of_freedos_own(self):
        # The fields every LSM of FreeDOS's packages has, written the way they write them.
        paths = sorted(glob.glob(FREEDOS_LSM_GLOB))
        if not paths:
            self.skipTest("no FreeDOS LSM files in %s" % os.path.dirname(FREEDOS_LSM_GLOB))
        common = None
        for path in paths:
            with open(path, "rb") as f:
                keys = {key.lower() for key, _ in parse_lsm(f.read())}
            common = keys if common is None else common & keys
        self.assertGreaterEqual(len(common), 10, sorted(common))
        ours = {key.lower() for key, _ in parse_lsm(self.package()["APPINFO/QUILLRUN.LSM"])}
        self.assertLessEqual(common, ours)

    def test_source_zip_is_the_tracked_tree(self):
        files = zip_files(self.package()[SOURCES])
        tracked = tracked_files(SOURCE)
        self.assertEqual(sorted(files), tracked)
        for name in tracked:
            path = os.path.join(SOURCE, name)
            with open(path, "rb") as f:
                self.assertEqual(files[name][0], f.read(), name)
            self.assertEqual(files[name][1], os.access(path, os.X_OK), name + " executable")

    def test_source_zip_takes_the_checkout_as_it_stands(self):
        # A change not yet committed goes with the programs built from it; a file git does
        # not track (a player's CFG, a scratch file) stays out, and the checkout is untouched.
        scratch = tempfile.mkdtemp(prefix="qr-release-git-")
        try:
            tree = os.path.join(scratch, "tree")
            for name in tracked_files(SOURCE):
                os.makedirs(os.path.dirname(os.path.join(tree, name)), exist_ok=True)
                shutil.copy2(os.path.join(SOURCE, name), os.path.join(tree, name))
            git = ["git", "-C", tree, "-c", "user.name=t", "-c", "user.email=t@t"]
            for command in (["init", "-q"], ["add", "-A"], ["commit", "-q", "-m", "t"]):
                subprocess.run(git + command, check=True)
            with open(os.path.join(tree, "README.md"), "ab") as f:
                f.write(b"A change not yet committed.\n")
            os.remove(os.path.join(tree, "bench", os.listdir(os.path.join(tree, "bench"))[0]))
            for name in ("STRAY.TXT", "tests/fixtures/PLAYER.CFG"):
                with open(os.path.join(tree, name), "wb") as f:
                    f.write(b"not tracked\r\n")
            status = subprocess.run(git + ["status", "--porcelain"], stdout=subprocess.PIPE,
                                    check=True).stdout
            result = release(tree, os.path.join(scratch, "dist"))
            self.assertEqual(result.returncode, 0, result.stdout)
            with zipfile.ZipFile(os.path.join(scratch, "dist", PACKAGE_NAME)) as z:
                files = zip_files(z.read(SOURCES))
            tracked = tracked_files(tree)
            self.assertEqual(sorted(files), tracked)
            for name in tracked:
                with open(os.path.join(tree, name), "rb") as f:
                    self.assertEqual(files[name][0], f.read(), name)
            self.assertEqual(subprocess.run(git + ["status", "--porcelain"],
                                            stdout=subprocess.PIPE, check=True).stdout, status)
        finally:
            shutil.rmtree(scratch, ignore_errors=True)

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

    def test_a_release_that_would_mislead_is_refused(self):
        # A checkout that converted the line ends, an entry of another version, a tree that is
        # no git checkout (its source zip would be a guess): the script stops without a zip.
        def lf(name):
            with open(CONTENTS[name], "rb") as f:
                return "docs/" + name, f.read().replace(b"\r\n", b"\n")

        with open(CONTENTS[LSM_NAME], "rb") as f:
            other_version = re.sub(rb"(?m)^(Version: *)\S+", rb"\g<1>9.9", f.read())
        cases = [(TEXT_NAME + " with LF", lf(TEXT_NAME), "CR LF"),
                 (DIZ_NAME + " with LF", lf(DIZ_NAME), "CR LF"),
                 (LSM_NAME + " with LF", lf(LSM_NAME), "CR LF"),
                 (LSM_NAME + " of 9.9", ("docs/" + LSM_NAME, other_version),
                  "does not say Version: " + version()),
                 ("no git checkout", None, "no git checkout")]
        for title, change, message in cases:
            with self.subTest(title):
                scratch = tempfile.mkdtemp(prefix="qr-release-refused-")
                try:
                    tree = os.path.join(scratch, "tree")
                    for part in ("scripts/release.sh", "launcher/main.cpp", "LICENSE",
                                 "docs/" + TEXT_NAME, "docs/" + DIZ_NAME, "docs/" + LSM_NAME):
                        os.makedirs(os.path.dirname(os.path.join(tree, part)), exist_ok=True)
                        shutil.copy(os.path.join(SOURCE, part), os.path.join(tree, part))
                    if change:
                        with open(os.path.join(tree, change[0]), "wb") as f:
                            f.write(change[1])
                    dist = os.path.join(scratch, "dist")
                    result = release(tree, dist)
                    self.assertNotEqual(result.returncode, 0, result.stdout)
                    self.assertIn(message, result.stdout)
                    self.assertFalse(os.path.exists(dist) and os.listdir(dist))
                finally:
                    shutil.rmtree(scratch, ignore_errors=True)

if __name__ == "__main__":
    unittest.main(verbosity=2)
