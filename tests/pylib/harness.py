"""Runs DOS programs in DOSBox, headless, and hands their files back to the test.

A test builds one `DosRun`: it puts files into a scratch folder that DOSBox mounts as C:,
lists the DOS commands to run (with their output redirected into files), runs DOSBox once
and then reads what the programs wrote.  Several scenarios can share one run.

    run = harness.DosRun("runtime")
    run.put_file("RTTEST.COM", harness.dos_bin("RTTEST.COM"))
    run.run_program("RTTEST printf", stdout="PRINTF.TXT", exit_code="PRINTF.RC")
    run.run()
    text = run.text("PRINTF.TXT")
    code = run.exit_code("PRINTF.RC")

DOSBox's own exit status says nothing about the programs, and its shell does not expand
%ERRORLEVEL%; `run_program` records a program's exit code exactly with a ladder of
IF ERRORLEVEL lines that writes the number into a file.

Two DOS implementations run the same tests: DOSBox 0.74 (Debian's `dosbox`) and DOSBox-X
(js-dos's WebAssembly build in the npm package `emulators`, headless under Node through
node/dosboxx.js); QR_DOS chooses ("dosbox", the default, or "dosboxx").  Under DOSBox-X the
output of a program goes into its file through TOFILE.COM, resident for the session, instead
of the shell's redirection, and a session that crashes the emulator is run again, a bounded
number of times.

Environment (set by CTest through add_python_test): DOS_BIN_DIR (the built DOS programs),
QR_SOURCE_DIR (the source tree), QR_FIXTURES_DIR (the players' files, which a clone may not
have: a test that needs one is skipped without it).  QR_KEEP_SCRATCH=1 keeps every scratch
folder; a failed run keeps its folder anyway and names it.

A test script ends with `harness.main()`: unittest's run, whose exit status tells CTest
whether the script passed, failed, or left out tests for want of the players' files.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import uuid

DEFAULT_TIME_LIMIT = 60
# The batch file on C: that holds the run's commands.
BATCH_NAME = "QRRUN.BAT"

DOSBOX, DOSBOX_X = "dosbox", "dosboxx"
# DOSBox-X's known crash, a WebAssembly trap when a program ends with a file open (a
# redirected one above all), comes in about 1 of 4 sessions of programs that do that.  TOFILE
# avoids it for redirections, and a session that crashes all the same runs again: eight
# attempts give up on such a session about once in 65000 runs, on a suite of two dozen
# sessions, few of them with such a program, far less than once in a thousand.
DOSBOX_X_ATTEMPTS = 8
# node/dosboxx.js's exit status when the emulator crashed.
DOSBOX_X_CRASHED = 3
# DOSBox-X under Node runs DOS programs up to three times slower than DOSBox 0.74 (the 1 MB
# configuration files take 30 s on an idle machine, twice that on a busy one): its time limit
# is the run's times this.
DOSBOX_X_TIME_FACTOR = 4
# The C: file that replaces the shell's redirection under DOSBox-X.
TOFILE = "TOFILE.COM"


def emulator():
    """The DOS the runs use: DOSBOX (0.74) or DOSBOX_X, from QR_DOS."""
    name = os.environ.get("QR_DOS", DOSBOX)
    if name not in (DOSBOX, DOSBOX_X):
        raise DosBoxError("QR_DOS must be %s or %s, not %r" % (DOSBOX, DOSBOX_X, name))
    return name


class DosBoxError(Exception):
    """DOSBox did not finish in time, could not be started, or kept crashing."""


def _env_dir(name, fallback):
    value = os.environ.get(name)
    if value:
        return value
    if fallback is None:
        raise DosBoxError(name + " is not set: run the test through CTest")
    return fallback


def source_dir():
    """The source tree (QR_SOURCE_DIR, else two levels above this file)."""
    here = os.path.dirname(os.path.abspath(__file__))
    return _env_dir("QR_SOURCE_DIR", os.path.normpath(os.path.join(here, "..", "..")))


def tool(name):
    """The host path of a program of the host (dosbox, mtools, dosfstools, Xvfb...); DosBoxError
    when it is not installed."""
    path = shutil.which(name) or shutil.which(name, path="/usr/sbin:/sbin")
    if path is None:
        raise DosBoxError("%s is not installed (scripts/setup.sh installs it)" % name)
    return path


def run_dosbox_headless(conf, cwd, home, time_limit):
    """Runs DOSBox 0.74 over configuration conf in folder cwd with HOME=home, without a display
    or sound: (what it printed, True), or (what it had printed, False) when it did not end
    within time_limit seconds, killed then."""
    dosbox = tool("dosbox")
    env = dict(os.environ)
    env.update({"HOME": home, "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"})
    try:
        proc = subprocess.run([dosbox, "-conf", conf, "-noconsole"], env=env, cwd=cwd,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              timeout=time_limit)
    except subprocess.TimeoutExpired as e:
        return (e.output or b"").decode("latin-1"), False
    return proc.stdout.decode("latin-1"), True


def realworld_dir():
    """The folder of the real games and FreeDOS (QR_REALWORLD_DIR, else ../shared/realworld
    beside the source tree)."""
    return os.environ.get("QR_REALWORLD_DIR") or os.path.normpath(
        os.path.join(source_dir(), "..", "shared", "realworld"))


def dos_bin(name):
    """Host path of a built DOS program, e.g. dos_bin("RTTEST.COM")."""
    path = os.path.join(_env_dir("DOS_BIN_DIR", os.path.join(source_dir(), "build", "dos")),
                        name)
    if not os.path.isfile(path):
        raise DosBoxError("DOS program not built: " + path)
    return path


# The exit status of a script that passed but skipped tests for want of the players' files
# (the CTest tests' SKIP_RETURN_CODE).
SKIPPED_STATUS = 77
NO_FIXTURES = "needs the players' files"


def file_or_skip(path, reason, where):
    """path when it is a file; otherwise raises unittest.SkipTest, which skips the calling
    test, class or module, with "reason: path is not there (where)": reason is what
    main() counts the skip by, where says which variable names the folder."""
    if not os.path.isfile(path):
        raise unittest.SkipTest("%s: %s is not there (%s)" % (reason, path, where))
    return path


def fixture(name):
    """Host path of a players' file, e.g. fixture("real-cfg/blood-dos-setup.cfg") (read-only:
    copy it into the run); raises unittest.SkipTest, which skips the calling test, class or
    module, when the file is not there."""
    base = _env_dir("QR_FIXTURES_DIR",
                    os.path.join(source_dir(), "..", "shared", "fixtures"))
    return file_or_skip(os.path.join(base, name), NO_FIXTURES, "QR_FIXTURES_DIR points elsewhere")


def own_fixture(name):
    """Host path of one of the project's own test files (tests/fixtures), e.g. "duke3d.cfg"."""
    return os.path.join(source_dir(), "tests", "fixtures", name)


def main(reason=NO_FIXTURES, files="the players' files"):
    """Runs the calling script's tests and exits: 0 when all passed, SKIPPED_STATUS when the
    others passed but some were skipped for want of files (their skip reason begins with
    reason), 1 on a failure."""
    program = unittest.main(verbosity=2, exit=False)
    result = program.result
    if not result.wasSuccessful():
        sys.exit(1)
    missing = [why for _, why in result.skipped if why.startswith(reason)]
    if missing:
        print("Skipped for want of %s: %d (%s)" % (files, len(missing), missing[0]))
        sys.exit(SKIPPED_STATUS)
    sys.exit(0)


class TranscriptChecks:
    """Mixin for a unittest.TestCase whose checks read what a DosRun left (the one dos_run()
    returns): a failed check keeps that run's scratch folder and names it, and a text that
    assertIn or assertNotIn looked in is shown as its lines, not as one repr."""

    def dos_run(self):
        """The run whose outputs the checks read, or None."""
        return None

    def _formatMessage(self, msg, standardMsg):
        text = super()._formatMessage(msg, standardMsg)
        run = self.dos_run()
        if run is None:
            return text
        return "%s\n(the DOS files and outputs are kept in %s)" % (text, run.keep())

    def _text_check(self, failed, member, container, msg, what):
        """Fails, showing container as lines, when failed; msg is left out when it is that
        same text, which would show it twice."""
        if failed:
            shown = container if container.endswith("\n") else container + "\n"
            self.fail(self._formatMessage(None if msg == container else msg,
                                          "%r %s this text:\n%s" % (member, what, shown)))

    def assertIn(self, member, container, msg=None):
        if isinstance(container, str) and isinstance(member, str):
            self._text_check(member not in container, member, container, msg, "is not in")
        super().assertIn(member, container, msg)

    def assertNotIn(self, member, container, msg=None):
        if isinstance(container, str) and isinstance(member, str):
            self._text_check(member in container, member, container, msg, "is in")
        super().assertNotIn(member, container, msg)


def errorlevel_ladder(dos_file):
    """DOS lines that write the last program's exit code, in decimal, into dos_file.

    IF ERRORLEVEL n is true for every code n or above, so exactly one of the lines
    `IF ERRORLEVEL n IF NOT ERRORLEVEL n+1` fires.  The shell opens a line's redirection even
    when its condition is false, hence the append (>>): the other lines add nothing."""
    lines = ["IF EXIST %s DEL %s" % (dos_file, dos_file)]
    for n in range(255):
        lines.append("IF ERRORLEVEL %d IF NOT ERRORLEVEL %d ECHO %d>>%s" % (n, n + 1, n, dos_file))
    lines.append("IF ERRORLEVEL 255 ECHO 255>>%s" % dos_file)
    return lines


# --- FAT12 floppy images ----------------------------------------------------------------------
#
# A folder that DOSBox mounts from the host has no hidden or system files and never fills up.
# A floppy image has both: DOSBox's own FAT driver keeps the attributes and runs out of space.
# Every image of the tests (the DOSBox sessions' floppies, the FreeDOS and QEMU boot disks) is
# made here, with mkfs.fat and mtools, which scripts/setup.sh installs.

FLOPPY_SIZES = (1440, 2880)    # KB: what DOSBox 0.74 boots; 512-byte sectors
ATTR_READONLY, ATTR_HIDDEN, ATTR_SYSTEM, ATTR_DIRECTORY, ATTR_ARCHIVE = 1, 2, 4, 0x10, 0x20
_ATTR_FLAGS = ((ATTR_READONLY, "r"), (ATTR_HIDDEN, "h"), (ATTR_SYSTEM, "s"), (ATTR_ARCHIVE, "a"))


def mtools_env():
    """The environment for mtools over an image file."""
    env = dict(os.environ)
    # The image's geometry is the one mkfs.fat chose, not a drive's that mtools knows.
    env["MTOOLS_SKIP_CHECK"] = "1"
    env["MTOOLSRC"] = os.devnull
    return env


def mtool(*args):
    """Runs one mtools command (mcopy, mmd, minfo, ...) over an image; what it printed, or
    DosBoxError when it failed."""
    proc = subprocess.run([tool(args[0]), *args[1:]], env=mtools_env(),
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if proc.returncode != 0:
        raise DosBoxError("%s failed: %s" % (" ".join(args), proc.stdout.decode("latin-1")))
    return proc.stdout


def _free_clusters(path):
    """The free clusters of the image at path, and the bytes of one."""
    info = mtool("minfo", "-i", path, "::").decode("latin-1")
    sector = int(re.search(r"sector size: (\d+)", info).group(1))
    per_cluster = int(re.search(r"cluster size: (\d+)", info).group(1))
    used = mtool("mdir", "-i", path, "-a", "::").decode("latin-1")
    free = int(re.search(r"([\d ]+) bytes free", used).group(1).replace(" ", ""))
    return free // (sector * per_cluster), sector * per_cluster


def write_floppy(path, entries, free_bytes=None, floppy_kb=1440, boot_sector=None, label="QRTEST"):
    """Writes a FAT12 floppy image of floppy_kb KB (FLOPPY_SIZES) to path.  entries, copied in
    that order: (DOS path, data, attrib) or (DOS path, data), with data bytes for a file or None
    for an empty folder, attrib the file's DOS attributes (archive when left out); "BIN\\X.COM"
    makes the folder BIN.  boot_sector (512 bytes): its code over the BPB that mkfs.fat wrote.
    With free_bytes, a file FILL.BIN takes all space but the clusters that free_bytes needs.

    free_bytes must leave at least one cluster: DOSBox 0.74 does not check that a file's first
    cluster can be allocated, and a write to an empty file on a disk without a free cluster
    "succeeds" into cluster 0, over the root directory.  With one free cluster, a write that
    needs more comes back short, as DOS reports a full disk."""
    if floppy_kb not in FLOPPY_SIZES:
        raise ValueError("a floppy of %r KB: DOSBox boots %s" % (floppy_kb, FLOPPY_SIZES))
    if free_bytes is not None and free_bytes < 1:
        raise ValueError("free_bytes must be at least 1 (DOSBox cannot fill a disk to 0)")
    if boot_sector is not None and (len(boot_sector) != 512 or boot_sector[510:] != b"\x55\xAA"):
        raise ValueError("the boot sector must be 512 bytes ending in 55 AA")
    if os.path.exists(path):
        os.remove(path)
    subprocess.run([tool("mkfs.fat"), "-C", "-F", "12", "-n", label, "-i", "51525354", path,
                    str(floppy_kb)], check=True, stdout=subprocess.DEVNULL)
    if boot_sector is not None:
        with open(path, "r+b") as f:
            bpb = f.read(62)
            f.seek(0)
            f.write(boot_sector[:3] + bpb[3:62] + boot_sector[62:])
    entries = [tuple(e) + (ATTR_ARCHIVE,) * (3 - len(e)) for e in entries]
    made = set()
    staging = tempfile.mkdtemp(prefix="qr-img-")
    try:
        def put(n, dos_name, data, attrib):
            parts = dos_name.upper().replace("/", "\\").split("\\")
            for part in parts:
                base, _, ext = part.partition(".")
                if not base or len(base) > 8 or len(ext) > 3:
                    raise ValueError("not an 8.3 name: " + dos_name)
            for depth in range(1, len(parts) + (data is None)):
                folder = "\\".join(parts[:depth])
                if folder not in made:
                    mtool("mmd", "-i", path, "::" + folder.replace("\\", "/"))
                    made.add(folder)
            target = "::" + "/".join(parts)
            if data is not None:
                source = os.path.join(staging, str(n))
                with open(source, "wb") as f:
                    f.write(data)
                mtool("mcopy", "-o", "-i", path, source, target)
            if attrib != (ATTR_ARCHIVE if data is not None else 0):  # not what mtools gives
                flags = [("+" if attrib & bit else "-") + c for bit, c in _ATTR_FLAGS
                         if data is not None or c != "a"]
                mtool("mattrib", "-i", path, *flags, target)

        for n, (dos_name, data, attrib) in enumerate(entries):
            put(n, dos_name, data, attrib)
        if free_bytes is not None:
            free, cluster = _free_clusters(path)
            fill = free - max(0, -(-free_bytes // cluster))
            put(len(entries), "FILL.BIN", bytes(fill * cluster), ATTR_ARCHIVE)
    finally:
        shutil.rmtree(staging, ignore_errors=True)


def dosbox_x_runner():
    """The Node script that runs one DOSBox-X session (node/dosboxx.js); raises DosBoxError
    when Node or the npm package is missing."""
    node_dir = os.path.join(source_dir(), "tests", "dosbox", "node")
    if shutil.which("node") is None:
        raise DosBoxError("node is not installed (scripts/setup.sh installs it)")
    if not os.path.isdir(os.path.join(node_dir, "node_modules", "emulators")):
        raise DosBoxError("the npm package emulators is not installed in %s "
                          "(scripts/setup.sh installs it)" % node_dir)
    return os.path.join(node_dir, "dosboxx.js")


def _report_retry(name, attempt, message):
    """Says on stderr, and in the file QR_RETRY_LOG names when it is set, that DOSBox-X
    crashed in attempt `attempt` of run `name`."""
    first = next((l for l in message.splitlines() if "crashed" in l), message.strip()[:200])
    first = first.replace("DOSBox-X crashed: ", "")
    line = "%s: DOSBox-X crashed in attempt %d of %d: %s" % (name, attempt, DOSBOX_X_ATTEMPTS,
                                                               first)
    sys.stderr.write(line + "\n")
    log = os.environ.get("QR_RETRY_LOG")
    if log:
        with open(log, "a") as f:
            f.write(line + "\n")


class DosRun:
    """One DOSBox session over a scratch folder mounted as C:."""

    def __init__(self, name="dosbox", time_limit=DEFAULT_TIME_LIMIT, dos=None):
        """dos: DOSBOX or DOSBOX_X for this run alone (default: emulator())."""
        self.name = name
        self.time_limit = time_limit
        self.scratch = tempfile.mkdtemp(prefix="qr-%s-" % name)
        self.drive_c = os.path.join(self.scratch, "c")
        self.home = os.path.join(self.scratch, "home")
        os.mkdir(self.drive_c)
        os.mkdir(self.home)
        self.commands = []
        self.floppies = []
        self.config = {"cpu": {"cycles": "max"}, "mixer": {"nosound": "true"}}
        self.log = ""
        self.emulator = dos or emulator()
        # More arguments for node/dosboxx.js (a PLAN of mouse and keys).
        self.node_args = []
        # Sessions that DOSBox-X crashed before this one ran through.
        self.retries = 0
        if self.emulator == DOSBOX_X:
            self.put_file(TOFILE, dos_bin(TOFILE))

    # --- building the run -------------------------------------------------------------

    def host_path(self, dos_name):
        """Host path of a C: file, e.g. host_path("BIN\\GAME.EXE")."""
        return os.path.join(self.drive_c, *dos_name.replace("\\", "/").split("/"))

    def put_file(self, dos_name, source):
        """Copies host file source into C: as dos_name (folders are created)."""
        dest = self.host_path(dos_name)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        shutil.copyfile(source, dest)
        return dest

    def put_bytes(self, dos_name, data):
        """Writes data (bytes, or str taken as Latin-1) into C: as dos_name."""
        if isinstance(data, str):
            data = data.encode("latin-1")
        dest = self.host_path(dos_name)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        with open(dest, "wb") as f:
            f.write(data)
        return dest

    def make_dir(self, dos_name):
        os.makedirs(self.host_path(dos_name), exist_ok=True)

    def put_floppy(self, drive, entries, free_bytes=None):
        """Makes a 1.44 MB floppy image (see write_floppy) and mounts it as drive (A or B)
        before the commands run."""
        image = "drive_%s.img" % drive.lower()
        write_floppy(os.path.join(self.scratch, image), entries, free_bytes)
        self.floppies.append((drive.lower(), image))

    def set_config(self, section, key, value):
        """Sets one DOSBox configuration entry, e.g. ("dos", "xms", "false")."""
        self.config.setdefault(section, {})[key] = str(value)

    def command(self, line):
        """Appends one raw DOS command line (a shell built-in, a SET, a mount ...)."""
        self.commands.append(line)

    def run_program(self, command_line, stdout=None, exit_code=None):
        """Appends a program run; its standard output goes into the C: file stdout and its
        exit code (decimal) into the C: file exit_code when they are given."""
        capture = stdout and self.emulator == DOSBOX_X
        if capture:
            self.commands.append("C:\\%s %s" % (TOFILE, stdout))
        self.commands.append(command_line + (" > " + stdout if stdout and not capture else ""))
        if exit_code:
            self.commands.extend(errorlevel_ladder(exit_code))
        if capture:
            self.commands.append("C:\\%s -" % TOFILE)

    # --- running ----------------------------------------------------------------------

    def harness_files(self):
        """The names of the files that the harness itself puts into C:'s root."""
        return {BATCH_NAME} | ({TOFILE} if self.emulator == DOSBOX_X else set())

    def _empty_folders(self):
        """The C: folders without a file below them, as DOS paths, parents first."""
        folders = []
        for parent, dirs, files in os.walk(self.drive_c):
            if not dirs and not files:
                folders.append("C:\\" + os.path.relpath(parent, self.drive_c).replace("/", "\\"))
        return sorted(folders)

    def _write_config(self, root, ending, first=()):
        """Writes dosbox.conf and the batch file; root is the scratch folder as the emulator
        sees it, ending the autoexec's last line, first the batch file's first commands."""
        path = os.path.join(self.scratch, "dosbox.conf")
        with open(path, "w") as f:
            for section, entries in self.config.items():
                f.write("[%s]\n" % section)
                for key, value in entries.items():
                    f.write("%s=%s\n" % (key, value))
                f.write("\n")
            # The autoexec section holds only a few KB: the commands go into a batch file.
            f.write("[autoexec]\n@echo off\n")
            f.write('mount c "%s"\n' % os.path.join(root, "c"))
            for drive, image in self.floppies:
                f.write('imgmount %s "%s" -t floppy\n' % (drive, os.path.join(root, image)))
            f.write("c:\n")
            f.write("call %s\n" % BATCH_NAME)
            f.write(ending + "\n")
        with open(self.host_path(BATCH_NAME), "wb") as f:
            f.write("".join(line + "\r\n" for line in ["@echo off", *first] + self.commands)
                    .encode("latin-1"))
        return path

    def write_config(self):
        """Writes the DOSBox 0.74 configuration and batch file for a runner of its own (one
        that must give DOSBox a display, say); returns the configuration's path."""
        return self._write_config(self.scratch, "exit")

    def run(self):
        """Runs DOSBox over the listed commands; raises DosBoxError when it does not end
        within the time limit."""
        if self.emulator == DOSBOX_X:
            return self._run_dosbox_x()
        conf = self.write_config()
        self.log, ended = run_dosbox_headless(conf, self.scratch, self.home, self.time_limit)
        if not ended:
            raise DosBoxError("DOSBox did not finish within %d s; scratch kept in %s\n%s"
                              % (self.time_limit, self.scratch, self.log))
        return self

    def _run_dosbox_x(self):
        """run() for DOSBox-X: node/dosboxx.js runs the session and leaves what C: holds in
        the scratch folder's "result"; a crashed session leaves nothing and runs again."""
        runner = dosbox_x_runner()
        marker = "QR-END-" + uuid.uuid4().hex
        # Its file system holds files only: the empty folders are made first.  TOFILE goes in
        # before everything else, below every INT 21h hook that a test installs.
        self._write_config("", "echo " + marker,
                           ["MD %s > NUL" % folder for folder in self._empty_folders()]
                           + ["C:\\%s -install" % TOFILE])
        result = os.path.join(self.scratch, "result")
        for attempt in range(1, DOSBOX_X_ATTEMPTS + 1):
            shutil.rmtree(result, ignore_errors=True)
            try:
                proc = subprocess.run(["node", runner, self.scratch, marker] + self.node_args,
                                      cwd=self.scratch,
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      timeout=self.time_limit * DOSBOX_X_TIME_FACTOR)
            except subprocess.TimeoutExpired as e:
                self.log = (e.stderr or b"").decode("latin-1")
                raise DosBoxError("DOSBox-X did not finish within %d s; scratch kept in %s\n%s"
                                  % (self.time_limit * DOSBOX_X_TIME_FACTOR, self.keep(),
                                     self.log))
            self.log = (proc.stdout + proc.stderr).decode("latin-1")
            if proc.returncode == 0:
                shutil.rmtree(self.drive_c)
                os.rename(result, self.drive_c)
                return self
            if proc.returncode != DOSBOX_X_CRASHED:
                raise DosBoxError("DOSBox-X could not run (status %d); scratch kept in %s\n%s"
                                  % (proc.returncode, self.keep(), self.log))
            self.retries += 1
            _report_retry(self.name, attempt, proc.stderr.decode("latin-1"))
        raise DosBoxError("DOSBox-X crashed in all %d attempts; scratch kept in %s\n%s"
                          % (DOSBOX_X_ATTEMPTS, self.keep(), self.log))

    # --- reading the results ----------------------------------------------------------

    def find(self, dos_name):
        """Host path of a C: file whatever the case DOS gave its name; None when absent."""
        path = self.drive_c
        for part in dos_name.replace("\\", "/").split("/"):
            try:
                entries = os.listdir(path)
            except OSError:
                return None
            match = [e for e in entries if e.upper() == part.upper()]
            if not match:
                return None
            path = os.path.join(path, match[0])
        return path

    def read(self, dos_name):
        """The bytes of a C: file; raises AssertionError naming the scratch when absent."""
        path = self.find(dos_name)
        if path is None:
            raise AssertionError("%s was not written (scratch kept in %s)\nDOSBox said:\n%s"
                                 % (dos_name, self.keep(), self.log))
        with open(path, "rb") as f:
            return f.read()

    def text(self, dos_name):
        """A C: text file as str (Latin-1), CR LF turned into LF."""
        return self.read(dos_name).decode("latin-1").replace("\r\n", "\n")

    def exit_code(self, dos_name):
        """The exit code that run_program recorded in dos_name."""
        return int(self.read(dos_name).decode("latin-1").strip())

    def keep(self):
        """Keeps the scratch folder for a look after the test; returns its path."""
        self._kept = True
        return self.scratch

    def cleanup(self):
        """Removes the scratch folder unless it was kept or QR_KEEP_SCRATCH is set."""
        if getattr(self, "_kept", False) or os.environ.get("QR_KEEP_SCRATCH") == "1":
            return
        shutil.rmtree(self.scratch, ignore_errors=True)
