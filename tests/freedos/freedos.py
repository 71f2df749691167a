"""Boots a real FreeDOS from a floppy image in DOSBox 0.74, headless, and hands the files its
programs wrote back to the test.

A test builds one `Boot`: it names the files for the image (our programs, and DOS files from
the shared real-world folder), the lines of CONFIG.SYS and AUTOEXEC.BAT, boots once, and then
reads what the programs wrote onto the image:

    import freedos
    boot = freedos.Boot("plain")                        # skips the test without FreeDOS
    boot.put_file("QUILLRUN.COM", freedos.dos_bin("QUILLRUN.COM"))
    boot.put_freedos("CTMOUSE.EXE")                     # from the real-world folder
    boot.config_sys = ["FILES=20"]
    boot.run_program("CTMOUSE", stdout="CTMOUSE.TXT")
    boot.run_program("QUILLRUN -launch GAME.COM", stdout="QR.TXT", exit_code="QR.RC")
    boot.run()
    with boot.checked():                                # a failed check keeps the scratch
        text, code = boot.text("QR.TXT"), boot.exit_code("QR.RC")

The image is a 1.44 MB FAT12 floppy (2.88 MB with Boot(..., floppy_kb=2880), for larger
programs) made by harness.write_floppy (mkfs.fat, then mtools; names are DOS paths:
"BIN\\GAME.COM" makes the folder), with our own boot sector (FDBOOT.BIN, from bootsect.S).
KERNEL.SYS and COMMAND.COM go in first; the kernel's copy has its boot-time wait for F5/F8
turned off. The batch ends with BOXEXIT.COM, which flushes DOS's buffers and stops DOSBox 0.74
(or QEMU: tests/qemu boots the same images); mtools then reads the files back. A boot that does
not reach BOXEXIT (a hang, a crash of the booted system) fails with DosBoxError after the time
limit. A runner that starts DOSBox itself (on a virtual display, to press keys into a game)
calls write_config() and check_stopped() instead of run().

Programs' output goes into files on A: through the shell's redirection; the shell is FreeCOM,
which expands %ERRORLEVEL%, so `run_program` records an exit code with one ECHO.

Another test file imports this module with tests/freedos and tests/pylib (harness.py) on its
PYTHONPATH (CTest sets it for the tests of this folder: see add_freedos_test in
CMakeLists.txt).  A script of such tests ends with `freedos.main()`, which exits 77 (CTest's
"skipped") when the tests were skipped for want of the FreeDOS files, and says why.

Environment: DOS_BIN_DIR (the built DOS programs, build/dos by default), QR_REALWORLD_DIR (the
real-world folder, ../shared/realworld beside the source tree by default), QR_KEEP_SCRATCH=1
(keep every scratch folder; a failed run keeps its own anyway and names it).
"""

import contextlib
import os
import subprocess
import sys
import tempfile

import harness

SOURCE_DIR = harness.source_dir()
# The DOSBox tests' own, under the names this module's users know them by.
DosBoxError = harness.DosBoxError
dos_bin = harness.dos_bin
realworld_dir = harness.realworld_dir
tool = harness.tool

DEFAULT_TIME_LIMIT = 90
# A boot and a short AUTOEXEC take about 2 s; the rest of a session is its programs.
IMAGE_NAME = "fd.img"
# The kernel's configuration area: "CONFIG" at offset 2, the seconds it waits for F5/F8 at 12.
KERNEL_CONFIG_TAG = (2, b"CONFIG")
KERNEL_BOOT_WAIT = 12
# What DOSBox 0.74 says when BOXEXIT stops it: its normal core, and the dynamic core that
# core=auto switches to once the machine has been in protected mode (a DPMI host, JEMM386).
BOXEXIT_STOPS = ("Illegal GRP4 Call 2", "illegal option in dyn_grp4_eb")
NO_FREEDOS = "needs the FreeDOS files"
# What the image always holds: the kernel, the shell and the program that ends the session.
SYSTEM_FILES = ("KERNEL.SYS", "COMMAND.COM")
BOXEXIT = "BOXEXIT.COM"
DEFAULT_SHELL = r"SHELL=A:\COMMAND.COM A:\ /E:1024 /P=A:\AUTOEXEC.BAT"


def freedos_file(name):
    """Host path of one of the FreeDOS files, e.g. freedos_file("CTMOUSE.EXE"); raises
    unittest.SkipTest, which skips the calling test, when it is not there."""
    return harness.file_or_skip(os.path.join(realworld_dir(), "freedos", name), NO_FREEDOS,
                                "QR_REALWORLD_DIR names the folder that holds freedos/")


def main():
    """Runs the calling script's tests and exits: 0 when all passed, 77 (CTest's "skipped")
    when the others passed but some were skipped for want of the FreeDOS files (or of the
    players' files, harness.fixture's and the real games'), 1 on a failure."""
    harness.main((NO_FREEDOS, harness.NO_FIXTURES), "the FreeDOS or the players' files")


def add_case_tests(test_class, cases, describe):
    """Gives test_class a method test_NAME for each case of cases (objects with a name), which
    calls self.check_case(case); describe(case) is its docstring."""
    for case in cases:
        def test(self, case=case):
            self.check_case(case)
        test.__doc__ = describe(case)
        setattr(test_class, "test_" + case.name, test)


def case_main(test_class, cases, run=main):
    """The main of a script of such cases: `--list` prints their names, one a line (CMake reads
    them); a case's name runs its test (test_class.test_NAME works too); then run() (main(),
    or a runner's own) runs the tests and exits."""
    names = [case.name for case in cases]
    if sys.argv[1:] == ["--list"]:
        print("\n".join(names))
        sys.exit(0)
    sys.argv[1:] = ["%s.test_%s" % (test_class.__name__, a) if a in names else a
                    for a in sys.argv[1:]]
    run()


def patched_kernel(data):
    """KERNEL.SYS's bytes with the boot-time wait for F5/F8 set to 0 seconds."""
    offset, tag = KERNEL_CONFIG_TAG
    if data[offset:offset + len(tag)] != tag:
        raise ValueError("KERNEL.SYS has no configuration area at offset %d" % offset)
    data = bytearray(data)
    data[KERNEL_BOOT_WAIT] = 0
    return bytes(data)


def dos_lines(lines):
    """Lines as a DOS text file: CR LF after each, Latin-1."""
    return "".join(line + "\r\n" for line in lines).encode("latin-1")


class Boot:
    """One boot of FreeDOS in DOSBox 0.74 over an image in a scratch folder."""

    # The DOSBox harness's readers and scratch handling, over this class's read() and scratch:
    # text(name) (CR LF turned into LF), exit_code(name) (what run_program recorded), keep()
    # and cleanup() (which QR_KEEP_SCRATCH=1 turns off).
    text = harness.DosRun.text
    exit_code = harness.DosRun.exit_code
    keep = harness.DosRun.keep
    cleanup = harness.DosRun.cleanup

    def __init__(self, name="freedos", time_limit=DEFAULT_TIME_LIMIT, floppy_kb=1440):
        self.name = name
        self.time_limit = time_limit
        self.floppy_kb = floppy_kb
        self.files = {}
        for system_file in SYSTEM_FILES:
            self.put_freedos(system_file)
        self.files["KERNEL.SYS"] = patched_kernel(self.files["KERNEL.SYS"])
        self.put_file(BOXEXIT, dos_bin(BOXEXIT))
        self.config_sys = []
        self.autoexec = []
        self.scratch = tempfile.mkdtemp(prefix="qr-%s-" % name)
        self.image = os.path.join(self.scratch, IMAGE_NAME)
        self.home = os.path.join(self.scratch, "home")
        self.log = ""

    # --- building the image -----------------------------------------------------------

    def put_bytes(self, dos_name, data):
        """Puts data (bytes, or str taken as Latin-1) onto the image as dos_name."""
        if isinstance(data, str):
            data = data.encode("latin-1")
        self.files[dos_name.upper()] = bytes(data)

    def put_file(self, dos_name, source):
        """Copies host file source onto the image as dos_name."""
        with open(source, "rb") as f:
            self.put_bytes(dos_name, f.read())

    def put_freedos(self, name, dos_name=None):
        """Copies one of the FreeDOS files (CTMOUSE.EXE, JEMM386.EXE ...) onto the image;
        skips the calling test when it is not there."""
        self.put_file(dos_name or name, freedos_file(name))

    def command(self, line):
        """Appends one raw AUTOEXEC.BAT line."""
        self.autoexec.append(line)

    def run_program(self, command_line, stdout=None, exit_code=None):
        """Appends a program run; its standard output goes into the A: file stdout and its
        exit code (decimal) into the A: file exit_code when they are given."""
        self.autoexec.append(command_line + (" > " + stdout if stdout else ""))
        if exit_code:
            self.autoexec.append("ECHO %%ERRORLEVEL%% > %s" % exit_code)

    def run_watched(self, command_line, drive=""):
        """Appends a program run (standard output into QR.TXT, exit code into QR.RC) between two
        records of the vector table (IVTDUMP: IVT1.BIN, IVT2.BIN), the memory chain with upper
        memory (MCBWALK -umb: MCB1.TXT, MCB2.TXT) and MEM (MEM1.TXT, MEM2.TXT), for a check that
        the run gave everything back.  drive ("A:\\" when the batch is in another folder) is
        put in front of the tools' and the files' names."""
        for stage in ("1", "2"):
            if stage == "2":
                self.run_program(command_line, stdout=drive + "QR.TXT",
                                 exit_code=drive + "QR.RC")
            self.run_program("%sIVTDUMP %sIVT%s.BIN" % (drive, drive, stage))
            self.run_program(drive + "MCBWALK -umb", stdout="%sMCB%s.TXT" % (drive, stage))
            self.run_program(drive + "MEM", stdout="%sMEM%s.TXT" % (drive, stage))

    # --- running ----------------------------------------------------------------------

    def _config_lines(self):
        lines = list(self.config_sys)
        if not any(line.upper().startswith("SHELL") for line in lines):
            lines.append(DEFAULT_SHELL)
        return lines

    def write_image(self):
        """Builds the image self.image: CONFIG.SYS, AUTOEXEC.BAT ending in BOXEXIT, the files.
        write_config() does this itself; a runner that boots the image in another emulator
        (tests/qemu) calls it alone."""
        self.files["CONFIG.SYS"] = dos_lines(self._config_lines())
        self.files["AUTOEXEC.BAT"] = dos_lines(["@ECHO OFF", *self.autoexec, BOXEXIT])
        order = [n for n in SYSTEM_FILES] + [n for n in self.files if n not in SYSTEM_FILES]
        with open(dos_bin("FDBOOT.BIN"), "rb") as f:
            boot_sector = f.read()
        harness.write_floppy(self.image, [(n, self.files[n]) for n in order],
                             floppy_kb=self.floppy_kb, boot_sector=boot_sector,
                             label="QRFREEDOS")

    def write_config(self):
        """Builds the image (write_image) and the DOSBox configuration that boots it; returns
        the configuration's path.  run() does this itself; a runner that starts DOSBox in its
        own way (on a display, to press keys) calls it, runs `dosbox -conf PATH` in
        self.scratch with HOME=self.home, sets self.log to what DOSBox printed and then calls
        check_stopped()."""
        self.write_image()
        os.makedirs(self.home, exist_ok=True)
        path = os.path.join(self.scratch, "dosbox.conf")
        with open(path, "w") as f:
            f.write("[dosbox]\nmemsize=16\n\n[cpu]\ncycles=max\n\n[mixer]\nnosound=true\n\n"
                    "[autoexec]\n@echo off\nmount c \"%s\"\nc:\nboot %s\n"
                    % (self.scratch, IMAGE_NAME))
        return path

    def check_stopped(self):
        """Raises DosBoxError unless DOSBox's output (self.log) shows that BOXEXIT ended it."""
        if not any(stop in self.log for stop in BOXEXIT_STOPS):
            raise DosBoxError("DOSBox ended, but not through BOXEXIT; scratch kept in %s\n%s"
                              % (self.keep(), self.log))

    def run(self):
        """Builds the image, boots it headless and waits for BOXEXIT to end DOSBox; raises
        DosBoxError when that does not happen within the time limit."""
        conf = self.write_config()
        self.log, ended = harness.run_dosbox_headless(conf, self.scratch, self.home,
                                                      self.time_limit)
        if not ended:
            raise DosBoxError("FreeDOS did not reach BOXEXIT within %d s; scratch kept in %s\n%s"
                              % (self.time_limit, self.keep(), self.log))
        self.check_stopped()
        return self

    # --- reading the results ----------------------------------------------------------

    @contextlib.contextmanager
    def checked(self):
        """Around a test's checks of this boot: a failed check keeps the scratch folder (and
        names it), the folder goes in every other case.

            with boot.checked():
                self.assertIn("...", boot.text("OUT.TXT"))
        """
        try:
            yield self
        except AssertionError:
            print("Scratch kept in %s" % self.keep())
            raise
        finally:
            self.cleanup()

    def read(self, dos_name):
        """The bytes of a file on the image after the boot; AssertionError naming the scratch
        when it is not there."""
        dest = os.path.join(self.scratch, "read.tmp")
        proc = subprocess.run([tool("mcopy"), "-n", "-o", "-i", self.image,
                               "::" + dos_name.replace("\\", "/"), dest], env=harness.mtools_env(),
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if proc.returncode != 0:
            raise AssertionError("%s was not written (scratch kept in %s)\nDOSBox said:\n%s"
                                 % (dos_name, self.keep(), self.log))
        with open(dest, "rb") as f:
            data = f.read()
        os.remove(dest)
        return data
