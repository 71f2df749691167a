#!/usr/bin/env python3
"""Prints what QUILLRUN's start-up costs on a configuration file: file opens and bytes read.

    PYTHONPATH=tests/pylib bench/startup.py [--build-dir DIR]   (build first; scripts/bench.sh
                                                               builds and runs it so)

Counted on the host build, where bench/startup_cost (startup_cost.cpp) runs the launcher's whole
start-up over the simulated DOS with counting wrappers around the C library's fopen, fgets and
fclose.  The launcher reads the file in one pass (launcher/cfgread.cpp) that stops once both of
its sections are behind it.  "bytes read" is what the reader took from the streams; "DOS reads"
and "DOS bytes" are what the DOS build's 512-byte stream buffers would have read from the disk
for that; "x size" is DOS bytes over the file's size, the reference the figure is measured
against (at most 2 opens and 2 x the size is the target).

The files: the real DUKE3D.CFG of the game's SETUP (52 keys), the same with 200 keys, with long
comment blocks, and with 1 MB of notes before, among or after the sections the launcher reads.
"""

import argparse
import os
import subprocess
import sys
import tempfile

import playerfiles

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

REAL_NAME = os.path.join("real-cfg", "duke3d-dos-setup.cfg")
FIGURES = ["file_opens", "lines_read", "bytes_read", "dos_reads", "dos_bytes_read"]


def fixtures_dir(build_dir):
    """The players' files folder the build was configured with (QR_FIXTURES_DIR)."""
    try:
        with open(os.path.join(build_dir, "CMakeCache.txt")) as f:
            for line in f:
                if line.startswith("QR_FIXTURES_DIR:"):
                    return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return os.environ.get("QR_FIXTURES_DIR", os.path.join(TOP, "..", "shared", "fixtures"))


def files(real):
    """[(label, bytes)] of the configuration files to measure."""
    made = playerfiles.variants(real)
    return [("real DUKE3D.CFG, 52 keys", real),
            ("200 keys", playerfiles.with_keys(real, 200)),
            ("200 keys, comment blocks", made["keys200"][0]),
            ("1 MB, notes first", playerfiles.one_megabyte(real, "first")),
            ("1 MB, notes between", playerfiles.one_megabyte(real, "between")),
            ("1 MB, notes last", playerfiles.one_megabyte(real, "last"))]


def measure(program, data):
    """{figure: value} of one run of startup_cost over data."""
    with tempfile.NamedTemporaryFile(suffix=".cfg") as f:
        f.write(data)
        f.flush()
        run = subprocess.run([program, f.name], stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        raise SystemExit("startup_cost failed:\n" + run.stderr)
    values = dict(line.split() for line in run.stderr.splitlines())
    return {k: int(values[k]) for k in FIGURES}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build-dir", default=os.path.join(TOP, "build"))
    args = parser.parse_args()
    program = os.path.join(args.build_dir, "bench", "startup_cost")
    if not os.path.isfile(program):
        raise SystemExit("not built: %s (run scripts/build.sh)" % program)
    real_path = os.path.join(fixtures_dir(args.build_dir), REAL_NAME)
    if not os.path.isfile(real_path):
        print("Start-up cost: skipped, no players' files at %s (QR_FIXTURES_DIR=DIR points "
              "elsewhere)" % real_path)
        return 0
    with open(real_path, "rb") as f:
        real = f.read()

    print("Start-up cost of QUILLRUN on a configuration file (host build, counted)")
    header = "%-26s %9s %6s %7s %11s %9s %11s %7s" % (
        "file", "size", "opens", "lines", "bytes read", "DOS reads", "DOS bytes", "x size")
    print(header)
    print("-" * len(header))
    for label, data in files(real):
        m = measure(program, data)
        print("%-26s %9d %6d %7d %11d %9d %11d %7.2f" % (
            label, len(data), m["file_opens"], m["lines_read"], m["bytes_read"],
            m["dos_reads"], m["dos_bytes_read"], m["dos_bytes_read"] / len(data)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
