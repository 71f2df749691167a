"""QUILLRUN on a real DOS: FreeDOS booted in DOSBox 0.74 with its real drivers.

Each case of CASES boots its own image (CTest runs each as a test of its own, in parallel):
CONFIG.SYS, the drivers AUTOEXEC.BAT loads, the packets PS2FEED plays into CuteMouse, and how
QUILLRUN is started.  Every case records, around the QUILLRUN run, the vector table (IVTDUMP),
the memory chain, upper memory included, with the allocation strategy and the UMB link
(MCBWALK -umb) and FreeDOS's own MEM, and checks that all three are the same after it as
before; then what QUILLRUN printed and what the game saw, and that the game was loaded into
conventional memory.

    python3 test_freedos.py --list        the case names, one a line (CMake reads them)
    python3 test_freedos.py NAME          runs one case (the unittest name test_NAME works too)
"""

import os
import re
import unittest

import freedos
import launchrun

PROGRAMS = ["QUILLRUN.COM", "GAME.COM", "DPMIGAME.COM", "PS2FEED.COM", "IVTDUMP.COM",
            "MCBWALK.COM"]

# What PS2FEED sends, one packet per poll, and the mickeys CuteMouse 2.1b4 reports for it
# (measured): counts up to 4 go through as they are, 5 to 15 are accelerated (10 -> 25), above
# 15 they count three times.  The buttons: bit 0 left, 1 right, 2 middle, which CuteMouse
# reports only when started with /3 (a PS/2 mouse is two-button to it otherwise).
PACKETS = [
    ((1, 1, 0), (1, 0)),
    ((0, 4, -2), (4, -2)),
    ((2, -3, 3), (-3, 3)),
    ((4, 10, -1), (25, -1)),
    ((3, -20, 20), (-60, 60)),
    ((7, 0, 0), (0, 0)),
]
# Polls past the script: the mouse rests, the last buttons stay held.
REST_POLLS = 2
# The project's own DUKE3D.CFG scales both axes by 65536, a factor of 256 on the mickeys.
FACTOR = 256
CFG = "duke3d.cfg"
# The first conventional memory above 640 KB: a block there is in upper memory.
UPPER_MEMORY = 0xA0000

HIMEM = r"DEVICE=A:\HIMEMX.EXE"
JEMM_UPPER = r"DEVICE=A:\JEMM386.EXE I=C800-EFFF"
JEMM_NO_UPPER = r"DEVICE=A:\JEMM386.EXE"


# What MEM and the memory chain show of each set-up, so that a case cannot pass on a set-up
# that did not take: JEMM386 gives EMS only from V86 mode.
EMS = r"^Total Expanded \(EMS\)"
NO_EMS = r"\A(?![\s\S]*^Total Expanded)"
HMA = r"^FreeDOS is resident in the high memory area"
NO_UPPER = r"^Upper\s+0K"
UPPER_96K = r"^Upper\s+96K"


class Case:
    """One boot: config the CONFIG.SYS lines, drivers the AUTOEXEC lines that load them, mouse
    the CuteMouse line (None: no driver, and no packets), launch the QUILLRUN command line,
    upper whether QUILLRUN's block must be in upper memory, shows the patterns that MEM's
    output and MCBWALK's before the run must match, probes (command line, exit code, a line
    of its output) programs run after the rest, each must end with that code and print that
    line."""

    def __init__(self, name, config=(), drivers=(), mouse="CTMOUSE", launch="QUILLRUN -launch "
                 "GAME.COM -mem -polls %d" % (len(PACKETS) + REST_POLLS), upper=False, shows=(),
                 probes=()):
        self.name, self.config, self.drivers = name, list(config), list(drivers)
        self.mouse, self.launch, self.upper = mouse, launch, upper
        self.shows, self.probes = list(shows), list(probes)

    def expected_polls(self):
        """(axes[0], axes[1], buttonstate) of each poll the game makes."""
        mask = 7 if "/3" in self.mouse else 3
        polls = [(x * FACTOR, y * FACTOR, b & mask) for (b, _, _), (x, y) in PACKETS]
        return polls + [(0, 0, polls[-1][2])] * REST_POLLS


CASES = [
    # FreeDOS as it boots, with CuteMouse, and without any driver.
    Case("cutemouse", shows=[NO_EMS, NO_UPPER, r"name CTMOUSE$", r"name PS2FEED$"]),
    Case("nodriver", mouse=None, shows=[NO_EMS, NO_UPPER]),
    # HIMEMX and JEMM386 (V86 mode): without upper memory (JEMM386's defaults give none in
    # DOSBox), and with I=C800-EFFF; CuteMouse as a three-button driver, the DOS in the HMA.
    Case("jemm", config=["DOS=HIGH", HIMEM, JEMM_NO_UPPER], mouse="CTMOUSE /3",
         shows=[EMS, HMA, NO_UPPER]),
    # With upper memory QUILLRUN moves what stays during the game there: the block lies above
    # 640 KB; -noumb keeps it in conventional memory.
    Case("jemm_umb", config=["DOS=HIGH,UMB", HIMEM, JEMM_UPPER], mouse="LH CTMOUSE /3",
         upper=True,
         shows=[EMS, HMA, UPPER_96K, r"^mcb C[0-9A-F]{3} M owner [0-9A-F]{4} .* name CTMOUSE$"]),
    Case("jemm_noumb", config=["DOS=HIGH,UMB", HIMEM, JEMM_UPPER], mouse="LH CTMOUSE /3",
         launch="QUILLRUN -noumb -launch GAME.COM -mem -polls %d" % (len(PACKETS) + REST_POLLS),
         shows=[EMS, HMA, UPPER_96K]),
    # QUILLRUN itself loaded into upper memory: its block lies above 640 KB, and the game, which
    # FreeCOM's LH would send to upper memory too, is loaded low.
    Case("jemm_lh", config=["DOS=HIGH,UMB", HIMEM, JEMM_UPPER], mouse="LH CTMOUSE /3",
         launch="LH QUILLRUN -launch GAME.COM -mem -polls %d" % (len(PACKETS) + REST_POLLS),
         upper=True, shows=[EMS, HMA, UPPER_96K]),
    # A 32-bit DPMI client under CWSDPMI raises the vector from protected mode.
    # Its checks can fail: at the BIOS data area (linear 1024) it finds no block.
    Case("cwsdpmi", drivers=[r"CWSDPMI -p -s-"], launch="QUILLRUN -launch DPMIGAME.COM",
         shows=[r"name CWSDPMI$"],
         probes=[("DPMIGAME -control 1024", 99, "FAIL: the block's id is not DEAD")]),
    # The same client with the DPMI host started under JEMM386 (which it then asks through
    # VCPI), as a player's machine with upper memory has it.
    Case("cwsdpmi_jemm", config=["DOS=HIGH,UMB", HIMEM, JEMM_UPPER], drivers=[r"CWSDPMI -p -s-"],
         mouse="LH CTMOUSE /3", launch="QUILLRUN -launch DPMIGAME.COM", upper=True,
         shows=[EMS, UPPER_96K, r"name CWSDPMI$"]),
]


def boot_case(case):
    """Boots the case's image and returns the Boot, its files read back by the caller."""
    boot = freedos.Boot(case.name)
    for name in ("MEM.EXE", "CTMOUSE.EXE", "HIMEMX.EXE", "JEMM386.EXE", "CWSDPMI.EXE"):
        boot.put_freedos(name)
    for name in PROGRAMS:
        boot.put_file(name, freedos.dos_bin(name))
    boot.put_file("DUKE3D.CFG", os.path.join(freedos.SOURCE_DIR, "tests", "fixtures", CFG))
    boot.config_sys = case.config
    for line in case.drivers:
        boot.run_program(line, stdout="DRIVERS.TXT")
    if case.mouse:
        boot.run_program(case.mouse, stdout="MOUSE.TXT")
        packets = " ".join("%d,%d,%d" % sent for sent, _ in PACKETS)
        boot.run_program("PS2FEED " + packets, stdout="FEED.TXT", exit_code="FEED.RC")
    boot.run_watched(case.launch)
    for n, (line, _, _) in enumerate(case.probes):
        boot.run_program(line, stdout="PROBE%d.TXT" % n, exit_code="PROBE%d.RC" % n)
    boot.run()
    return boot


def mem_figures(text):
    """FreeDOS MEM's free conventional and upper memory in KB, and the largest program."""
    free = dict(re.findall(r"^(Conventional|Upper)\s+\S+\s+\S+\s+(\S+)K$", text, re.M))
    largest = re.search(r"Largest executable program size\s+\S+K \(([\d,]+) bytes\)", text)
    return {"conventional": free.get("Conventional"), "upper": free.get("Upper"),
            "largest": largest.group(1) if largest else None}


class BootChecks:
    """The checks of a case's boot, for a unittest.TestCase that also has this class as a base
    (FreeDosCase here; tests/qemu's, whose mouse is not PS2FEED's, gives its own
    check_driver)."""

    def check_driver(self, case, boot):
        """What the mouse driver's side of the boot shows before QUILLRUN's run: PS2FEED's
        exit code, and the driver's own reset answer with its number of buttons."""
        self.assertEqual(boot.exit_code("FEED.RC"), 0, boot.text("FEED.TXT"))
        self.assertIn("reset AX=FFFF BX=%04X" % (3 if "/3" in case.mouse else 2),
                      boot.text("FEED.TXT"))

    def check_boot(self, case, boot):
        out = launchrun.Outcome(boot.text("QR.TXT"), boot.exit_code("QR.RC"),
                                boot.read("IVT1.BIN"), boot.read("IVT2.BIN"))
        before, after = mem_figures(boot.text("MEM1.TXT")), mem_figures(boot.text("MEM2.TXT"))
        print("%s: free before %s, after %s" % (case.name, before, after))
        print(out.text)
        self.assertTrue(out.text.startswith(launchrun.BANNER), out.text)
        for pattern in case.shows:
            self.assertRegex(boot.text("MEM1.TXT") + boot.text("MCB1.TXT"),
                             re.compile(pattern, re.M))
        with self.subTest("the vector table and the memory chain are given back"):
            self.assertEqual(out.changed_vectors(), [])
            self.assertEqual(boot.text("MCB2.TXT"), boot.text("MCB1.TXT"))
            self.assertEqual(boot.text("MEM2.TXT"), boot.text("MEM1.TXT"))
        for n, (line, code, text) in enumerate(case.probes):
            with self.subTest(line):
                self.assertIn(text + "\n", boot.text("PROBE%d.TXT" % n))
                self.assertEqual(boot.exit_code("PROBE%d.RC" % n), code)
        if case.mouse is None:
            self.assertTrue(out.text.endswith(launchrun.MOUSE_MISSING), out.text)
            self.assertNotIn("Returned from", out.text)
            self.assertEqual(out.exit_code, 1)
            return
        self.check_driver(case, boot)
        self.assertIn(launchrun.MOUSE_READY, out.text)
        game = "DPMIGAME.COM" if "DPMIGAME" in case.launch else "GAME.COM"
        self.assertIn("\nReturned from %s\n" % game, out.text)
        self.assertEqual(out.game.failures, [])
        self.assertTrue(out.game.passed, out.text)
        self.assertEqual(out.exit_code, 0)
        self.assertEqual(out.game.motion(), case.expected_polls())
        address = re.search(r"control block at (\d+)|Control block at (\d+)", out.text)
        linear = int(address.group(1) or address.group(2))
        print("%s: block at linear %d (%05X)" % (case.name, linear, linear))
        if out.game.free_memory is not None:
            print("%s: the game's largest free block %d bytes" % (case.name, out.game.free_memory))
        if case.upper:
            self.assertGreaterEqual(linear, UPPER_MEMORY)
        else:
            self.assertLess(linear, UPPER_MEMORY)
        program = re.search(r"^Program at ([0-9A-F]{4}):0000$", out.text, re.M)
        if program:
            self.assertLess(int(program.group(1), 16) * 16, UPPER_MEMORY, "the game went high")


class FreeDosCase(BootChecks, unittest.TestCase):
    """The cases of CASES as test methods (see _make_test)."""

    def check_case(self, case):
        boot = boot_case(case)
        with boot.checked():
            self.check_boot(case, boot)


freedos.add_case_tests(FreeDosCase, CASES, lambda case: "FreeDOS case %s" % case.name)


if __name__ == "__main__":
    freedos.case_main(FreeDosCase, CASES)
