"""A sweep of bad and borderline command lines through QUILLRUN.COM in DOSBox: for each one the
message says what is wrong, nothing crashes (the next run still works), the exit status is
exactly the documented one, and the interrupt vector table is the same before and after.

Exit statuses: 1 for every run that did not give the game its turn, the game's own code after
a game, 0 for the help.  The bad inputs that tests/dosbox/launch/test_failures.py already
tries (no mouse, a bare -launch, a missing NOSUCH.COM, 36 arguments, the common bad vectors)
are not repeated.
"""

import re
import sys
import unittest

import harness
import launchrun

HINT = ("No program to launch\n"
        "Usage: QUILLRUN [-scale X,Y] [-wheel UP,DOWN | -nowheel] [-vector 0x<num>]\n"
        "                [-noumb] [-nocarry] -launch GAME.EXE [the game's arguments]\n"
        "QUILLRUN /? tells more.\n")
VECTOR_RULE = ("Use -vector 0x<num> with a free vector from 0x30 to 0xFF, but not 0x33, 0x41,\n"
               "0x43, 0x46 or 0x70 to 0x77; without -vector the first free one of 0x60 to 0x66\n"
               "is taken.\n"
               "The game was not started.\n")
# DOSBox hands a program at most 126 characters of command tail, as DOS does.
TAIL_MAX = 126


def no_launch(unknown=None):
    """No launch option: the hint, naming the option Quillrun does not know, status 1."""
    named = "Quillrun does not know the option %s.\n" % unknown if unknown else ""
    return dict(status=1, end=HINT.replace("\n", "\n" + named, 1))


def no_program():
    """The launch option with nothing after it."""
    return dict(status=1, end="ERROR: -launch needs the game's program, e.g. -launch DUKE3D.EXE\n")


def bad_vector(message):
    """A vector option whose value is refused; message is the first line."""
    return dict(status=1, end=message + "\n" + VECTOR_RULE)


def not_run(program, reason):
    """The game could not be started: the reason, and no line as after a game."""
    return dict(status=1, end="ERROR: could not run %s:\n  %s\n" % (program, reason))


def no_program_for(name, where="here or along PATH"):
    """A name without an extension for which there is no .COM, .EXE or .BAT file."""
    return dict(status=1, end="ERROR: found no program for %s:\n  no .COM, .EXE or .BAT file of "
                              "that name %s.\nThe game was not started.\n" % (name, where))


def help_text():
    """The help: status 0, before any file, mouse or vector."""
    return dict(status=0, help=True,
                end="CTLTEST -check checks the game's mouse setup; QUILLRUN.TXT tells all.\n")


def runs(program, status, intnum=0x60):
    """The game runs on vector intnum and its exit status comes back."""
    return dict(status=status, game=program, intnum=intnum)


def tail_edge(program, own):
    """QUILLRUN's own tail at its longest: the game's is that less the launch option and the
    name, plus " -control " and the block's address, whose length is the launcher's layout's
    matter.  Resolved once the address is known (see test_sweep)."""
    return dict(edge=(program, own))


NOT_FOUND = "program not found"
PAD_123 = "p" * (123 - len(" -launch G.COM "))  # the game's tail then fits, address and all

# (scenario name, arguments, folder, what must come of it)
CASES = [
    # Nothing, or delimiters only: no option at all.
    ("noargs", "", "C:\\", no_launch()),
    ("dash", "-", "C:\\", no_launch()),
    ("slash", "/", "C:\\", no_launch()),
    ("bslash", "\\", "C:\\", no_launch()),
    ("dashes", "---", "C:\\", no_launch()),
    ("mixed", "-/\\-/\\", "C:\\", no_launch()),
    ("threedl", "- / \\", "C:\\", no_launch()),
    ("lookalik", "-launcher GAME.COM launch.exe GAME.COM", "C:\\", no_launch("-launcher")),
    # The help; where the game's name should be it is the name, and the game's own /? is
    # the game's.
    ("help", "/?", "C:\\", help_text()),
    ("helpgame", "-launch /?", "C:\\", no_program_for("/?", "in its folder")),
    ("gamehelp", "-launch GAME.COM /? -exit 9", "C:\\", runs("GAME.COM", 9)),
    # Every other way of writing the launch option, with no program after it.
    ("l_slash", "/launch", "C:\\", no_program()),
    ("l_bsl", "\\launch", "C:\\", no_program()),
    ("l_bare", "launch", "C:\\", no_program()),
    ("l_ddash", "--LAUNCH", "C:\\", no_program()),
    ("l_mixed", "/-\\LaUnCh", "C:\\", no_program()),
    ("l_trail", "-launch/", "C:\\", no_program()),
    ("l_token", "-launch/x", "C:\\", no_program()),
    ("l_vec", "-vector 0x61 -launch", "C:\\", no_program()),
    # As long as a command line gets: DOS cuts it at 126 characters.
    ("t123", "-launch G.COM " + PAD_123, "C:\\", runs("G.COM", 0)),
    ("t126", "-launch G.COM " + "q" * (TAIL_MAX - 15), "C:\\", tail_edge("G.COM", TAIL_MAX - 15)),
    # (DOS hands QUILLRUN the first 126 characters: the same game's tail as t126.)
    ("t127", "-launch G.COM " + "r" * (127 - 15), "C:\\", tail_edge("G.COM", TAIL_MAX - 15)),
    ("t200", "-launch G.COM " + "s" * (200 - 15), "C:\\", tail_edge("G.COM", TAIL_MAX - 15)),
    ("t126nol", "x" * (TAIL_MAX - 1), "C:\\", no_launch()),
    # As many arguments as a command line holds.
    ("maxargs", " ".join(["a"] * 63), "C:\\", no_launch()),
    ("maxdelim", " ".join(["-"] * 63), "C:\\", no_launch()),
    ("maxgame", "-launch G.COM " + " ".join(["b"] * 56), "C:\\",
     not_run("G.COM", "more than 35 arguments for the game")),
    ("maxlast", " ".join(["c"] * 59) + " -launch", "C:\\", no_program()),
    # Vector values: malformed, out of range, in use, and the borders that are taken.
    ("v_upx", "-vector 0X61 -launch GAME.COM", "C:\\",
     bad_vector('ERROR: "0X61" after "-vector" is not a vector number.')),
    ("v_suffix", "-vector 0x61h -launch GAME.COM", "C:\\",
     bad_vector('ERROR: "0x61h" after "-vector" is not a vector number.')),
    ("v_minus", "-vector 0x-1 -launch GAME.COM", "C:\\",
     bad_vector('ERROR: "0x-1" after "-vector" is not a vector number.')),
    ("v_neg", "-vector -0x61 -launch GAME.COM", "C:\\",
     bad_vector('ERROR: "-0x61" after "-vector" is not a vector number.')),
    ("v_opt", "-vector -launch GAME.COM", "C:\\",
     bad_vector('ERROR: "-launch" after "-vector" is not a vector number.')),
    ("v_wrap", "-vector 0x100000061 -launch GAME.COM", "C:\\",
     bad_vector("ERROR: vector 0x100000061 cannot be used: there is none above 0xFF.")),
    ("v_2f", "-vector 0x2f -launch GAME.COM", "C:\\",
     bad_vector("ERROR: vector 0x2f cannot be used: it belongs to the CPU, the BIOS or DOS.")),
    ("v_zeros", "-vector 0x0000000061 -launch GAME.COM", "C:\\", runs("GAME.COM", 0, 0x61)),
    # (DOSBox points 30h-5Fh at handlers of its own: in use, so refused.)
    ("v_30", "-vector 0x30 -launch GAME.COM", "C:\\",
     dict(status=1, end="so another program owns it.\n" + VECTOR_RULE)),
    ("v_65", "-vector 0x65 -launch GAME.COM", "C:\\", runs("GAME.COM", 0, 0x65)),
    ("v_78", "-vector 0x78 -launch GAME.COM", "C:\\", runs("GAME.COM", 0, 0x78)),
    ("v_ff", "-vector 0xFf -launch GAME.COM", "C:\\", runs("GAME.COM", 0, 0xFF)),
    ("v_twice", "-vector 0x61 -vector 0x62 -launch GAME.COM", "C:\\",
     runs("GAME.COM", 0, 0x61)),
    # A program that is not there, or is a directory.
    # A name without an extension: GAME.COM along PATH, as COMMAND.COM finds it.
    ("noext", "-launch GAME -exit 2", "C:\\", runs("GAME", 2)),
    ("nopath", "-launch C:\\NOPE\\GAME.COM", "C:\\", not_run("C:\\NOPE\\GAME.COM", NOT_FOUND)),
    ("nodrive", "-launch D:\\GAME.COM", "C:\\", not_run("D:\\GAME.COM", NOT_FOUND)),
    ("dir", "-launch GAMEDIR", "C:\\", no_program_for("GAMEDIR")),
    ("direxe", "-launch FOLDER.EXE", "C:\\", not_run("FOLDER.EXE", NOT_FOUND)),
    ("root", "-launch C:\\", "C:\\", no_program_for("C:\\", "in its folder")),
    # Names with a path, and in another case: the game runs.
    ("abspath", "-launch C:\\BIN\\GAME.COM -exit 3", "C:\\", runs("C:\\BIN\\GAME.COM", 3)),
    ("relpath", "-launch BIN\\GAME.COM -exit 4", "C:\\", runs("BIN\\GAME.COM", 4)),
    ("dotdot", "-launch ..\\BIN\\GAME.COM -exit 5", "C:\\SUB", runs("..\\BIN\\GAME.COM", 5)),
    ("lower", "-LAUNCH game.com -exit 6", "C:\\", runs("game.com", 6)),
]


class Sweep(launchrun.SessionTest, unittest.TestCase):
    # The runs have no configuration file: about the command lines, not the question.
    STDIN = "NUL"

    @classmethod
    def build(cls, s):
        s.run.put_file("BIN\\G.COM", launchrun.harness.dos_bin("GAME.COM"))
        s.run.make_dir("SUB")
        s.run.make_dir("GAMEDIR")
        s.run.make_dir("FOLDER.EXE")
        s.command("TSRMOUSE")
        for name, args, folder, _ in CASES:
            s.scenario(name, args, folder=folder)

    def problems(self, args, want, out):
        """What is wrong with one outcome; empty when it is as it must be."""
        found = []
        if out.exit_code != want["status"]:
            found.append("exit status %d, not %d" % (out.exit_code, want["status"]))
        changed = out.changed_vectors()
        if changed:
            found.append("vectors changed: " + ", ".join(changed))
        first = launchrun.BANNER + ("Usage: " if want.get("help") else
                                    launchrun.NO_CFG_WARNING + launchrun.MOUSE_READY)
        if not out.text.startswith(first):
            found.append("does not begin with %r" % first)
        if "game" in want:
            if not (out.game.ran and out.game.passed and not out.game.failures):
                found.append("the game did not run through")
            elif out.game.intnum() != want["intnum"]:
                found.append("vector %02Xh, not %02Xh" % (out.game.intnum(), want["intnum"]))
            if not out.text.endswith("\nReturned from %s\n\n" % want["game"]):
                found.append("no line after the game")
        else:
            # (Not out.game.ran: "could not run GAME: ..." holds "GAME: " too.)
            if re.search(r"^GAME: \d+ arguments$", out.text, re.M):
                found.append("the game ran")
            if not out.text.endswith(want["end"]):
                found.append("does not end with %r" % want["end"])
        return found

    def test_sweep(self):
        failed = []
        address = re.search(r"-control (\d+)", self.outcome("t123").text)
        self.assertIsNotNone(address, "t123 did not run the game")
        for name, args, _, want in CASES:
            out = self.outcome(name)
            if "edge" in want:
                program, own = want["edge"]
                tail = 1 + own + len(" -control ") + len(address.group(1))
                want = runs(program, 0) if tail <= TAIL_MAX else \
                    not_run(program, "its command line is longer than 126 characters")
            for problem in self.problems(args, want, out):
                failed.append("%s (QUILLRUN %s): %s\n%s" % (name, args, problem, out.text))
        passed = len(CASES) - len(set(f.split(" ", 1)[0] for f in failed))
        sys.stderr.write("command-line sweep: %d cases, %d passed\n" % (len(CASES), passed))
        self.assertEqual(failed, [])

    def test_the_table_is_what_it_says(self):
        # The long lines really are that long, and the argument counts really fill the tail.
        tails = {name: " " + args for name, args, _, _ in CASES}
        self.assertEqual(len(tails["t126"]), TAIL_MAX)
        self.assertEqual(len(tails["maxargs"]), TAIL_MAX)
        self.assertEqual(len(tails["maxgame"]), TAIL_MAX)
        self.assertEqual(len(tails["maxlast"]), TAIL_MAX)
        self.assertGreater(len(tails["t200"]), 127)
        self.assertEqual(len(set(n for n, _, _, _ in CASES)), len(CASES))
        self.assertTrue(all(re.match(r"^\w{1,8}$", n) for n, _, _, _ in CASES))


if __name__ == "__main__":
    harness.main()
