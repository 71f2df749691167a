"""CTLTEST.COM started through QUILLRUN, as a player starts it: the one-shot mode shows the
block the launcher made from a real DUKE3D.CFG, the scripted mouse's scaled motion and the
setup check; the live screen ends at a key and takes it; without the launcher it says so."""

import unittest

import harness

import ctlreport
import launchrun
from ctlreport import CtlReport

MOTION = [(10, -3), (-7, 4), (1, 1)]
BUTTONS = 0x0105  # a wheel count in BH, the left and middle buttons in BL
MOUSE = "TSRMOUSE -buttons 0x%04X %s" % (BUTTONS, " ".join("%d,%d" % p for p in MOTION))
# name, QUILLRUN's options, TSRMOUSE's script for CTLTEST's three polls
SCALED = [("half", "-scale 50,0", "30,30*3"), ("reverse", "-scale -100,300", "30,-1*3"),
          ("slow", "-scale 20,100", "1,0*3"), ("plain", "-nocarry -scale 20,100", "1,0*3")]
LIVE_ROW = 79  # the live screen writes every row as 79 characters, the cursor placed by BIOS


class ThroughQuillrun(launchrun.SessionTest, unittest.TestCase):
    @classmethod
    def build(cls, s):
        s.run.put_file("BIN\\CTLTEST.COM", launchrun.harness.dos_bin("CTLTEST.COM"))
        s.put("DUKE\\DUKE3D.CFG", launchrun.fixture_text(ctlreport.DUKE3D_SETUP))
        s.put("CLEAN\\DUKE3D.CFG", ctlreport.clean_duke())
        # C:\DUKE's file says ControllerType = 1: the player answers QUILLRUN's question with
        # y, and a live screen then ends at x.
        s.scenario("once", "-launch CTLTEST.COM -once", folder="C:\\DUKE",
                   setup=[MOUSE, "PUSHKEY y"])
        s.scenario("clean", "-launch CTLTEST.COM /ONCE", folder="C:\\CLEAN", setup=[MOUSE])
        s.scenario("live", "-launch CTLTEST.COM", folder="C:\\DUKE",
                   setup=[MOUSE, "PUSHKEY y x"])
        s.scenario("wheel", "-launch CTLTEST.COM -once", folder="C:\\DUKE",
                   setup=[MOUSE + " -wheel 1,0,-1", "PUSHKEY y"])
        s.scenario("livewhl", "-launch CTLTEST.COM", folder="C:\\DUKE",
                   setup=[MOUSE + " -wheel 1", "PUSHKEY y x"])
        # What Quillrun itself uses, read from its record: -scale's factors, the real count.
        for name, options, mouse in SCALED:
            s.scenario(name, "%s -launch CTLTEST.COM -once" % options, folder="C:\\CLEAN",
                       setup=["TSRMOUSE " + mouse])
        # The file CTLTEST reads is the launcher's: a hidden DUKE3D.CFG, not a system SW.CFG.
        s.run.put_floppy("A", [
            ("SW.CFG", launchrun.own_text(launchrun.OWN_SW_CFG),
             harness.ATTR_SYSTEM | harness.ATTR_ARCHIVE),
            ("DUKE3D.CFG", launchrun.own_text(launchrun.OWN_DUKE3D_CFG),
             harness.ATTR_HIDDEN | harness.ATTR_ARCHIVE)])
        s.scenario("sysfile", "-launch CTLTEST.COM -once", folder="A:\\", setup=[MOUSE])
        s.run.run_program("PUSHKEY -peek", exit_code="C:\\OUT\\PEEK.RC")
        s.run.run_program("CTLTEST -once", stdout="C:\\OUT\\ALONE.TXT",
                          exit_code="C:\\OUT\\ALONE.RC")
        s.run.run_program("CTLTEST -bogus -check", stdout="C:\\OUT\\BOGUS.TXT",
                          exit_code="C:\\OUT\\BOGUS.RC")

    def test_once_shows_the_block_the_mouse_and_the_check(self):
        out = self.outcome("once")
        report = CtlReport(out.text)
        linear, seg, off, vector, owner_seg, owner_off = report.block
        self.assertEqual(seg * 16 + off, linear, out.text)
        # Quillrun moved it to DOSBox's upper memory, and CTLTEST says so.
        self.assertEqual(report.block_place, "above" if linear >= 0xA0000 else "below")
        self.assertEqual(vector, 0x60, "the first free vector in DOSBox")
        self.assertNotEqual((owner_seg, owner_off), (0, 0))
        self.assertEqual(report.cfg, "DUKE3D.CFG")
        self.assertEqual(report.scales, (256, 256))
        self.assertEqual(report.codes(), [5, 63, 4, 6, 0, 63])
        self.assertEqual(report.names(), ["Fire", "(none)", "Strafe", "Open", "Move_Forward",
                                          "(none)"])
        self.assertEqual(report.analog, (0, 5))
        self.assertEqual(report.analog_names, ("turning", "moving"))
        last = MOTION[-1]
        self.assertEqual(report.input, (last[0] * 256, last[1] * 256, BUTTONS & 0xFF), out.text)
        self.assertEqual(report.raw, (str(last[0]), "256", str(last[1]), "256"))
        self.assertEqual(report.held, "left: Fire, middle: Move_Forward")
        self.assertEqual(report.moved, (sum(x for x, _ in MOTION) * 256,
                                        sum(y for _, y in MOTION) * 256, len(MOTION)))
        self.assertEqual(report.verdict, 1, out.text)
        self.assertEqual(report.subjects(), ["ControllerType"])
        self.assertEqual(out.exit_code, 1, "warnings: CTLTEST's 1, passed on by QUILLRUN")
        self.assertIn("\nReturned from CTLTEST.COM\n\n", out.text)
        self.assertVectorsRestored(out)
        for line in out.text.split("\n"):
            self.assertLessEqual(len(line), 79, line)

    def test_a_file_made_right_gives_no_warning_and_status_0(self):
        out = self.outcome("clean")
        report = CtlReport(out.text)
        self.assertEqual(report.verdict, 0, out.text)
        self.assertEqual(report.warnings, [])
        self.assertEqual(report.codes(), [5, 63, 4, 6, 0, 63])
        self.assertEqual(out.exit_code, 0, out.text)

    def test_live_screen_ends_at_a_key_and_takes_it(self):
        out = self.outcome("live")
        self.assertIn("\nReturned from CTLTEST.COM\n\n", out.text)
        self.assertEqual(out.exit_code, 1, out.text)
        self.assertEqual(self.session.run.exit_code("OUT\\PEEK.RC"), 0, "the key was taken")
        self.assertVectorsRestored(out)
        # Between the launcher's lines the screen's rows, each padded to the full width.
        screen = out.text.split(launchrun.MOUSE_READY + launchrun.IGNORED_QUESTION, 1)[1]
        screen = screen.split("\n", 1)[0]
        self.assertEqual(len(screen) % LIVE_ROW, 0, screen)
        rows = [screen[i:i + LIVE_ROW].rstrip() for i in range(0, len(screen), LIVE_ROW)]
        report = CtlReport("\n".join(rows))
        self.assertEqual(report.codes(), [5, 63, 4, 6, 0, 63], rows)
        self.assertEqual(report.input, (MOTION[0][0] * 256, MOTION[0][1] * 256, 5), rows)
        self.assertEqual(report.verdict, 1, rows)

    def test_the_wheel_rows_and_its_notches(self):
        once = self.outcome("wheel").text
        self.assertIn("\nWheel   up  51 %-25s down  50 Next_Weapon\n" % "Previous_Weapon", once)
        # Three polls: a notch down, its release, a notch up.
        self.assertEqual(CtlReport(once).input, (1 * 256, 1 * 256, 0x105), once)
        self.assertIn("buttonstate = 00000105 (left: Fire, middle: Move_Forward)\n", once)
        self.assertIn("\nNotches 1 up, 1 down   (now: up)\n", once)
        without = self.outcome("once").text
        self.assertIn("\nWheel   none (the mouse driver has no wheel, or -nowheel)\n", without)
        self.assertNotIn("Notches", without)
        # Live, the notch shows in the poll it arrives in.
        live = self.outcome("livewhl").text
        screen = live.split("Mouse wheel: up Previous_Weapon, down Next_Weapon\n" +
                            launchrun.IGNORED_QUESTION, 1)[1]
        rows = [screen[i:i + LIVE_ROW].rstrip() for i in range(0, len(screen), LIVE_ROW)]
        self.assertIn("Input   axes[0] = 2560 (10 x 256)   axes[1] = -768 (-3 x 256)", rows)
        self.assertIn("Buttons buttonstate = 00000205 (left: Fire, middle: Move_Forward)", rows)
        self.assertIn("Notches 0 up, 1 down   (now: down)", rows)

    def test_it_shows_the_factor_the_count_and_what_waits_from_quillrun(self):
        # (scales, the last poll's axes, its counts and factors, what waits)
        want = {"half": ((128, 0), (3840, 0), ("30", "128", "30", "0"), (0, 0)),
                "reverse": ((-256, 768), (-7680, -768), ("30", "-256", "-1", "768"), (0, 0)),
                # 51.2 a mickey in Duke's steps of 64: 0, 64, 64 given, 25.6 waiting
                "slow": ((51.2, 256), (64, 0), ("1", "51.2", "0", "256"), (25.6, 0)),
                "plain": ((51, 256), (51, 0), ("1", "51", "0", "256"), None)}
        for name, (scales, axes, raw, waits) in want.items():
            with self.subTest(name):
                out = self.outcome(name)
                report = CtlReport(out.text)
                self.assertEqual(report.scales, scales, out.text)
                self.assertEqual(report.input[:2], axes, out.text)
                self.assertEqual(report.raw, raw, out.text)
                self.assertEqual(report.waits, waits, out.text)
                self.assertEqual(report.carry_off, name == "plain", out.text)

    def test_it_reads_the_file_the_launcher_read(self):
        out = self.outcome("sysfile")
        self.assertIn("Configuration File: DUKE3D.CFG\n", out.text)
        report = CtlReport(out.text)
        self.assertEqual(report.cfg, "DUKE3D.CFG", out.text)
        self.assertEqual(report.scales, (256, 256), "DUKE3D.CFG's, not SW.CFG's -256")
        self.assertEqual(report.subjects(), [], out.text)

    def test_without_the_launcher_or_with_a_bad_option_it_cannot_look(self):
        run = self.session.run
        for name, why in (("ALONE", "not started through Quillrun"),
                          ("BOGUS", "unknown option -bogus")):
            with self.subTest(name):
                text = run.text("OUT\\%s.TXT" % name)
                self.assertIn(why, text)
                self.assertIn("CTLTEST -check", text, "the usage follows")
                self.assertNotIn("Setup check", text)
                self.assertEqual(run.exit_code("OUT\\%s.RC" % name), 2)


if __name__ == "__main__":
    harness.main()
