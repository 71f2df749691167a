"""QUILLRUN on a PC with a real BIOS: FreeDOS on QEMU (SeaBIOS), HIMEMX, JEMM386 with the upper
memory it finds by itself, and CuteMouse on the emulated PS/2 mouse, which the host moves.

GAME.COM -wait shows "GAME: poll N?" and waits for a key before each poll: the host sends that
poll's packet of the FreeDOS tests' script (test_freedos.PACKETS), then the key, so each poll
must bring exactly what CuteMouse made of its packet, as PS2FEED's packets do on DOSBox.  Every
case records, around the QUILLRUN run, the vector table (IVTDUMP), the memory chain with upper
memory (MCBWALK -umb) and MEM, which must be the same after it as before.

    python3 test_qemu.py --list        the case names, one a line (CMake reads them)
    python3 test_qemu.py NAME          runs one case
"""

import os
import unittest

import freedos
import qemu
import test_freedos
from test_freedos import EMS, HIMEM, HMA, PACKETS, REST_POLLS

PROGRAMS = ["QUILLRUN.COM", "GAME.COM", "IVTDUMP.COM", "MCBWALK.COM"]
POLLS = len(PACKETS) + REST_POLLS
LAUNCH = "QUILLRUN %s-launch GAME.COM -mem -wait -polls %d"
# JEMM386 without I=: on this PC it finds 44K of upper memory itself.  I=C800-EFFF, what
# DOSBox needs, halts this PC at the first mouse motion: the video BIOS (39K) ends at C9BF.  A
# range above it works: I=CA00-EFFF gives 88K.
CONFIG = ["DOS=HIGH,UMB", HIMEM, r"DEVICE=A:\JEMM386.EXE"]
CONFIG_RANGE = ["DOS=HIGH,UMB", HIMEM, r"DEVICE=A:\JEMM386.EXE I=CA00-EFFF"]
UPPER_44K = r"^Upper\s+44K"
UPPER_88K = r"^Upper\s+88K"

CASES = [
    # What stays during the game moves into the upper memory block; -noumb keeps it low.
    test_freedos.Case("upper", config=CONFIG, mouse="LH CTMOUSE /3", launch=LAUNCH % ("", POLLS),
                      upper=True, shows=[EMS, HMA, UPPER_44K]),
    # The guide's range for such a PC, above the video BIOS.
    test_freedos.Case("range", config=CONFIG_RANGE, mouse="LH CTMOUSE /3",
                      launch=LAUNCH % ("", POLLS), upper=True, shows=[EMS, HMA, UPPER_88K]),
    test_freedos.Case("noumb", config=CONFIG, mouse="LH CTMOUSE /3",
                      launch=LAUNCH % ("-noumb ", POLLS), shows=[EMS, HMA, UPPER_44K]),
    # No driver: whatever the BIOS left in INT 33h.
    test_freedos.Case("nodriver", config=CONFIG, mouse=None, launch=LAUNCH % ("", POLLS),
                      shows=[EMS, UPPER_44K]),
]


def run_case(case):
    """Boots the case's image on QEMU, plays the polls, and returns the Boot."""
    boot = freedos.Boot("qemu-" + case.name)
    for name in ("MEM.EXE", "CTMOUSE.EXE", "HIMEMX.EXE", "JEMM386.EXE"):
        boot.put_freedos(name)
    for name in PROGRAMS:
        boot.put_file(name, freedos.dos_bin(name))
    boot.put_file("DUKE3D.CFG", os.path.join(freedos.SOURCE_DIR, "tests", "fixtures",
                                             test_freedos.CFG))
    boot.config_sys = case.config
    if case.mouse:
        boot.run_program(case.mouse, stdout="MOUSE.TXT")
    boot.run_watched(case.launch)

    def play(machine):
        for poll in range(1, POLLS + 1):
            machine.wait_for_text("GAME: poll %d?" % poll)
            if poll <= len(PACKETS):
                buttons, dx, dy = PACKETS[poll - 1][0]
                machine.mouse(dx, dy, buttons)
            machine.key("spc")

    return qemu.run(boot, play if case.mouse else None)


class QemuCase(test_freedos.BootChecks, unittest.TestCase):
    """The cases of CASES as test methods, with the FreeDOS tests' checks of a boot."""

    def check_case(self, case):
        boot = run_case(case)
        with boot.checked():
            self.check_boot(case, boot)

    def check_driver(self, case, boot):
        self.assertIn("Installed at PS/2 port", boot.text("MOUSE.TXT"))


freedos.add_case_tests(QemuCase, CASES, lambda case: "QEMU case %s" % case.name)


if __name__ == "__main__":
    freedos.case_main(QemuCase, CASES, qemu.main)
