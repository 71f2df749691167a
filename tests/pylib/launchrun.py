"""Scenarios of QUILLRUN.COM with the stand-in game and the fixture tools, several to one
DOSBox session, and readers for what they leave behind.

Every scenario runs its fixtures (a scripted mouse, occupied vectors, a key), dumps the
interrupt vector table, runs QUILLRUN with its output and exit code recorded, and dumps the
table again.  The tools sit in C:\\BIN, which is the PATH, so QUILLRUN finds GAME.COM there the
way a player's launcher finds a game in the current folder.
"""

import re
import struct
import unittest

import harness

TOOLS = ["QUILLRUN", "GAME", "TSRMOUSE", "HOGVECT", "PUSHKEY", "IVTDUMP", "LOWMEM", "SCRDUMP"]

# Vectors that may differ between two dumps for reasons of DOS or DOSBox alone.  Dumping the
# table twice around a program that does nothing, and around GAME.COM run directly, shows no
# difference at all in DOSBox 0.74 (DOS puts 22h to 24h back from the PSP when a program
# ends, and nothing else moves), so none is excluded; test_session checks that this still
# holds.
VOLATILE_VECTORS = frozenset()

DUKE3D_CFG = "real-cfg/duke3d-dos-setup.cfg"
# The project's own configuration files (tests/fixtures), which every clone has: a Duke Nukem 3D
# file that maps as DUKE3D_CFG does, and a Shadow Warrior file with the second axis inverted.
OWN_DUKE3D_CFG = "duke3d.cfg"
OWN_SW_CFG = "sw.cfg"

BANNER = ("Quillrun - Fixed mouse driver for (some) Build Engine games.\n"
          "Written by the Quillrun authors\n"
          "Version 0.6\n")
MOUSE_READY = "Mouse has been initialized\n"
USAGE = ("Usage: QUILLRUN [-scale X,Y] [-wheel UP,DOWN | -nowheel] [-vector 0x<num>]\n"
         "                [-noumb] [-nocarry] -launch GAME.EXE [the game's arguments]\n")
MOUSE_MISSING = "ERROR - Mouse not found or unavailable\n"
# The start-up warnings: no configuration file, and one that does not say ControllerType = 3.
NO_CFG_WARNING = ("Warning: no BLOOD.CFG, REDNECK.CFG, SW.CFG or DUKE3D.CFG in this folder, so\n"
                  "  Quillrun uses its defaults and the mouse buttons do nothing. Run QUILLRUN "
                  "in\n  the game's folder.\n")


# The question when the game will ignore Quillrun (no configuration file, or ControllerType not
# 3), and what follows Esc there.
IGNORED_QUESTION = ("The game will ignore Quillrun: Esc stops, any other key starts it "
                    "anyway.\n")
NOT_STARTED = "The game was not started.\n"
# The question after any other warning, so that it is read before the game's screen hides it.
WARNED_QUESTION = "Esc stops, any other key starts the game.\n"
# Keys for PUSHKEY (scan code and ASCII): Esc, and an extended key, whose ASCII byte is 0.
ESC = "0x011B"
ARROW_UP = "0x4800"


def controller_warning(cfg, value):
    """The warning about cfg, whose ControllerType reads as value ("": not set)."""
    what = "does not set ControllerType: " if not value else \
        "says ControllerType = %.24s, not 3:\n  " % value
    return ("Warning: %s %sthe game ignores Quillrun.\n  Choose \"Keyboard and External\" "
            "in the game's SETUP (ControllerType = 3).\n" % (cfg, what))


def fixture_text(name):
    """A players' file's bytes; skips the calling test when the file is not there."""
    with open(harness.fixture(name), "rb") as f:
        return f.read()


def own_text(name):
    """The bytes of one of the project's own configuration files."""
    with open(harness.own_fixture(name), "rb") as f:
        return f.read()


def with_scales(cfg, scale0, scale1):
    """A copy of configuration bytes cfg with both MouseAnalogScale values replaced; None
    removes the key's line."""
    for key, value in (("MouseAnalogScale0", scale0), ("MouseAnalogScale1", scale1)):
        pattern = re.compile(rb"^" + key.encode() + rb"[ \t]*=.*?\r?\n", re.M)
        if not pattern.search(cfg):
            raise ValueError(key + " is not in the configuration")
        line = b"" if value is None else ("%s = %d\r\n" % (key, value)).encode()
        cfg = pattern.sub(lambda m: line, cfg, count=1)
    return cfg


def axis_factor(scale):
    """The factor a MouseAnalogScale value gives: divided by 256, truncated toward zero."""
    return -(-scale // 256) if scale < 0 else scale // 256


def scaled(count, factor):
    """count times factor as signed 32-bit arithmetic that keeps the low 32 bits."""
    value = (count * factor) & 0xFFFFFFFF
    return value - (1 << 32) if value & 0x80000000 else value


def changed_vectors(ivt_before, ivt_after):
    """The vectors whose far pointer differs between two IVTDUMP dumps, as readable lines, the
    volatile ones left out."""
    before = struct.unpack("<256I", ivt_before)
    after = struct.unpack("<256I", ivt_after)
    return ["%02Xh: %04X:%04X -> %04X:%04X" % (n, before[n] >> 16, before[n] & 0xFFFF,
                                               after[n] >> 16, after[n] & 0xFFFF)
            for n in range(256) if before[n] != after[n] and n not in VOLATILE_VECTORS]


class GameReport:
    """What GAME.COM printed, read back into fields."""

    def __init__(self, text):
        self.text = text
        self.ran = "GAME: " in text
        self.args = re.findall(r'^  argv\[\d+\] = "(.*)"$', text, re.M)
        tail = re.search(r'^  command tail = "(.*)"$', text, re.M)
        self.tail = tail.group(1) if tail else None
        self.fields = dict(re.findall(r"^  (id|intnum|command)\s+([0-9A-F]{4})$", text, re.M))
        self.buttonmap = self._bytes("buttonmap 0-15") + self._bytes("buttonmap 16-31")
        self.analogaxesmap = self._bytes("analogaxesmap")
        self.digitalaxesmap = self._bytes("digitalaxesmap")
        start = re.search(r"^  input\s+(axes .*)$", text, re.M)
        self.start_input = self._input(start.group(1)) if start else None
        self.commands = dict(re.findall(r"^Command ([0-9A-F]{4}): (.*)$", text, re.M))
        self.polls = [self._input(m) for m in re.findall(r"^Poll \d+: (.*)$", text, re.M)]
        self.failures = re.findall(r"^FAIL: (.*)$", text, re.M)
        interrupts = re.search(r"^Registers: (\d+) interrupts", text, re.M)
        self.interrupts = int(interrupts.group(1)) if interrupts else 0
        stack = re.search(r"at most (\d+) bytes of the caller's stack", text)
        self.stack_used = int(stack.group(1)) if stack else None
        free = re.search(r"^Largest free block: \d+ paragraphs = (\d+) bytes$", text, re.M)
        self.free_memory = int(free.group(1)) if free else None
        self.passed = "Result: all checks passed" in text

    def _bytes(self, label):
        line = re.search(r"^  %s\s+((?:\s*[0-9A-F]{2})+)$" % re.escape(label), self.text, re.M)
        return [int(b, 16) for b in line.group(1).split()] if line else []

    @staticmethod
    def _input(line):
        m = re.match(r"axes ((?:-?\d+ ?){6}) buttons ([0-9A-F]{8})$", line)
        return tuple(int(v) for v in m.group(1).split()), int(m.group(2), 16)

    def intnum(self):
        return int(self.fields["intnum"], 16)

    def motion(self):
        """(axes[0], axes[1], buttonstate) of every poll."""
        return [(axes[0], axes[1], buttons) for axes, buttons in self.polls]


class Outcome:
    """One scenario's results: the launcher's whole output, its exit code and the tables."""

    def __init__(self, text, exit_code, ivt_before, ivt_after):
        self.text = text
        self.exit_code = exit_code
        self.game = GameReport(text)
        self.ivt_before = ivt_before
        self.ivt_after = ivt_after

    def changed_vectors(self):
        """Vectors whose far pointer differs after the run, the volatile ones left out."""
        return changed_vectors(self.ivt_before, self.ivt_after)


def check_scenario_name(name, names):
    """Raises ValueError, saying why, when name cannot name a scenario among names: its files
    in C:\\OUT are NAME.TXT and the like, so it must be a DOS name, and one of its own."""
    if len(name) > 8:
        raise ValueError("scenario name %r has %d characters, more than the 8 of a DOS file "
                         "name (its outputs are C:\\OUT\\%s.TXT ...)" % (name, len(name), name))
    if not name or not re.match(r"^[A-Za-z0-9_$~!#%&@^-]+$", name):
        raise ValueError("scenario name %r is no DOS file name" % name)
    if name.upper() in (n.upper() for n in names):
        raise ValueError("scenario name %r is taken by another scenario of the session" % name)


class Session:
    """One DOSBox run holding several scenarios, in the order they are added."""

    def __init__(self, name, stdin=None):
        self.run = harness.DosRun(name)
        self.stdin = stdin
        for tool in TOOLS:
            self.run.put_file("BIN\\%s.COM" % tool, harness.dos_bin(tool + ".COM"))
        self.run.make_dir("OUT")
        self.run.command("PATH C:\\BIN")
        self.names = []

    def put(self, dos_name, data):
        """Writes a file onto C: (bytes or a str)."""
        self.run.put_bytes(dos_name, data)

    def command(self, line):
        """A DOS command between scenarios (its output is discarded)."""
        self.run.command(line + " > NUL")

    def scenario(self, name, args, folder="C:\\", setup=(), stdin=None, through=""):
        """Runs `QUILLRUN args` in folder after the setup commands; name is at most 8
        characters and names the scenario's files in C:\\OUT.  stdin (by default the
        session's) is the file or device QUILLRUN reads its keys from instead of the keyboard:
        "NUL" for a run as in a batch file whose input is redirected, which asks nothing.
        through is a program that runs QUILLRUN, with its arguments ("LOWMEM 30")."""
        check_scenario_name(name, self.names)
        self.names.append(name)
        drive, path = folder.split(":", 1)
        self.run.command(drive + ":")
        self.run.command("CD " + (path or "\\"))
        for line in setup:
            self.command(line)
        out = "C:\\OUT\\" + name
        self.run.command("IVTDUMP %s.IVB" % out)
        stdin = stdin if stdin is not None else self.stdin
        command = (through + " QUILLRUN.COM " if through else "QUILLRUN ") + args
        self.run.run_program(command.rstrip() + (" < " + stdin if stdin else ""),
                             stdout=out + ".TXT", exit_code=out + ".RC")
        self.run.command("IVTDUMP %s.IVA" % out)
        self.run.command("C:")
        self.run.command("CD \\")

    def go(self):
        """Runs DOSBox once over every scenario and returns {name: Outcome}."""
        self.run.run()
        results = {}
        for name in self.names:
            base = "OUT\\" + name
            results[name] = Outcome(self.run.text(base + ".TXT"), self.run.exit_code(base + ".RC"),
                                    self.run.read(base + ".IVB"), self.run.read(base + ".IVA"))
        return results


class SessionTest(harness.TranscriptChecks):
    """Mixin for a unittest.TestCase whose scenarios share one DOSBox run: the class's
    build(session) adds them, the tests read self.results[name].  A class whose runs are
    about something else than the questions before the game sets STDIN = "NUL": its runs then
    read no key, as in a batch file with its input redirected.  A failed check keeps the
    session's scratch folder and names it (harness.TranscriptChecks)."""

    STDIN = None

    def dos_run(self):
        return self.session.run

    @classmethod
    def setUpClass(cls):
        cls.session = Session(cls.__name__.lower()[:16], cls.STDIN)
        try:
            cls.build(cls.session)
        except unittest.SkipTest:
            cls.session.run.cleanup()
            raise
        cls.results = cls.session.go()

    @classmethod
    def tearDownClass(cls):
        cls.session.run.cleanup()

    def outcome(self, name):
        return self.results[name]

    def assertVectorsRestored(self, out):
        """The vector table after the run is the one before it."""
        self.assertEqual(out.changed_vectors(), [], out.text)

    def assertGamePassed(self, out, program="GAME.COM"):
        """The game ran, all its checks passed, and the launcher returned from it."""
        self.assertTrue(out.game.ran, out.text)
        self.assertEqual(out.game.failures, [], out.text)
        self.assertTrue(out.game.passed, out.text)
        self.assertIn("\nReturned from %s\n\n" % program, out.text)

    def assertGameNotRun(self, out):
        """The launcher failed without starting the game and says why."""
        self.assertFalse(out.game.ran, out.text)
        self.assertNotIn("Returned from", out.text)
        self.assertNotEqual(out.exit_code, 0, out.text)
