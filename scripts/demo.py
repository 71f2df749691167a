#!/usr/bin/env python3
"""The main job, headless: a demo game folder, a scripted mouse, and QUILLRUN -launch in DOSBox.

The folder holds a DUKE3D.CFG of our own (mouse buttons mapped to Fire, Open and Jump, the
horizontal scale doubled and the vertical one reversed), the stand-in game GAME.COM and the
scripted mouse driver TSRMOUSE.COM.  The script prints what Quillrun and the game said."""

import os
import sys

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(top, "tests", "dosbox"))
os.environ.setdefault("DOS_BIN_DIR", os.path.join(top, "build", "dos"))
os.environ.setdefault("QR_SOURCE_DIR", top)
import harness  # noqa: E402

DEMO_CFG = """; Demo configuration for Quillrun: the game reads the mouse through Quillrun
[KeyDefinitions]
Move_Forward = "W" ""
Move_Backward = "S" ""
Fire = "LCtrl" ""
Open = "Space" ""
Jump = "A" ""

[Controls]
ControllerType = 3
MouseButton0 = "Fire"
MouseButtonClicked0 = ""
MouseButton1 = "Open"
MouseButtonClicked1 = ""
MouseButton2 = "Jump"
MouseButtonClicked2 = ""
MouseAnalogScale0 = 131072
MouseAnalogScale1 = -65536
"""


def main():
    run = harness.DosRun("demo")
    run.put_bytes("DUKE3D.CFG", DEMO_CFG.replace("\n", "\r\n").encode("ascii"))
    for name in ("QUILLRUN.COM", "GAME.COM", "TSRMOUSE.COM"):
        run.put_file(name, harness.dos_bin(name))
    # Three requests' worth of motion with the left and middle buttons held.
    run.run_program("TSRMOUSE -buttons 0x0005 10,-3 -7,4 1,1")
    run.run_program("QUILLRUN -launch GAME.COM -polls 3 -exit 0", stdout="DEMO.TXT",
                    exit_code="DEMO.RC")
    run.run()
    sys.stdout.write(run.text("DEMO.TXT"))
    code = run.exit_code("DEMO.RC")
    print("QUILLRUN exit status: %d" % code)
    return 0 if code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
