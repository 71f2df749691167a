"""The DOS build of the INI module in DOSBox against its host build.

INIRUN runs one script of reads and writes over the same files twice: INIRUN.COM in DOSBox and
inirun_host on the host.  Everything they print must be equal, which catches text-mode and
fgets differences of the DOS run-time; the files they write must be equal too, except that DOS
puts CR LF on disk where the host writes LF.  A last part runs only in DOS, on a floppy image: on
a full disk a rewrite must give up and leave the file as it was.  (A read-only file cannot be
tried there: DOSBox 0.74 removes read-only files from disk images without complaint.)"""

import os
import shutil
import subprocess
import tempfile
import unittest

import harness

EXAMPLE = (b"; mouse\n[controls]\nMouseButton0 = Fire ; main\n  MouseButton1 = Strafe\n\n"
           b"[KeyDefinitions]\nFire = A\n")

# Reading rules in one file: quotes, comments, blanks, bytes 0x80-0xFF, NUL and Ctrl-Z, a line
# longer than the line buffer, a '[' line without ']', and no line end after the last line.
EDGE_LINES = [
    b"top=1",
    b"[s]",
    b"k = \"a;b\" ; note",
    b"q = \"He said \\\"hi\\\"\"",
    b"d = \"a\"\"b\"",
    b"e =",
    b"h = #1",
    b"c: v",
    b"a:b=c",
    b"lit = a \"b\" c",
    b"sp = \"  x  \"",
    b"  spaced   = spaced  ",
    b"my key = v",
    b";k=1",
    b"hi=\x82x\x82",
    b"caf\x82=1",
    b"nul=a\x00b",
    b"ctz=a\x1ab",
    b"long=" + b"x" * 600,
    b"n1=12abc",
    b"n2=-99999999999",
    b"n3=99999999999",
    b"n4= 12 ; c",
    b"[ t ]",
    b"x = 1",
    b"=2",
    b"[broken",
    b"z=3",
    b"[u]",
    b"last=end",
]
EDGE = b"\n".join(EDGE_LINES)
EDGE_KEYS = ["top", "k", "q", "d", "e", "h", "c", "a:b", "a", "lit", "sp", "spaced", "my key",
             "hi", "caf", "caf\x82", "nul", "ctz", "long", "n1", "n2", "n3", "n4", "x", "z",
             "last", "none"]

WRITE_LONG = (b"[s]\n;" + b"c" * 510 + b"\n   ;" + b"y" * 507 + b"[t]" + b"z" * 100 + b"\n"
              b"\x82k=1\n  \xa0j=2\n\xff\nm=\x00\n\n[t]\nn=1")

REAL_FILES = {"DUKE3D.CFG": "real-cfg/duke3d-dos-setup.cfg",
              "BLOOD.CFG": "real-cfg/blood-dos-setup.cfg",
              "SW.CFG": "real-cfg/sw-port-broken-header.cfg",
              "DUKELF.CFG": "real-cfg/duke3d-lf-blank-first-line.cfg"}
# Without the players' files the same requests go to the project's own (LF and CR LF).
OWN_FILES = {"DUKE3D.CFG": "duke3d.cfg", "BLOOD.CFG": "duke3d.cfg", "SW.CFG": "sw.cfg",
             "DUKELF.CFG": "duke3d.cfg"}
# Why the players' files were not read; None when they were.
REAL_MISSING = None

RUN = None
HOST_DIR = None
FILES = {}
STALE = {}


def read_requests():
    """Reads of every kind over the real configuration files and the edge file."""
    lines = []
    for name in list(REAL_FILES) + ["EDGE.INI", "EDGECR.INI"]:
        for i in range(12):
            lines.append("E|%s|%d|100" % (name, i))
        lines.append("E|%s|0|3" % name)
    for name in REAL_FILES:
        for key in ["MouseButton0", "MouseButton1", "MouseButton2", "MouseButtonClicked0",
                    "MouseButtonClicked1", "MouseButtonClicked2", "ControllerType"]:
            lines.append("S|%s|Controls|%s|None|100" % (name, key))
            lines.append("S|%s|controls|%s|None|6" % (name, key))
        for key in ["MouseAnalogScale0", "MouseAnalogScale1", "ControllerType"]:
            lines.append("L|%s|Controls|%s|-1" % (name, key))
        for i in range(60):
            lines.append("K|%s|KeyDefinitions|%d|100" % (name, i))
        lines.append("S|%s|Setup|SetupVersion|none|100" % name)
    for name in ["EDGE.INI", "EDGECR.INI"]:
        for key in EDGE_KEYS:
            for section in ["s", "<null>", "S", "u"]:
                for size in [1, 4, 100, 1000]:
                    lines.append("S|%s|%s|%s|D|%d" % (name, section, key, size))
            lines.append("L|%s|s|%s|77" % (name, key))
        for section in ["s", " t ", "t", "u", "<null>"]:
            for i in range(30):
                lines.append("K|%s|%s|%d|100" % (name, section, i))
    lines.append("S|NOFILE.INI|s|k|default|100")
    lines.append("S|EDGE.INI|s|<null>|D|100")
    return lines


def write_requests():
    """Writes of every kind, each followed by reads of what it changed."""
    lines = []
    steps = [
        ("W1.INI", "controls", "MouseButton0", "Fire"),  # already stored
        ("W1.INI", "controls", "MouseButton1", "Jump"),
        ("W1.INI", "controls", "MouseButton2", "a;b"),
        ("W1.INI", "KeyDefinitions", "Jump", "B"),
        ("W1.INI", "misc", "Scale", "12\""),
        ("W1.INI", "<null>", "Top", "x "),
        ("W1.INI", "controls", "MouseButton0", "<null>"),
        ("W1.INI", "KeyDefinitions", "<null>", "<null>"),
        ("W2.CFG", "Controls", "MouseButton0", "Jump"),
        ("W2.CFG", "Controls", "MouseButtonClicked9", "Open"),
        ("W2.CFG", "KeyDefinitions", "Move_Forward", "<null>"),
        ("W2.CFG", "Screen Setup", "<null>", "<null>"),
        ("W2.CFG", "Quillrun", "Vector", "0x60"),
        ("W3.CFG", "Controls", "MouseButton1", "\"Strafe\""),
        ("W3.CFG", "Sound Setup", "<null>", "<null>"),
        ("W3.CFG", "<null>", "<null>", "<null>"),
        ("WL.INI", "s", "k", "3"),
        ("WL.INI", "t", "n", "2"),
        ("WL.INI", "s", "new", "v"),
        ("NEW.INI", "s", "k", "v"),
        ("NEW.INI", "<null>", "top", "1"),
        ("NONE.INI", "s", "k", "<null>"),
        ("TILDE.IN~", "s", "k", "2"),
    ]
    for name, section, key, value in steps:
        lines.append("P|%s|%s|%s|%s" % (name, section, key, value))
        if key != "<null>":
            lines.append("S|%s|%s|%s|<absent>|600" % (name, section, key))
    for value in ["0", "-65536", "-2147483648", "2147483647"]:
        lines.append("I|W1.INI|numbers|n%s|%s" % (value.lstrip("-"), value))
        lines.append("L|W1.INI|numbers|n%s|5" % value.lstrip("-"))
    return lines


WRITTEN = ["W1.INI", "W2.CFG", "W3.CFG", "WL.INI", "NEW.INI", "TILDE.IN~"]

# 16 clusters, on a floppy with 2 free (DOSBox 0.74 takes a floppy with no free cluster at all
# for one with room).
FULL = b"[s]\nk=1\n" + (b";" + b"f" * 99 + b"\n") * 80


def fault_requests():
    return ["P|B:\\FULL.INI|s|k|2", "D|B:\\FULL.INI", "D|B:\\FULL.IN~", "D|B:\\FULL.IN$",
            "P|B:\\FULL.INI|s|k|1"]


def read_players_files():
    """FILES gets the players' files, or the project's own in their place."""
    global REAL_MISSING
    try:
        paths = {name: harness.fixture(fixture) for name, fixture in REAL_FILES.items()}
    except unittest.SkipTest as missing:
        REAL_MISSING = str(missing)
        paths = {name: harness.own_fixture(own) for name, own in OWN_FILES.items()}
    for dos_name, path in paths.items():
        with open(path, "rb") as f:
            FILES[dos_name] = f.read()
    FILES["DUKELF.CFG"] = FILES["DUKELF.CFG"].replace(b"\r\n", b"\n")


def setUpModule():
    global RUN, HOST_DIR
    read_players_files()
    FILES["EDGE.INI"] = EDGE
    FILES["EDGECR.INI"] = EDGE.replace(b"\n", b"\r\n")
    FILES["W1.INI"] = EXAMPLE
    FILES["W2.CFG"] = FILES["DUKELF.CFG"]
    FILES["W3.CFG"] = FILES["DUKE3D.CFG"]
    FILES["WL.INI"] = WRITE_LONG
    FILES["TILDE.IN~"] = b"[s]\nk=1\n"
    script = "\n".join(read_requests() + write_requests()) + "\n"
    # A backup left over from an interrupted rewrite: DOS renames onto no existing file.
    STALE["W2.CF$"] = b"stale backup"

    HOST_DIR = tempfile.mkdtemp(prefix="qr-ini-host-")
    for name, data in FILES.items():
        with open(os.path.join(HOST_DIR, name), "wb") as f:
            f.write(data)
    with open(os.path.join(HOST_DIR, "SCRIPT.TXT"), "w", encoding="latin-1") as f:
        f.write(script)
    host = os.environ.get("INIRUN_HOST")
    if not host:
        raise harness.DosBoxError("INIRUN_HOST is not set: run the test through CTest")
    with open(os.path.join(HOST_DIR, "OUT.TXT"), "wb") as out:
        subprocess.run([host, "SCRIPT.TXT"], cwd=HOST_DIR, stdout=out, check=True, timeout=60)

    run = harness.DosRun("ini")
    run.put_file("INIRUN.COM", harness.dos_bin("INIRUN.COM"))
    for name, data in list(FILES.items()) + list(STALE.items()):
        run.put_bytes(name, data)
    run.put_bytes("SCRIPT.TXT", script)
    run.put_bytes("FAULTS.TXT", "\n".join(fault_requests()) + "\n")
    run.put_floppy("B", [("FULL.INI", FULL, harness.ATTR_ARCHIVE)], free_bytes=1024)
    run.run_program("INIRUN SCRIPT.TXT", stdout="OUT.TXT")
    run.run_program("INIRUN FAULTS.TXT", stdout="FAULTS.OUT")
    RUN = run.run()


def tearDownModule():
    if RUN is not None:
        RUN.cleanup()
    if HOST_DIR is not None:
        shutil.rmtree(HOST_DIR, ignore_errors=True)


def host_read(name):
    with open(os.path.join(HOST_DIR, name), "rb") as f:
        return f.read()


def escaped(data):
    """INIRUN's form of a piece of bytes."""
    return "<" + "".join("\\x%02x" % b if b < 0x20 or b >= 0x7F or b in b"<>\\" else chr(b)
                         for b in data) + ">"


class SameResults(unittest.TestCase):
    def test_every_request_prints_the_same_in_dos(self):
        host = host_read("OUT.TXT").decode("latin-1").splitlines()
        dos = RUN.text("OUT.TXT").splitlines()
        script = (read_requests() + write_requests())
        self.assertEqual(len(host), len(script))
        for request, want, got in zip(script, host, dos):
            self.assertEqual(got, want, "request " + request)
        self.assertEqual(len(dos), len(host))

    def test_the_reads_saw_the_files(self):
        # A sanity check on the oracle itself: the rules give these for the edge file.
        host = host_read("OUT.TXT").decode("latin-1").splitlines()
        script = read_requests()
        results = dict(zip(script, host))
        self.assertEqual(results["S|EDGE.INI|s|q|D|100"], "gets 12 <He said \"hi\">")
        self.assertEqual(results["S|EDGECR.INI|s|hi|D|100"], "gets 1 <x>")
        self.assertEqual(results["S|EDGECR.INI|s|long|D|1000"], "gets 506 <%s>" % ("x" * 506))
        self.assertEqual(results["S|EDGE.INI|s|ctz|D|100"], "gets 3 <a\\x1ab>")
        self.assertEqual(results["L|EDGECR.INI|s|n2|77"], "getl -2147483648")
        self.assertEqual(results["S|EDGE.INI|u|last|D|100"], "gets 3 <end>")
        self.assertEqual(results["S|DUKE3D.CFG|Controls|MouseButton1|None|100"],
                         "gets 6 <Strafe>")


    def test_the_players_files_were_among_the_files(self):
        if REAL_MISSING:
            self.skipTest(REAL_MISSING)
        self.assertNotEqual(FILES["BLOOD.CFG"], FILES["DUKE3D.CFG"])


class SameFiles(unittest.TestCase):
    def test_dos_writes_the_host_file_with_cr_lf(self):
        for name in WRITTEN:
            host, dos = host_read(name), RUN.read(name)
            self.assertNotEqual(host, FILES.get(name), name + " was rewritten")
            self.assertEqual(dos.count(b"\n"), dos.count(b"\r\n"), name + ": a bare LF")
            if b"\r\n" not in FILES.get(name, b""):
                self.assertEqual(dos, host.replace(b"\n", b"\r\n"), name)
            else:
                self.assertEqual(dos.replace(b"\r\n", b"\n"), host.replace(b"\r\n", b"\n"), name)

    def test_nothing_is_left_beside_the_files(self):
        expect = {n.upper() for n in FILES} | {"INIRUN.COM", "SCRIPT.TXT", "FAULTS.TXT",
                                               "OUT.TXT", "FAULTS.OUT", "NEW.INI",
                                               *RUN.harness_files()}
        self.assertEqual({n.upper() for n in os.listdir(RUN.drive_c)}, expect)


class FailingDisk(unittest.TestCase):
    def test_a_full_disk_leaves_the_file_alone(self):
        out = RUN.text("FAULTS.OUT").splitlines()
        self.assertEqual(out, ["puts 0", "dump " + escaped(FULL), "dump <missing>",
                               "dump <missing>", "puts 1"])


if __name__ == "__main__":
    harness.main()
