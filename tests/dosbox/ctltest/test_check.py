"""CTLTEST -check, without the launcher, on every real configuration file of the fixtures and
on small files of our own for the warnings that no real file gives: what it says Quillrun
will put into the block, which settings it warns about, and its exit status."""

import unittest

import harness

import ctlreport
from ctlreport import CtlReport, launchrun

FUNCTIONS = ["Move_Forward", "Move_Backward", "Fire", "Open", "Jump"]
# 61 more keys: "Extra_65" is the 66th key, beyond the 64 positions a game takes.
EXTRA = ["Extra_%d" % i for i in range(5, 66)]


def names_cfg():
    """A configuration in external mode whose button names go wrong in every way a name can,
    with a scale that divides to 0; Joystick keys that differ, which only Duke Nukem 3D
    applies."""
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
    from the mouse's: only the scale counts, for the block's entries win over the rest."""
    return ctlreport.edited(ctlreport.clean_duke(), JoystickDigitalAxes0_1='"Turn_Right"',
                            JoystickButton0='"Jump"', JoystickAnalogAxes0='"analog_strafing"',
                            JoystickAnalogScale1="0")


REAL = "real-cfg/"
# folder, configuration file name, its source (a fixture or a function), subjects of the
# warnings in order, the six codes (None: not shown), the two scales, the exit status.  Duke
# Nukem 3D's Joystick* buttons and axes that differ from the mouse's (JoystickButton2 = "Run"
# in the DOS SETUP's file) give no warning: the block's entries win over them.
CASES = [
    ("DOSSETUP", "DUKE3D.CFG", REAL + "duke3d-dos-setup.cfg",
     ["ControllerType"], [5, 63, 4, 6, 0, 63], (256, 256), 1),
    ("LFBLANK", "DUKE3D.CFG", REAL + "duke3d-lf-blank-first-line.cfg",
     ["ControllerType", "MouseAnalogScale0", "MouseAnalogScale1"],
     [5, 63, 9, 6, 0, 63], (0, 0), 1),
    ("KEYS56", "DUKE3D.CFG", REAL + "duke3d-56-keys.cfg",
     ["ControllerType", "JoystickAnalogScale0", "JoystickAnalogScale1"],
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
    ("DUKEAXES", "DUKE3D.CFG", duke_axes_cfg, ["JoystickAnalogScale1"],
     [5, 63, 4, 6, 0, 63], (256, 256), 1),
    ("CLEAN", "DUKE3D.CFG", ctlreport.clean_duke, [], [5, 63, 4, 6, 0, 63], (256, 256), 0),
    ("NOCFG", None, None, ["There"], None, (256, 256), 1),
]

# Words each of some warnings must hold, so that the player learns what goes wrong.
WORDING = {
    ("DOSSETUP", "ControllerType"): ['ControllerType is 1, not 3', '"Keyboard and External"'],
    ("KEYS18", "MouseButtonClicked0"): ["not in [Controls]",
                                        "a double-click of the left button does nothing"],
    ("LFBLANK", "MouseAnalogScale0"): ["MouseAnalogScale0 = 0", "left-right mouse motion will "
                                       "not move"],
    ("CTLFIRST", "ControllerType"): ["ControllerType is not set"],
    ("KEYS56", "JoystickAnalogScale0"): ["JoystickAnalogScale0 = 32768 replaces "
                                         "MouseAnalogScale0 = 65536", "own scaling",
                                         "left-right mouse motion gets the joystick's scale"],
    ("NAMES", "MouseButton1"): ['"fire" is not a key', 'which has "Fire"', "letter case",
                                "the right button does nothing"],
    ("NAMES", "MouseButton2"): ['"Jump_Twice" is not a key of [KeyDefinitions]'],
    ("NAMES", "MouseButtonClicked0"): ["key number 66", "first 64",
                                       "a double-click of the left button does nothing"],
    ("DUKEAXES", "JoystickAnalogScale1"): ["= 0 replaces MouseAnalogScale1 = 65536",
                                           "up-down mouse motion will not move"],
    ("NOCFG", "There"): ["no BLOOD.CFG, REDNECK.CFG, SW.CFG or DUKE3D.CFG"],
}


class SetupCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        run = cls.run_ = launchrun.harness.DosRun("ctlcheck")
        run.put_file("CTLTEST.COM", launchrun.harness.dos_bin("CTLTEST.COM"))
        for folder, name, source, *_ in CASES:
            run.make_dir(folder)
            if name:
                data = source() if callable(source) else launchrun.fixture_text(source)
                run.put_bytes("%s\\%s" % (folder, name), data)
            run.command("CD \\" + folder)
            run.run_program("C:\\CTLTEST -check", stdout="C:\\%s\\CHECK.TXT" % folder,
                            exit_code="C:\\%s\\CHECK.RC" % folder)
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

    def test_warnings_say_what_goes_wrong_and_why(self):
        for (folder, subject), words in WORDING.items():
            with self.subTest(folder=folder, subject=subject):
                report = CtlReport(self.run_.text("%s\\CHECK.TXT" % folder))
                warning = report.warnings[report.subjects().index(subject)]
                for w in words:
                    self.assertIn(w, warning)


if __name__ == "__main__":
    harness.main()
