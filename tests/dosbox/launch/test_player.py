"""What the player controls, end to end: the question before a game that will ignore Quillrun
and the one when every vector is taken, answered with real keys (an extended key read whole,
Esc and Ctrl-C stopping with nothing changed, no question with the input redirected); -scale as
the game receives it; a name without an extension found as COMMAND.COM finds it, and a device
or a file that is no program never run; an option joined to its value refused."""

import unittest

import harness

import launchrun

# The game's file says ControllerType = 1: the game will ignore Quillrun.
CT1_CFG = launchrun.own_text(launchrun.OWN_DUKE3D_CFG).replace(b"ControllerType = 3",
                                                               b"ControllerType = 1")
VECTOR_QUESTION = ("Warning: no NULL or iret interrupt vectors were found between 0x60 and 0x65\n"
                   "You can specify a vector with the -vector 0x<num> parameter.\n"
                   "Press a key to continue, Esc to stop.\n")
# The game's file with a dead turning axis: a warning, and the question after it.
DEAD_CFG = launchrun.with_scales(launchrun.own_text(launchrun.OWN_DUKE3D_CFG), 100, 65536)
DEAD_WARNING = "Warning: MouseAnalogScale0 = 100 gives no motion: write 65536 instead.\n"
CTRL_C = "0x2E03"
F10 = "0x4400"

# name: (folder, fixtures before QUILLRUN, QUILLRUN's arguments, keys pushed (None: input from
# NUL), whether the game runs, what follows "Mouse has been initialized\n" up to the game)
QUESTIONS = {
    "ct1esc": ("C:\\CT1", [], "-launch GAME.COM", [launchrun.ESC], False,
               launchrun.IGNORED_QUESTION + launchrun.NOT_STARTED),
    "ct1ctrlc": ("C:\\CT1", [], "-launch GAME.COM", [CTRL_C], False,
                 launchrun.IGNORED_QUESTION + launchrun.NOT_STARTED),
    "ct1key": ("C:\\CT1", [], "-launch GAME.COM", ["y"], True, launchrun.IGNORED_QUESTION),
    "ct1arrow": ("C:\\CT1", [], "-launch GAME.COM", [launchrun.ARROW_UP], True,
                 launchrun.IGNORED_QUESTION),
    "ct1nul": ("C:\\CT1", [], "-launch GAME.COM", None, True, ""),
    "ct3": ("C:\\DUKE", [], "-launch GAME.COM", [], True, ""),
    # Any other warning asks too, so that it is read before the game's screen hides it.
    "deadesc": ("C:\\DEAD", [], "-launch GAME.COM", [launchrun.ESC], False,
                launchrun.WARNED_QUESTION + launchrun.NOT_STARTED),
    "deadkey": ("C:\\DEAD", [], "-launch GAME.COM", ["y"], True, launchrun.WARNED_QUESTION),
    "deadnul": ("C:\\DEAD", [], "-launch GAME.COM", None, True, ""),
    # HOGVECT stays: the last runs, all seven vectors taken.
    "vecesc": ("C:\\DUKE", ["HOGVECT 60 61 62 63 64 65 66"], "-launch GAME.COM",
               [launchrun.ESC], False, VECTOR_QUESTION + launchrun.NOT_STARTED),
    "vecf10": ("C:\\DUKE", [], "-launch GAME.COM", [F10], True,
               VECTOR_QUESTION + "Using default vector 0x66\n"),
}


class Questions(launchrun.SessionTest, unittest.TestCase):
    @classmethod
    def build(cls, s):
        s.put("CT1\\DUKE3D.CFG", CT1_CFG)
        s.put("DUKE\\DUKE3D.CFG", launchrun.own_text(launchrun.OWN_DUKE3D_CFG))
        s.put("DEAD\\DUKE3D.CFG", DEAD_CFG)
        s.command("TSRMOUSE")
        for name, (folder, setup, args, keys, _, _) in QUESTIONS.items():
            pushed = ["PUSHKEY " + " ".join(keys)] if keys else []
            s.scenario(name, args, folder=folder, setup=setup + pushed,
                       stdin="NUL" if keys is None else "")
            # Whatever the question left of a key would reach DOS or the game next.
            s.run.run_program("PUSHKEY -peek", exit_code="C:\\OUT\\%s.PK" % name)

    def test_each_answer_stops_with_nothing_changed_or_starts_the_game(self):
        for name, (_, _, _, _, runs, asked) in QUESTIONS.items():
            with self.subTest(name):
                out = self.outcome(name)
                self.assertIn(launchrun.MOUSE_READY + asked + ("GAME: " if runs else ""),
                              out.text)
                if folder_of(name) == "C:\\DEAD":
                    self.assertIn(DEAD_WARNING, out.text)
                if runs:
                    self.assertGamePassed(out)
                else:
                    self.assertTrue(out.text.endswith(asked), out.text)
                    self.assertGameNotRun(out)
                    self.assertEqual(out.exit_code, 1)
                self.assertVectorsRestored(out)
                self.assertEqual(self.session.run.exit_code("OUT\\%s.PK" % name), 0,
                                 "a key, or a byte of one, was left behind")

    def test_all_vectors_taken_the_key_gives_0x66(self):
        self.assertEqual(self.outcome("vecf10").game.intnum(), 0x66)


def folder_of(name):
    return QUESTIONS[name][0]


def screen_lines(text):
    """The text screen's rows as SCRDUMP wrote them, blanks cut, empty rows left out."""
    return [line.rstrip() for line in text.split("\n") if line.strip()]


class QuestionOnTheScreen(launchrun.SessionTest, unittest.TestCase):
    """QUILLRUN ... > NUL or > QR.LOG, as in a player's batch file: the question still reaches
    the screen, and so do the warning it is about and "The game was not started." after Esc
    (and nothing else of QUILLRUN's output does), and the key answers it."""

    # name: (folder, key, output, the screen's rows)
    SCREENS = {
        "SCREEN": ("CT1", "y", "NUL", ["Warning: DUKE3D.CFG says ControllerType = 1, not 3:",
                                         "  the game ignores Quillrun.",
                                         "  Choose \"Keyboard and External\" in the game's "
                                         "SETUP (ControllerType = 3).",
                                         launchrun.IGNORED_QUESTION.rstrip("\n")]),
        "DEADESC": ("DEAD", launchrun.ESC, "C:\\OUT\\QR.LOG",
                    [DEAD_WARNING.rstrip("\n"), launchrun.WARNED_QUESTION.rstrip("\n"),
                     launchrun.NOT_STARTED.rstrip("\n")]),
    }

    @classmethod
    def build(cls, s):
        s.put("CT1\\DUKE3D.CFG", CT1_CFG)
        s.put("DEAD\\DUKE3D.CFG", DEAD_CFG)
        s.command("TSRMOUSE")
        for name, (folder, key, output, _) in cls.SCREENS.items():
            s.run.command("C:")
            s.run.command("CD \\" + folder)
            s.run.command("CLS")
            s.run.command("PUSHKEY " + key)
            s.run.command("QUILLRUN -launch GAME.COM > " + output)
            s.run.run_program("SCRDUMP C:\\OUT\\%s.TXT" % name)
            s.run.run_program("PUSHKEY -peek", exit_code="C:\\OUT\\%s.PK" % name)

    def test_the_question_and_what_it_is_about_reach_the_screen_past_the_redirection(self):
        for name, (_, _, _, rows) in self.SCREENS.items():
            with self.subTest(name):
                screen = self.session.run.text("OUT\\%s.TXT" % name)
                # The batch file echoes nothing: the screen, cleared before, holds QUILLRUN's.
                self.assertEqual(screen_lines(screen), rows, screen)
                self.assertNotIn("Quillrun - Fixed mouse driver", screen, "the rest went to NUL")
                self.assertEqual(self.session.run.exit_code("OUT\\%s.PK" % name), 0,
                                 "the key was taken")
        log = self.session.run.text("OUT\\QR.LOG")
        self.assertIn(DEAD_WARNING + launchrun.MOUSE_READY + launchrun.WARNED_QUESTION
                      + launchrun.NOT_STARTED, log, "the file has it all")


# name: (QUILLRUN's arguments, what it says at the end) for a slip in one of Quillrun's options
SLIPS = {
    "sclae": ("-sclae 50,0 -launch GAME.COM", "ERROR: Quillrun does not know the option -sclae.\n"
              + launchrun.USAGE + "QUILLRUN /? tells more.\n" + launchrun.NOT_STARTED),
    "vec60": ("-vector 60 -launch GAME.COM", "  Write it in hexadecimal after 0x: -vector 0x60\n"
              "Use -vector 0x<num>"),
}


class Slips(launchrun.SessionTest, unittest.TestCase):
    """A misspelt option before the game's name stops the run instead of being ignored, and the
    vector without its 0x is told how to write it; the game's own options are its own."""

    @classmethod
    def build(cls, s):
        s.put("DUKE\\DUKE3D.CFG", launchrun.own_text(launchrun.OWN_DUKE3D_CFG))
        s.command("TSRMOUSE")
        for name, (args, _) in SLIPS.items():
            s.scenario(name, args, folder="C:\\DUKE")
        s.scenario("gameopt", "-launch GAME.COM -sclae 50,0", folder="C:\\DUKE")

    def test_a_slip_stops_the_run_and_says_what_to_write(self):
        for name, (_, said) in SLIPS.items():
            with self.subTest(name):
                out = self.outcome(name)
                self.assertIn(said, out.text)
                self.assertTrue(out.text.endswith(launchrun.NOT_STARTED), out.text)
                self.assertGameNotRun(out)
                self.assertEqual(out.exit_code, 1)
                self.assertVectorsRestored(out)

    def test_the_games_own_options_pass_untouched(self):
        out = self.outcome("gameopt")
        self.assertGamePassed(out)
        self.assertEqual(out.game.args[:2], ["-sclae", "50,0"])


# name: (QUILLRUN's arguments, the start-up line, factors across and up and down)
SCALES = {
    "half": ("-scale 50,0", "Mouse factors: across 128, up and down 0 (off)\n", 128, 0),
    "reverse": ("/SCALE -100,100", "Mouse factors: across -256 (reversed), up and down 256\n",
                -256, 256),
    "gamearg": ("-launch GAME.COM -polls 2 -scale 200,25", "Mouse factors: across 512, up "
                  "and down 64\n", 512, 64),
}
BAD_SCALES = ["-scale", "-scale 50", "-scale 50,x", "-scale 1001,0", "-scale=50,0"]
MOTION = [(3, -2), (-5, 7)]


class Scale(launchrun.SessionTest, unittest.TestCase):
    @classmethod
    def build(cls, s):
        s.put("DUKE\\DUKE3D.CFG", launchrun.own_text(launchrun.OWN_DUKE3D_CFG))
        for name, (args, _, _, _) in SCALES.items():
            if "-launch" not in args:
                args += " -launch GAME.COM -polls 2"
            # A driver of its own for each run, with the same motion.
            s.scenario(name, args, folder="C:\\DUKE",
                       setup=["TSRMOUSE " + " ".join("%d,%d" % m for m in MOTION)])
        for i, args in enumerate(BAD_SCALES):
            s.scenario("bad%d" % i, args + " -launch GAME.COM", folder="C:\\DUKE")

    def test_the_game_receives_the_motion_times_the_factors(self):
        for name, (_, line, across, updown) in SCALES.items():
            with self.subTest(name):
                out = self.outcome(name)
                self.assertIn(line + launchrun.MOUSE_READY, out.text)
                self.assertEqual(out.game.motion(),
                                 [(x * across, y * updown, 0) for x, y in MOTION], out.text)
                self.assertGamePassed(out)
                self.assertVectorsRestored(out)

    def test_a_bad_value_stops_the_run_and_names_the_form(self):
        for i, args in enumerate(BAD_SCALES):
            with self.subTest(args):
                out = self.outcome("bad%d" % i)
                self.assertIn("ERROR", out.text)
                self.assertIn("-scale 50,0", out.text, "names the right form")
                self.assertTrue(out.text.endswith(launchrun.NOT_STARTED), out.text)
                self.assertNotIn(launchrun.MOUSE_READY, out.text, "before the mouse")
                self.assertGameNotRun(out)
                self.assertEqual(out.exit_code, 1)
                self.assertVectorsRestored(out)


# name: (QUILLRUN's launch arguments, the program that runs, or None with the message)
NAMES = {
    "bare": ("-launch GAME -exit 3", "GAME"),
    "batch": ("-launch GO x", "GO"),
    "path": ("-launch C:\\DUKE\\DUKE3D", "C:\\DUKE\\DUKE3D"),
    "readme": ("-launch README", None, "ERROR: found no program for README:\n  no .COM, .EXE "
               "or .BAT file of that name here or along PATH.\n"),
    "devnul": ("-launch NUL", None, "ERROR: NUL is a DOS device, not a program.\n"),
    "devcon": ("-launch con.exe", None, "ERROR: con.exe is a DOS device, not a program.\n"),
    "devprn": ("-launch PRN", None, "ERROR: PRN is a DOS device, not a program.\n"),
    "devclock": ("-launch CLOCK$", None, "ERROR: CLOCK$ is a DOS device, not a program.\n"),
}


class Names(launchrun.SessionTest, unittest.TestCase):
    STDIN = "NUL"

    @classmethod
    def build(cls, s):
        # A README without an extension, as some archives have: text, which DOS would run
        # as machine code.
        s.put("README", "Not a program: EXEC would run this text as machine code.\r\n")
        s.put("GO.BAT", "@ECHO OFF\r\nGAME.COM %1 %2 %3\r\n")
        s.run.put_file("DUKE\\DUKE3D.EXE", launchrun.harness.dos_bin("GAME.COM"))
        s.command("TSRMOUSE")
        for name, (args, *_) in NAMES.items():
            s.scenario(name, args)

    def test_a_name_without_an_extension_runs_what_command_com_finds(self):
        for name, (_, program, *_) in NAMES.items():
            if program is None:
                continue
            with self.subTest(name):
                out = self.outcome(name)
                self.assertGamePassed(out, program)
                self.assertVectorsRestored(out)
        self.assertEqual(self.outcome("bare").exit_code, 3)
        self.assertEqual(self.outcome("batch").game.args[:2], ["x", "-control"])

    def test_a_device_or_a_file_that_is_no_program_is_never_run(self):
        for name, (_, program, *message) in NAMES.items():
            if program is not None:
                continue
            with self.subTest(name):
                out = self.outcome(name)
                self.assertTrue(out.text.endswith(message[0] + launchrun.NOT_STARTED), out.text)
                self.assertGameNotRun(out)
                self.assertEqual(out.exit_code, 1)
                self.assertVectorsRestored(out)


if __name__ == "__main__":
    harness.main()
