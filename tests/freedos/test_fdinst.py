"""The FreeDOS package installed, used and removed by FreeDOS's own installer, in one boot.

A FreeDOS tree A:\\FDOS as an installation has it (DOSDIR, TEMP, PATH set; FDINST and
FDNPKG.CFG in its BIN; another package's files in APPINFO, DOC, SOURCE and PACKAGES) gets
quillrun.zip, as scripts/release.sh packs it, through `FDINST INSTALL`, which refuses the
plain zip and a second install.  QUILLRUN is then found through the PATH from the game's
folder: `QUILLRUN /?`, and a launch of the stand-in game under CuteMouse.
`FDINST REMOVE QUILLRUN` must then leave the tree exactly as it was found.  A second round
does the same with FDNPKG.CFG's "installsources 1", which installs
SOURCE\\QUILLRUN\\SOURCES.ZIP as well.  Every listing is FreeCOM's DIR /S /B, taken inside
the booted system; the last one covers the whole disk, so that nothing of the package stays
anywhere else either (in TEMP, say).
"""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

import freedos

BUILD_DIR = os.path.dirname(os.path.normpath(
    os.environ.get("DOS_BIN_DIR") or os.path.join(freedos.SOURCE_DIR, "build", "dos")))
DOSDIR = "A:\\FDOS"
# What the package puts where, as DIR /S /B names them; APPINFO, DOC, PACKAGES and SOURCE
# already exist, so only the package's own folders are new.
INSTALLED = ["A:\\FDOS\\APPINFO\\QUILLRUN.LSM",
             "A:\\FDOS\\BIN\\CTLTEST.COM",
             "A:\\FDOS\\BIN\\QUILLRUN.COM",
             "A:\\FDOS\\DOC\\QUILLRUN",
             "A:\\FDOS\\DOC\\QUILLRUN\\LICENSE.TXT",
             "A:\\FDOS\\DOC\\QUILLRUN\\QUILLRUN.TXT",
             "A:\\FDOS\\PACKAGES\\QUILLRUN.LST"]
SOURCES = ["A:\\FDOS\\SOURCE\\QUILLRUN", "A:\\FDOS\\SOURCE\\QUILLRUN\\SOURCES.ZIP"]
# Another package's files, which the removal must leave alone.
OTHER_PACKAGE = {"FDOS\\APPINFO\\OTHER.LSM": "Begin3\r\nTitle: Other\r\nVersion: 1\r\nEnd\r\n",
                 "FDOS\\DOC\\OTHER\\OTHER.TXT": "another package's text\r\n",
                 "FDOS\\SOURCE\\OTHER\\SOURCES.ZIP": "not a zip, only a file\r\n",
                 "FDOS\\PACKAGES\\OTHER.LST": "A:\\FDOS\\APPINFO\\OTHER.LSM\r\n"}
GAME_DIR = "GAME"


def banner_version():
    """The "Version N.N" line of the launcher's banner, the package's version."""
    with open(os.path.join(freedos.SOURCE_DIR, "launcher", "main.cpp")) as f:
        return re.search(r'"(Version \d+\.\d+)\\n"', f.read()).group(1)


def release(scratch):
    """The FreeDOS package and the plain zip that release.sh makes from the built programs
    into scratch."""
    result = subprocess.run(
        [os.path.join(freedos.SOURCE_DIR, "scripts", "release.sh"), "--no-build",
         "--build-dir", BUILD_DIR, "--dist", scratch],
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        raise AssertionError("release.sh failed:\n" + result.stdout)
    plain = [name for name in os.listdir(scratch) if re.match(r"^quill\d+\.zip$", name)]
    return os.path.join(scratch, "quillrun.zip"), os.path.join(scratch, plain[0])


def listing(text):
    """The names of a DIR /S /B listing, in upper case, sorted."""
    return sorted(line.strip().upper() for line in text.split("\n") if line.strip())


class FdinstInstallsAndRemoves(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The package and its installed copy share the disk, and the package carries the
        # whole source tree, which grows: the larger floppy keeps room for both.
        cls.boot = freedos.Boot("fdinst", floppy_kb=2880)
        cls.dist = tempfile.mkdtemp(prefix="qr-fdinst-dist-")
        try:
            cls.boot_session()
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def boot_session(cls):
        boot = cls.boot
        cls.outputs = []

        def run(command, stdout, exit_code=None):
            boot.run_program(command, stdout="A:\\" + stdout,
                             exit_code=exit_code and "A:\\" + exit_code)
            cls.outputs.extend("A:\\" + name for name in (stdout, exit_code) if name)

        package, plain = release(cls.dist)
        boot.put_file("QUILLRUN.ZIP", package)
        boot.put_file(os.path.basename(plain).upper(), plain)
        boot.put_freedos("FDINST.EXE", "FDOS\\BIN\\FDINST.EXE")
        with open(freedos.freedos_file("FDNPKG.CFG"), "rb") as f:
            cfg = f.read()
        if not re.search(rb"(?m)^installsources 0\r?$", cfg):
            raise AssertionError("FDNPKG.CFG does not say installsources 0")
        boot.put_bytes("FDOS\\BIN\\FDNPKG.CFG", cfg)
        boot.put_bytes("SOURCES.CFG", re.sub(rb"(?m)^installsources 0", b"installsources 1",
                                             cfg))
        for name, text in OTHER_PACKAGE.items():
            boot.put_bytes(name, text)
        boot.put_freedos("CTMOUSE.EXE")
        boot.put_file(GAME_DIR + "\\GAME.COM", freedos.dos_bin("GAME.COM"))
        with open(os.path.join(freedos.SOURCE_DIR, "tests", "fixtures", "duke3d.cfg"),
                  "rb") as f:
            boot.put_bytes(GAME_DIR + "\\DUKE3D.CFG", f.read())
        boot.command("SET DOSDIR=" + DOSDIR)
        boot.command("SET TEMP=A:\\")
        boot.command("SET PATH=%DOSDIR%\\BIN")
        run("DIR /S /B %DOSDIR%", "BEFORE.TXT")
        run("CTMOUSE", "CTMOUSE.TXT")
        # As the players' guide has it; the plain zip and a second install are refused, and
        # the listing after them shows that they changed nothing.
        run("FDINST INSTALL " + os.path.basename(plain).upper(), "PLAIN.TXT", "PLAIN.RC")
        run("FDINST INSTALL QUILLRUN.ZIP", "INSTALL.TXT", "INSTALL.RC")
        run("FDINST INSTALL QUILLRUN.ZIP", "AGAIN.TXT", "AGAIN.RC")
        run("DIR /S /B %DOSDIR%", "INSTALLD.TXT")
        boot.command("CD \\" + GAME_DIR)
        run("QUILLRUN /?", "HELP.TXT", "HELP.RC")
        run("QUILLRUN -launch GAME.COM", "LAUNCH.TXT", "LAUNCH.RC")
        boot.command("CD \\")
        run("FDINST REMOVE QUILLRUN", "REMOVE.TXT", "REMOVE.RC")
        run("DIR /S /B %DOSDIR%", "REMOVED.TXT")
        # The second round, sources included.
        boot.command("SET FDNPKG.CFG=A:\\SOURCES.CFG")
        run("FDINST INSTALL A:\\QUILLRUN.ZIP", "INSTSRC.TXT", "INSTSRC.RC")
        run("DIR /S /B %DOSDIR%", "SRCINSTD.TXT")
        run("FDINST REMOVE QUILLRUN", "REMSRC.TXT", "REMSRC.RC")
        run("DIR /S /B A:\\", "LAST.TXT")
        boot.run()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dist, ignore_errors=True)
        cls.boot.cleanup()

    def before(self):
        names = listing(self.boot.text("BEFORE.TXT"))
        self.assertIn("A:\\FDOS\\DOC\\OTHER\\OTHER.TXT", names, "the listing was taken")
        return names

    def test_install_puts_the_package_under_dosdir(self):
        for output, code, files in (("INSTALL.TXT", "INSTALL.RC", 5),
                                    ("INSTSRC.TXT", "INSTSRC.RC", 6)):
            with self.subTest(output):
                text = self.boot.text(output)
                self.assertEqual(self.boot.exit_code(code), 0, text)
                self.assertIn("Package quillrun installed: %d files extracted, 0 errors."
                              % files, text)
        self.assertEqual(listing(self.boot.text("INSTALLD.TXT")),
                         sorted(self.before() + INSTALLED))
        self.assertEqual(listing(self.boot.text("SRCINSTD.TXT")),
                         sorted(self.before() + INSTALLED + SOURCES))

    def test_installer_refuses_the_plain_zip_and_a_second_install(self):
        for output, code, message in (
                ("PLAIN.TXT", "PLAIN.RC", "Not a valid FreeDOS package."),
                ("AGAIN.TXT", "AGAIN.RC", "Package quillrun is already installed!")):
            with self.subTest(output):
                text = self.boot.text(output)
                self.assertNotEqual(self.boot.exit_code(code), 0, text)
                self.assertIn(message, text)

    def test_installed_quillrun_runs_through_the_path(self):
        help_text = self.boot.text("HELP.TXT")
        self.assertEqual(self.boot.exit_code("HELP.RC"), 0,
                         help_text or "no output: no QUILLRUN along the PATH")
        self.assertIn(banner_version(), help_text)
        self.assertIn("QUILLRUN.TXT tells all.", help_text)
        launch = self.boot.text("LAUNCH.TXT")
        self.assertEqual(self.boot.exit_code("LAUNCH.RC"), 0, launch)
        self.assertIn("Mouse has been initialized", launch)
        self.assertRegex(launch, r"argv\[\d+\] = \"-control\"")
        self.assertNotIn("FAIL:", launch)
        self.assertNotIn("Warning", launch, "the game's DUKE3D.CFG was read")

    def test_remove_leaves_nothing_of_the_package(self):
        for output, code in (("REMOVE.TXT", "REMOVE.RC"), ("REMSRC.TXT", "REMSRC.RC")):
            with self.subTest(output):
                text = self.boot.text(output)
                self.assertEqual(self.boot.exit_code(code), 0, text)
                self.assertIn("Package QUILLRUN has been removed.", text)
        self.assertEqual(listing(self.boot.text("REMOVED.TXT")), self.before())
        # The whole disk at the end: the DOS tree as found, the rest only what this session
        # put there and wrote.
        last = listing(self.boot.text("LAST.TXT"))
        outside = [name for name in last if not name.startswith(DOSDIR + "\\")]
        self.assertEqual([name for name in last if name.startswith(DOSDIR + "\\")],
                         self.before())
        expected = {"A:\\" + name for name in self.boot.files if not name.startswith("FDOS\\")}
        expected |= {"A:\\" + GAME_DIR, "A:\\FDOS"} | set(self.outputs)
        self.assertEqual([name for name in outside if name not in expected], [])


if __name__ == "__main__":
    freedos.main()
