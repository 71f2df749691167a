#!/usr/bin/env python3
"""The main job: a demo game folder and QUILLRUN -launch in DOSBox.

The folder holds a DUKE3D.CFG of our own (mouse buttons mapped to Fire, Open and Jump, the
horizontal scale doubled and the vertical one reversed) and the launcher's companions.

With a display, DOSBox opens a window running QUILLRUN -launch CTLTEST.COM: click into the
window so that DOSBox takes the mouse, move it and press its buttons, and the diagnostic shows
the numbers a game would receive; a key ends it, and closing the window ends DOSBox.

Without a display (or with --headless) the real mouse is replaced by the scripted driver
TSRMOUSE.COM, the stand-in game GAME.COM is launched, and the script prints what Quillrun and
the game said."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(top, "tests", "pylib"))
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


# Three requests' worth of motion, with the left and middle buttons held.
MOTION = [(10, -3), (-7, 4), (1, 1)]
# The factors DEMO_CFG gives: 131072 / 256 across, -65536 / 256 up and down.
FACTORS = (512, -256)


def run_headless():
    print("Headless demo: a scripted mouse moved %s with the left and middle buttons held; look "
          "for each move times %d,%d and buttons 00000005 in the game's Poll lines."
          % (" ".join("%d,%d" % m for m in MOTION), *FACTORS))
    run = harness.DosRun("demo")
    try:
        run.put_bytes("DUKE3D.CFG", DEMO_CFG.replace("\n", "\r\n").encode("ascii"))
        for name in ("QUILLRUN.COM", "GAME.COM", "TSRMOUSE.COM"):
            run.put_file(name, harness.dos_bin(name))
        run.run_program("TSRMOUSE -buttons 0x0005 " + " ".join("%d,%d" % m for m in MOTION))
        run.run_program("QUILLRUN -launch GAME.COM -polls 3 -exit 0", stdout="DEMO.TXT",
                        exit_code="DEMO.RC")
        run.run()
        sys.stdout.write(run.text("DEMO.TXT"))
        code = run.exit_code("DEMO.RC")
    finally:
        run.cleanup()
    print("QUILLRUN exit status: %d" % code)
    return 0 if code == 0 else 1


def run_window():
    folder = tempfile.mkdtemp(prefix="quillrun-demo-")
    home = os.path.join(folder, "home")
    game = os.path.join(folder, "c")
    os.makedirs(home)
    os.makedirs(game)
    with open(os.path.join(game, "DUKE3D.CFG"), "wb") as f:
        f.write(DEMO_CFG.replace("\n", "\r\n").encode("ascii"))
    for name in ("QUILLRUN.COM", "CTLTEST.COM"):
        shutil.copy(harness.dos_bin(name), os.path.join(game, name))
    conf = os.path.join(folder, "demo.conf")
    with open(conf, "w") as f:
        f.write("[sdl]\nautolock=true\n[cpu]\ncycles=max\n[mixer]\nnosound=true\n"
                "[autoexec]\nmount c \"%s\"\nc:\nQUILLRUN -launch CTLTEST.COM\n" % game)
    print("DOSBox window: click into it to give it the mouse, move it, press its buttons;")
    print("a key ends the diagnostic, closing the window ends DOSBox (and removes " + folder +
          ").")
    env = dict(os.environ, HOME=home)
    try:
        return subprocess.call(["dosbox", "-conf", conf, "-noconsole"], env=env)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--headless", action="store_true",
                        help="use the scripted mouse and print the transcript, even with a display")
    args = parser.parse_args()
    if args.headless or not os.environ.get("DISPLAY") or os.environ.get("CI"):
        return run_headless()
    return run_window()


if __name__ == "__main__":
    sys.exit(main())
