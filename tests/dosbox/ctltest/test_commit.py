"""CTLTEST -check in a folder with COMMIT.DAT, the settings of the games' network launcher COMMIT:
it names COMMIT's vector and the program COMMIT starts, and what each order of COMMIT and
QUILLRUN needs; the configuration file's check and the exit status stay as they are."""

import unittest

import ctlreport
import launchrun
from ctlreport import CtlReport

# SETUP's COMMIT.DAT (its comments cut short), VECTOR and LAUNCHNAME as given.
DAT = ("[Commit]\r\n;COMMIT data file\r\n; VECTOR\r\n; - ~ find an empty one\r\n"
       "; - 0x60..0x69 specify one\r\nCOMMTYPE = 3\r\nNUMPLAYERS = 2\r\nVECTOR = %s\r\n"
       "SOCKETNUMBER = 34889\r\nLAUNCHNAME = \"%s\"\r\nCOMPORT = 2\r\n")

COMMIT_FIRST = [
    "  COMMIT first: COMMIT.EXE -launch GAME.EXE and the game's arguments,",
    "  LAUNCHNAME = QUILLRUN (a launch from SETUP writes the game's name back): any",
    "  VECTOR; Quillrun takes a free one after COMMIT's."]
QUILLRUN_FIRST_FREE = [
    "  Quillrun first: QUILLRUN -launch COMMIT.EXE and the game's arguments,",
    "  LAUNCHNAME the game: COMMIT finds a free vector after Quillrun's, and",
    "  Quillrun keeps 13 characters of the line free for COMMIT's -net."]

# folder, COMMIT.DAT's text (None: no file), CTLTEST's lines after its verdict.
CASES = [
    ("FIXED", DAT % ("0x60", "DUKE3D.EXE"), [
        "Network games: COMMIT.DAT gives COMMIT VECTOR = 0x60 and LAUNCHNAME =",
        '  "DUKE3D.EXE".',
        "  Quillrun first: QUILLRUN -launch COMMIT.EXE and the game's arguments,",
        "  LAUNCHNAME the game: Quillrun leaves vector 0x60 to COMMIT (so no -vector",
        "  0x60) and keeps 13 characters of the line free for COMMIT's -net."] + COMMIT_FIRST),
    ("FREE", DAT % ("~", "QUILLRUN"), [
        'Network games: COMMIT.DAT gives COMMIT VECTOR = ~ and LAUNCHNAME = "QUILLRUN".']
     + QUILLRUN_FIRST_FREE + COMMIT_FIRST),
    ("BATCH", DAT % ("~", "GO.BAT"), [
        'Network games: COMMIT.DAT gives COMMIT VECTOR = ~ and LAUNCHNAME = "GO.BAT".',
        "  COMMIT cannot start a batch file: it waits for ever once both players are",
        "  found. Name a program."] + QUILLRUN_FIRST_FREE + COMMIT_FIRST),
    ("NONE", None, []),
]


class CommitCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        run = cls.run_ = launchrun.harness.DosRun("ctlcommit")
        run.put_file("CTLTEST.COM", launchrun.harness.dos_bin("CTLTEST.COM"))
        for folder, dat, _ in CASES:
            run.put_bytes("%s\\DUKE3D.CFG" % folder, launchrun.own_text("duke3d.cfg"))
            if dat is not None:
                run.put_bytes("%s\\COMMIT.DAT" % folder, dat)
            ctlreport.run_check(run, folder)
        run.run()

    @classmethod
    def tearDownClass(cls):
        cls.run_.cleanup()

    def test_commit_dat_is_reported_after_the_check(self):
        for folder, _, lines in CASES:
            with self.subTest(folder):
                text = self.run_.text("%s\\CHECK.TXT" % folder)
                report = CtlReport(text)
                self.assertEqual(report.verdict, 0, text)
                self.assertEqual(report.warnings, [], text)
                self.assertEqual(self.run_.exit_code("%s\\CHECK.RC" % folder), 0, text)
                all_lines = [l for l in report.lines if l]
                verdict = next(i for i, l in enumerate(all_lines)
                               if l.startswith("Setup check of "))
                self.assertEqual(all_lines[verdict + 1:], lines, text)
                for line in all_lines:
                    self.assertLessEqual(len(line), 79, line)


if __name__ == "__main__":
    launchrun.harness.main()
