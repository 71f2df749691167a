#!/usr/bin/env python3
"""Prints how long CTLTEST -check takes beside QUILLRUN's own start-up, in DOSBox 0.74 at its
default cycles=auto (3000 cycles a millisecond for a real-mode program), as a player's DOSBox
runs them.

    PYTHONPATH=tests/pylib bench/checktime.py [--build-dir DIR] [--ctltest CTLTEST.COM]
                                            (build first; scripts/bench.sh builds and runs it so)

The times are emulated: TICKS.COM (bench/ticks.cpp) reads the BIOS timer before and after
each run, so that they are what the player waits and do not change with the host's load.
"QUILLRUN start-up" runs from before QUILLRUN to the start of its game, TICKS.COM again, which
takes the second reading: the configuration read, the mouse reset, the vector and the EXEC.
Each figure is the mean of RUNS runs in seconds, and holds one start of TICKS.COM (the "TICKS
alone" line).  The target: CTLTEST -check within QUILLRUN's start-up plus 0.5 s.  --ctltest
measures another CTLTEST.COM in the same way (an older build, say).

The files: the shareware Duke Nukem 3D's DUKE3D.CFG (../shared/realworld, else the players'
DOS SETUP file of the fixtures), the same with one misspelt function name, and with 200 keys.
"""

import argparse
import os
import re
import sys

import playerfiles

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

RUNS = 5
TICKS_PER_SECOND = 1193182 / 65536
LIMIT_SECONDS = 0.5


def shareware_cfg(build_dir):
    """The bytes of the real DUKE3D.CFG to measure on, and where it came from; None when there
    is none."""
    import startup
    places = [os.path.join(os.environ.get("QR_REALWORLD_DIR") or
                           os.path.join(TOP, "..", "shared", "realworld"), "duke3d", "DUKE3D.CFG"),
              os.path.join(startup.fixtures_dir(build_dir), startup.REAL_NAME)]
    for path in places:
        if os.path.isfile(path):
            with open(path, "rb") as f:
                return f.read(), path
    return None, places


def misspelt(cfg):
    """cfg with the function of MouseButton0 misspelt, as a player's hand edit may leave it."""
    return re.sub(rb'(?mi)^(MouseButton0[ \t]*=[ \t]*)"?([^"\r\n]*)"?', rb'\1"\2x"', cfg,
                  count=1)


def files(cfg):
    return [("DUKE3D.CFG", cfg), ("one misspelt name", misspelt(cfg)),
            ("200 keys", playerfiles.with_keys(cfg, 200))]


def readings(text):
    """The BIOS counts that TICKS printed, in order."""
    return [int(n) for n in re.findall(r"^ticks (\d+)\s*$", text, re.M)]


def mean_seconds(counts):
    """The mean of the differences of (before, after) pairs of counts, in seconds."""
    pairs = list(zip(counts[0::2], counts[1::2]))
    if len(pairs) != RUNS:
        raise SystemExit("TICKS gave %d readings, not %d:\n%s" % (len(counts), 2 * RUNS, counts))
    return sum((b - a) % 0x1800B0 for a, b in pairs) / len(pairs) / TICKS_PER_SECOND


def measure(build_dir, ctltest, cfg):
    """{(label, "check" | "quillrun"): seconds} and the seconds of TICKS alone."""
    os.environ["DOS_BIN_DIR"] = os.path.join(build_dir, "dos")
    import harness

    run = harness.DosRun("checktime", time_limit=600, dos=harness.DOSBOX)
    run.set_config("cpu", "cycles", "auto")
    for name in ("QUILLRUN.COM", "TICKS.COM"):
        run.put_file(name, harness.dos_bin(name))
    run.put_file("CTLTEST.COM", ctltest)
    run.make_dir("OUT")
    for _ in range(RUNS):
        run.command("C:\\TICKS >> C:\\OUT\\ALONE.TXT")
        run.command("C:\\TICKS >> C:\\OUT\\ALONE.TXT")
    for i, (_, data) in enumerate(files(cfg)):
        run.put_bytes("F%d\\DUKE3D.CFG" % i, data)
        run.command("CD \\F%d" % i)
        for _ in range(RUNS):
            run.command("C:\\TICKS >> C:\\OUT\\C%d.TXT" % i)
            run.command("C:\\CTLTEST -check > NUL")
            run.command("C:\\TICKS >> C:\\OUT\\C%d.TXT" % i)
            run.command("C:\\TICKS >> C:\\OUT\\Q%d.TXT" % i)
            # Input from NUL: a question would wait for a key.
            run.command("C:\\QUILLRUN -launch C:\\TICKS.COM < NUL >> C:\\OUT\\Q%d.TXT" % i)
    run.run()
    figures = {}
    for i, (label, _) in enumerate(files(cfg)):
        figures[label, "check"] = mean_seconds(readings(run.text("OUT\\C%d.TXT" % i)))
        figures[label, "quillrun"] = mean_seconds(readings(run.text("OUT\\Q%d.TXT" % i)))
    alone = mean_seconds(readings(run.text("OUT\\ALONE.TXT")))
    run.cleanup()
    return figures, alone


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build-dir", default=os.path.join(TOP, "build"))
    parser.add_argument("--ctltest", help="the CTLTEST.COM to measure (default: the build's)")
    args = parser.parse_args()
    cfg, source = shareware_cfg(args.build_dir)
    if cfg is None:
        print("CTLTEST -check time: skipped, no DUKE3D.CFG at %s" % " or ".join(source))
        return 0
    ctltest = args.ctltest or os.path.join(args.build_dir, "dos", "CTLTEST.COM")
    figures, alone = measure(args.build_dir, ctltest, cfg)
    print("CTLTEST -check beside QUILLRUN's start-up, DOSBox 0.74 at cycles=auto (emulated "
          "seconds, mean of %d)" % RUNS)
    print("on %s%s" % (source, "" if args.ctltest is None else "; CTLTEST: " + ctltest))
    header = "%-20s %15s %18s %16s" % ("file", "CTLTEST -check", "QUILLRUN start-up",
                                       "target (+0.5 s)")
    print(header)
    print("-" * len(header))
    for label, _ in files(cfg):
        check, quillrun = figures[label, "check"], figures[label, "quillrun"]
        print("%-20s %15.2f %18.2f %16.2f%s" % (label, check, quillrun, quillrun + LIMIT_SECONDS,
                                                 "" if check <= quillrun + LIMIT_SECONDS
                                                 else "  over"))
    print("%-20s %15.2f %18.2f   (each figure above holds one)" % ("TICKS alone", alone, alone))
    return 0


if __name__ == "__main__":
    sys.exit(main())
