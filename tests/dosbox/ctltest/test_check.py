"""CTLTEST -check, without the launcher, on every real configuration file of the fixtures and
on small files of our own for the warnings that no real file gives: what it says Quillrun
will put into the block, which settings it warns about, and its exit status."""

import unittest

import harness

import ctlreport
import launchrun
from ctlreport import CtlReport

FUNCTIONS = ["Move_Forward", "Move_Backward", "Fire", "Open", "Jump"]
# 61 more keys: "Extra_65" is the 66th key, beyond the 64 positions a game takes.
EXTRA = ["Extra_%d" % i for i in range(5, 66)]


def names_cfg():
    """A configuration in external mode whose button names go wrong in every way a name can,
    with a scale that divides to 0, and a joystick button, which changes nothing."""
    keys = "".join('%s = "K%d" ""\r\n' % (k, i) for i, k in enumerate(FUNCTIONS + EXTRA))
    return ("[KeyDefinitions]\r\n" + keys + "\r\n[Controls]\r\n"
            "ControllerType = 3\r\n"
            'MouseButton0 = "Fire"\r\n'
            'MouseButton1 = "fire"\r\n'
            'MouseButton2 = "Jump_Twice"\r\n'
            'MouseButtonClicked0 = "Extra_65"\r\n'
            'MouseButtonClicked1 = ""\r\n'
            "MouseAnalogScale0 = 255\r\n"
            "MouseAnalogScale1 = -65536\r\n"
            'JoystickButton0 = "Open"\r\n').encode("ascii")


def duke_axes_cfg():
    """The DUKE3D.CFG made right, but with a joystick button, digital axis and scale that differ
    from the mouse's: Duke Nukem 3D 1.3D in external mode applies none of them."""
    return ctlreport.edited(ctlreport.clean_duke(), JoystickDigitalAxes0_1='"Turn_Right"',
                            JoystickButton0='"Jump"', JoystickAnalogAxes0='"analog_strafing"',
                            JoystickAnalogScale1="0")


def duke_joystick_scales_cfg():
    """The DUKE3D.CFG made right, only its JoystickAnalogScale values unlike the mouse's."""
    return ctlreport.edited(ctlreport.clean_duke(), JoystickAnalogScale0="32768",
                            JoystickAnalogScale1="-65536")


def scaled(own, scale0, scale1):
    """One of the project's own files with both MouseAnalogScale values replaced."""
    return launchrun.with_scales(launchrun.own_text(own), scale0, scale1)


REAL = "real-cfg/"
# folder, configuration file name, its source (a fixture or a function), subjects of the
# warnings in order, the six codes (None: not shown), the two scales, the exit status.  Duke
# Nukem 3D's Joystick* buttons, axes and scales that differ from the mouse's (JoystickButton2 =
# "Run" in the DOS SETUP's file) give no warning: 1.3D in external mode applies none of them.
CASES = [
    ("DOSSETUP", "DUKE3D.CFG", REAL + "duke3d-dos-setup.cfg",
     ["ControllerType"], [5, 63, 4, 6, 0, 63], (256, 256), 1),
    ("LFBLANK", "DUKE3D.CFG", REAL + "duke3d-lf-blank-first-line.cfg",
     ["ControllerType", "MouseAnalogScale0", "MouseAnalogScale1"],
     [5, 63, 9, 6, 0, 63], (0, 0), 1),
    ("KEYS56", "DUKE3D.CFG", REAL + "duke3d-56-keys.cfg", ["ControllerType"],
     [5, 63, 4, 6, 0, 63], (256, 256), 1),
    ("CTLFIRST", "DUKE3D.CFG", REAL + "duke3d-port-controls-first.cfg",
     ["ControllerType"], [5, 63, 4, 63, 0, 63], (256, 256), 1),
    ("UNKNWN", "DUKE3D.CFG", REAL + "duke3d-port-unknwn-keys.cfg",
     ["ControllerType"], [5, 63, 4, 63, 0, 63], (256, 256), 1),
    ("KEYS18", "DUKE3D.CFG", REAL + "duke3d-port-18-keys.cfg",
     ["ControllerType", "MouseButton0", "MouseButton1", "MouseButton2", "MouseButtonClicked0",
      "MouseButtonClicked1", "MouseButtonClicked2"],
     [63] * 6, (256, 256), 1),
    ("BLOOD", "BLOOD.CFG", REAL + "blood-dos-setup.cfg", ["ControllerType"],
     [13, 63, 0, 12, 14, 63], (256, 256), 1),
    ("SW", "SW.CFG", REAL + "sw-port-broken-header.cfg", ["ControllerType"],
     [5, 63, 6, 63, 63, 63], (256, -256), 1),
    ("NAMES", "SW.CFG", names_cfg,
     ["MouseButton1", "MouseButton2", "MouseButtonClicked0", "MouseButtonClicked2",
      "MouseAnalogScale0"],
     [2, 63, 63, 63, 63, 63], (0, -256), 1),
    ("DUKEAXES", "DUKE3D.CFG", duke_axes_cfg, [], [5, 63, 4, 6, 0, 63], (256, 256), 0),
    ("DUKEJOY", "DUKE3D.CFG", duke_joystick_scales_cfg, [], [5, 63, 4, 6, 0, 63], (256, 256),
     0),
    ("CLEAN", "DUKE3D.CFG", ctlreport.clean_duke, [], [5, 63, 4, 6, 0, 63], (256, 256), 0),
    ("NOCFG", None, None, ["There"], None, (256, 256), 1),
]

OWN_DUKE, OWN_SW = launchrun.OWN_DUKE3D_CFG, launchrun.OWN_SW_CFG
# folder, the game's file, the file it is made from, its two scales, and the one-line warning
# for each axis (None: none).  Below 256 either way an axis is dead in every game; one mickey of
# turning past the game's clamp is judged where it was measured: Duke Nukem 3D 1.3D from
# 2097152 on, Shadow Warrior 1.2 (its own second scaling) above 655360.
DEAD = "gives no motion: write 65536 instead."
PAST = "exceeds the game's limit: write 65536."
SCALES = [
    ("SCDUKE", "DUKE3D.CFG", OWN_DUKE, 255, -256, DEAD, None),
    ("SCDUKEHI", "DUKE3D.CFG", OWN_DUKE, 2097151, 2147483647, None, None),
    ("SCDUKEPA", "DUKE3D.CFG", OWN_DUKE, -2097152, -100, PAST, DEAD),
    ("SCSW", "SW.CFG", OWN_SW, 655360, 0, None, DEAD),
    ("SCSWPA", "SW.CFG", OWN_SW, -655617, 46341, PAST, None),
    ("SCBLOOD", "BLOOD.CFG", OWN_SW, 2147483647, -255, None, DEAD),
]

# -scale X,Y given to the check as to QUILLRUN: folder, the game's file, the file it is made from,
# its two scales, the option's value, the factors the game gets, and the warnings about them
# (each as one text).  The factor the game gets is judged: past the limit in the file but not
# after -scale, fine in the file but past the limit or dead after it, and 0 the player's own.
SCALED = [
    ("SXUNDER", "DUKE3D.CFG", OWN_DUKE, 3000000, 65536, "10,100", (1171, 256), []),
    ("SXOVER", "DUKE3D.CFG", OWN_DUKE, 524288, 65536, "1000,100", (20480, 256),
     ["MouseAnalogScale0 = 524288 at -scale 1000% exceeds the game's limit: choose a smaller "
      "-scale."]),
    ("SXSW", "SW.CFG", OWN_SW, 655360, 65536, "-101,50", (-2585, 128),
     ["MouseAnalogScale0 = 655360 at -scale -101% exceeds the game's limit: choose a smaller "
      "-scale."]),
    ("SXDEAD", "DUKE3D.CFG", OWN_DUKE, 65536, 512, "100,49", (256, 0),
     ["MouseAnalogScale1 = 512 at -scale 49% gives no motion: choose a larger -scale."]),
    ("SXOFF", "DUKE3D.CFG", OWN_DUKE, 100, 65536, "0,100", (0, 256), []),
    ("SXFILE", "DUKE3D.CFG", OWN_DUKE, 2097152, 100, "200,300",
     (16384, 0), ["MouseAnalogScale0 = 2097152 " + PAST, "MouseAnalogScale1 = 100 " + DEAD]),
]
BAD_SCALES = ["", "50", "50,1001", "x,y"]

# Words each of some warnings must hold, so that the player learns what goes wrong.
WORDING = {
    ("DOSSETUP", "ControllerType"): ['ControllerType is 1, not 3', '"Keyboard and External"'],
    ("KEYS18", "MouseButtonClicked0"): ["not in [Controls]",
                                        "a double-click of the left button does nothing"],
    ("LFBLANK", "MouseAnalogScale0"): ["MouseAnalogScale0 = 0 gives no motion: write 65536 "
                                       "instead."],
    ("CTLFIRST", "ControllerType"): ["ControllerType is not set"],
    ("NAMES", "MouseButton1"): ['"fire" is not a key', 'which has "Fire"', "letter case",
                                "the right button does nothing"],
    ("NAMES", "MouseButton2"): ['"Jump_Twice" is not a key of [KeyDefinitions]'],
    ("NAMES", "MouseButtonClicked0"): ["key number 66", "first 64",
                                       "a double-click of the left button does nothing"],
    ("NOCFG", "There"): ["no BLOOD.CFG, REDNECK.CFG, SW.CFG or DUKE3D.CFG"],
}


class SetupCheck(launchrun.harness.TranscriptChecks, unittest.TestCase):
    def dos_run(self):
        return self.run_

    @classmethod
    def setUpClass(cls):
        run = cls.run_ = launchrun.harness.DosRun("ctlcheck")
        run.put_file("CTLTEST.COM", launchrun.harness.dos_bin("CTLTEST.COM"))
        for folder, name, source, *_ in CASES:
            run.make_dir(folder)
            if name:
                data = source() if callable(source) else launchrun.fixture_text(source)
                run.put_bytes("%s\\%s" % (folder, name), data)
            ctlreport.run_check(run, folder)
        run.put_file("QUILLRUN.COM", launchrun.harness.dos_bin("QUILLRUN.COM"))
        run.put_file("GAME.COM", launchrun.harness.dos_bin("GAME.COM"))
        for folder, name, own, scale0, scale1, option, *_ in SCALED:
            run.make_dir(folder)
            run.put_bytes("%s\\%s" % (folder, name), scaled(own, scale0, scale1))
            ctlreport.run_check(run, folder, "-scale " + option)
            # QUILLRUN at the same -scale, its input from NUL: no question.
            # (-nowheel: where the driver has a wheel, the file's names would get warnings.)
            run.run_program("C:\\QUILLRUN -nowheel -scale %s -launch C:\\GAME.COM < NUL" % option,
                            stdout="C:\\%s\\QR.TXT" % folder)
        run.command("CD \\SXUNDER")
        for i, value in enumerate(BAD_SCALES):
            run.run_program("C:\\CTLTEST -check -scale " + value, stdout="C:\\BAD%d.TXT" % i,
                            exit_code="C:\\BAD%d.RC" % i)
        for folder, name, own, scale0, scale1, *_ in SCALES:
            run.make_dir(folder)
            run.put_bytes("%s\\%s" % (folder, name), scaled(own, scale0, scale1))
            ctlreport.run_check(run, folder)
        run.run()

    @classmethod
    def tearDownClass(cls):
        cls.run_.cleanup()

    def test_each_file_gives_its_warnings_codes_and_status(self):
        for folder, name, _, subjects, codes, scales, status in CASES:
            with self.subTest(folder):
                text = self.run_.text("%s\\CHECK.TXT" % folder)
                report = CtlReport(text)
                self.assertEqual(report.cfg, name or "none", text)
                self.assertEqual(report.subjects(), subjects, text)
                self.assertEqual(report.verdict, len(subjects), text)
                self.assertEqual(report.scales, scales, text)
                if codes is not None:
                    self.assertEqual(report.codes(), codes, text)
                self.assertEqual(self.run_.exit_code("%s\\CHECK.RC" % folder), status, text)
                for line in report.lines:
                    self.assertLessEqual(len(line), 79, line)

    def test_a_dead_or_overshooting_scale_is_one_line_naming_the_key(self):
        for folder, _, _, scale0, scale1, *verdicts in SCALES:
            with self.subTest(folder):
                text = self.run_.text("%s\\CHECK.TXT" % folder)
                want = ["Warning: MouseAnalogScale%d = %d %s" % (axis, scale, verdict)
                        for axis, (scale, verdict) in enumerate(zip((scale0, scale1), verdicts))
                        if verdict]
                report = text.split("Setup check of ")[1]
                got = [line for line in report.split("\n") if line.startswith("Warning: ")]
                self.assertEqual(got, want, text)
                self.assertNotIn("\n  ", report, text)
                self.assertEqual(self.run_.exit_code("%s\\CHECK.RC" % folder),
                                 1 if want else 0, text)

    def test_scale_judges_the_factors_the_game_gets_as_quillrun_does(self):
        for folder, _, _, _, _, option, factors, warnings in SCALED:
            with self.subTest(folder):
                text = self.run_.text("%s\\CHECK.TXT" % folder)
                report = CtlReport(text)
                self.assertEqual(report.scales, factors, text)
                self.assertIn("with -scale %s:" % option, text)
                self.assertEqual(report.warnings, warnings, text)
                self.assertEqual(self.run_.exit_code("%s\\CHECK.RC" % folder),
                                 1 if warnings else 0, text)
                for line in report.lines:
                    self.assertLessEqual(len(line), 79, line)
                # QUILLRUN's start-up says the same, in lines of its own.
                quillrun = self.run_.text("%s\\QR.TXT" % folder)
                said = [w.replace("\n  ", " ") for w in
                        quillrun.split("Warning: ")[1:]]
                said = [w.split("\nMouse ")[0].split("\nEsc ")[0].rstrip("\n") for w in said]
                self.assertEqual(said, warnings, quillrun)
                self.assertIn("Mouse factors: across %d" % factors[0], quillrun)

    def test_a_bad_scale_value_is_refused(self):
        for i, value in enumerate(BAD_SCALES):
            with self.subTest(value):
                text = self.run_.text("BAD%d.TXT" % i)
                self.assertIn("-scale needs X,Y", text)
                self.assertNotIn("Setup check", text)
                self.assertEqual(self.run_.exit_code("BAD%d.RC" % i), 2, text)

    def test_the_check_says_what_the_game_does_with_the_scales(self):
        words = {"SCDUKE": ["Duke Nukem 3D 1.3D", "whole scaling", "Joystick keys do not matter",
                            "negative MouseAnalogScale reverses", "Other versions were not"],
                 "SCSW": ["Shadow Warrior 1.2", "square", "46341 halves",
                          "negative value reverses nothing", "MouseInvert reverses only"],
                 "SCBLOOD": ["Blood was not measured"]}
        for folder, expected in words.items():
            with self.subTest(folder):
                text = self.run_.text("%s\\CHECK.TXT" % folder)
                scaling = " ".join(line.strip() for line in
                                   text.split("Scaling: ")[1].split("\nButton")[0].split("\n"))
                for w in expected:
                    self.assertIn(w, scaling, text)
        self.assertNotIn("Scaling:", self.run_.text("NOCFG\\CHECK.TXT"))

    def test_warnings_say_what_goes_wrong_and_why(self):
        for (folder, subject), words in WORDING.items():
            with self.subTest(folder=folder, subject=subject):
                report = CtlReport(self.run_.text("%s\\CHECK.TXT" % folder))
                warning = report.warnings[report.subjects().index(subject)]
                for w in words:
                    self.assertIn(w, warning)


if __name__ == "__main__":
    harness.main()
