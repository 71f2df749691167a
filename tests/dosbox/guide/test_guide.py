"""The players' guide (docs/QUILLRUN.TXT) followed as a player follows it, with DOSBox's own
mouse driver: its DOSBox recipe (the [sdl] settings, the [autoexec] lines, PLAY.BAT and GO.BAT)
and every example command line of QUILLRUN in it, each run in the game's folder, where the guide
puts QUILLRUN.COM and CTLTEST.COM.  The stand-in game plays DUKE3D.EXE, with the DOS SETUP's
DUKE3D.CFG made right for Quillrun."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

import ctlreport
import harness
import launchrun

GAME_DIR = "DUKE3D"


def guide_text():
    with open(os.path.join(harness.source_dir(), "docs", "QUILLRUN.TXT"), "rb") as f:
        return f.read().decode("ascii").replace("\r\n", "\n")


def block_after(text, lead):
    """The indented lines (blank ones kept inside) that follow the line ending with lead,
    without their indent."""
    lines = text.split("\n")
    at = next(i for i, line in enumerate(lines) if line.rstrip().endswith(lead)) + 1
    block = []
    while at < len(lines) and (lines[at].startswith("  ") or not lines[at].strip()):
        block.append(lines[at].strip())
        at += 1
    while block and not block[0]:
        block.pop(0)
    while block and not block[-1]:
        block.pop()
    return block


def recipe(text):
    """The DOSBox configuration of the guide: {section: [lines]}."""
    sections = {}
    for line in block_after(text, "In that file:"):
        if line.startswith("["):
            current = sections.setdefault(line.strip("[]"), [])
        elif line:
            current.append(line)
    return sections


def examples(text):
    """Every complete QUILLRUN command line the guide gives as an example, and each option's
    example ("Example: -vector 0x61") with the launch of the game after it."""
    lines = set()
    for line in text.split("\n"):
        m = re.search(r"(?:^\s+|:\s+|e\.g\.\s+)(QUILLRUN\s+-\S.*)$", line)
        if m and not re.search(r"[<\[%]", m.group(1)):
            lines.add(m.group(1).strip())
    for option in re.findall(r"Example: (-\S+ \S+)", text):
        lines.add("QUILLRUN %s -launch DUKE3D.EXE" % option)
    return sorted(lines)


def launched(line):
    """The program an example launches and the arguments it gives it."""
    words = line.split()
    at = words.index("-launch")
    return words[at + 1], words[at + 2:]


class PlayersGuide(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        text = guide_text()
        cls.examples = examples(text)
        cls.config = recipe(text)
        cls.play = block_after(text, "PLAY.BAT:")
        cls.go = block_after(text, "so it must hand them on:")
        cls.play_line = re.search(r'"(PLAY [^"]+)"', text).group(1)
        run = cls.run_ = harness.DosRun("guide")
        for name in ("QUILLRUN.COM", "CTLTEST.COM"):
            run.put_file(GAME_DIR + "\\" + name, harness.dos_bin(name))
        run.put_file(GAME_DIR + "\\DUKE3D.EXE", harness.dos_bin("GAME.COM"))
        run.put_bytes(GAME_DIR + "\\DUKE3D.CFG", ctlreport.clean_duke())
        run.put_bytes(GAME_DIR + "\\GO.BAT", "".join(l + "\r\n" for l in cls.go))
        run.put_bytes("PLAY.BAT", "".join(l + "\r\n" for l in cls.play))
        run.put_file("TOOLS\\PUSHKEY.COM", harness.dos_bin("PUSHKEY.COM"))
        run.make_dir("OUT")
        for line in cls.config.get("sdl", []):
            key, _, value = line.partition("=")
            run.set_config("sdl", key, value)
        # The harness has mounted the scratch folder as C: in place of the guide's mount.
        autoexec = cls.config["autoexec"]
        cls.mount = autoexec[0]
        for line in autoexec[1:-1]:
            run.command(line)
        run.run_program(autoexec[-1], stdout="C:\\OUT\\AUTOEXEC.TXT",
                        exit_code="C:\\OUT\\AUTOEXEC.RC")
        for i, line in enumerate(cls.examples):
            run.command("C:")
            run.command("CD \\" + GAME_DIR)
            if line.endswith("-launch CTLTEST.COM"):
                run.command("C:\\TOOLS\\PUSHKEY x")  # the live screen ends at a key
            if "-wheel" in line and run.emulator == harness.DOSBOX:
                # DOSBox 0.74's driver has no wheel: the warning's question waits for a key.
                run.command("C:\\TOOLS\\PUSHKEY y")
            run.run_program(line, stdout="C:\\OUT\\E%d.TXT" % i, exit_code="C:\\OUT\\E%d.RC" % i)
        run.command("CD \\")
        # A batch file that calls another needs CALL or a shell of its own: PLAY.BAT runs as
        # a player runs it at the prompt.
        run.run_program("COMMAND /C " + cls.play_line, stdout="C:\\OUT\\PLAY.TXT")
        run.run()

    @classmethod
    def tearDownClass(cls):
        cls.run_.cleanup()

    def assertRan(self, text, line, code):
        """The example ran its program to the end, and the game got the arguments it gives."""
        program, args = launched(line)
        self.assertNotIn("ERROR", text)
        self.assertIn("\nReturned from %s\n\n" % program, text)
        self.assertEqual(code, 0, text)
        game = launchrun.GameReport(text)
        if program != "CTLTEST.COM":
            self.assertTrue(game.passed, text)
            self.assertEqual(game.args[:-2], args, text)

    def test_the_example_lines_run_the_game(self):
        self.assertGreaterEqual(len(self.examples), 6, self.examples)
        for i, line in enumerate(self.examples):
            with self.subTest(line):
                self.assertRan(self.run_.text("OUT\\E%d.TXT" % i), line,
                               self.run_.exit_code("OUT\\E%d.RC" % i))

    def test_the_dosbox_recipe_runs_as_written(self):
        self.assertEqual(sorted(self.config), ["autoexec", "sdl"])
        self.assertRegex(self.mount, r"^mount c \S+$")
        line = self.config["autoexec"][-1]
        self.assertRan(self.run_.text("OUT\\AUTOEXEC.TXT"), line,
                       self.run_.exit_code("OUT\\AUTOEXEC.RC"))
        # PLAY.BAT passes its arguments on to the game, GO.BAT passes on what Quillrun adds.
        play = self.run_.text("OUT\\PLAY.TXT")
        self.assertRan(play, "QUILLRUN -launch DUKE3D.EXE " + self.play_line.split(None, 1)[1],
                       0)
        self.assertIn("QUILLRUN -launch GO.BAT", self.examples)


class DosBoxFile(unittest.TestCase):
    def test_dosbox_writes_its_file_where_the_guide_says(self):
        if harness.emulator() != harness.DOSBOX:
            self.skipTest("the guide's file is DOSBox 0.74-3's, which DOSBox-X does not write")
        text = re.sub(r"\s+", " ", guide_text())
        m = re.search(r"(dosbox-[0-9.-]+\.conf), when it first starts: on Linux into (\S+),",
                      text)
        self.assertIsNotNone(m, "the guide names DOSBox's file and its folder on Linux")
        name, folder = m.groups()
        home = tempfile.mkdtemp(prefix="qr-dosboxhome-")
        try:
            env = dict(os.environ, HOME=home, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
            out = subprocess.run(["dosbox", "-c", "exit", "-noconsole"], env=env, timeout=60,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 universal_newlines=True).stdout
            path = os.path.join(home, folder.replace("~/", ""), name)
            self.assertTrue(os.path.isfile(path), out)
            self.assertIn("CONFIG:Loading primary settings from config file " + path, out)
        finally:
            shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    harness.main()
