"""The DOS run-time library in DOSBox: RTTEST runs every scenario in one DOSBox session and the
cases below compare what it printed and wrote with what the library promises."""

import os
import re
import unittest

import harness

RUN = None

# EDGE.IN: CR LF, a bare LF, a lone CR, NUL and Ctrl-Z, an empty line, a CR LF split across
# the 512-byte read buffer (CR at offset 511) and a CR as the file's last byte.
EDGE = (b"a\r\n" + b"b" * 508 + b"\r\n" + b"lone\rcr\r\nlf only\nnul\x00byte\r\n"
        + b"ctrlz\x1a after\r\n\r\nend\r")
assert EDGE.index(b"\r\n", 3) == 511

DIGITS = "".join(str(i % 10) for i in range(600))
TEXT_IN_MEMORY = "one\ntwo\nlone\rcr\nn\x00z\x1a\n" + DIGITS + "\nlast 42"

FLOPPY = [("HIDDEN.CFG", b"h", harness.ATTR_HIDDEN),
          ("SYSTEM.CFG", b"s", harness.ATTR_SYSTEM),
          ("HIDSYS.CFG", b"x", harness.ATTR_HIDDEN | harness.ATTR_SYSTEM),
          ("RDONLY.CFG", b"r", harness.ATTR_READONLY),
          ("NORMAL.CFG", b"n" * 700, harness.ATTR_ARCHIVE),
          ("DIR.CFG", None, 0)]


def setUpModule():
    global RUN
    run = harness.DosRun("runtime")
    run.put_file("RTTEST.COM", harness.dos_bin("RTTEST.COM"))
    run.put_file("BIN\\CHILD.COM", harness.dos_bin("RTTEST.COM"))
    run.put_bytes("EDGE.IN", EDGE)
    run.put_floppy("A", FLOPPY)
    run.put_floppy("B", [], free_bytes=2048)
    # A variable whose name starts with the one looked up comes first.
    run.command("SET QRTESTLONG=decoy")
    run.command("SET QRTEST=hello")
    run.command("SET PATH=C:\\NOWHERE;;C:\\BIN")
    run.run_program("RTTEST dirty")
    run.run_program("RTTEST startup one  two\tthree", stdout="STARTUP.TXT",
                    exit_code="STARTUP.RC")
    for name in ("spawn", "text", "files", "printf", "scan", "strings", "vector", "heap",
                 "keys"):
        run.run_program("RTTEST " + name, stdout=name.upper() + ".TXT")
    run.run_program("RTTEST assert", stdout="ASSERT.TXT", exit_code="ASSERT.RC")
    run.run_program("RTTEST exit", stdout="EXIT.TXT", exit_code="EXIT.RC")
    run.run_program("RTTEST find RTTEST.COM BIN NOSUCH.COM", stdout="FINDC.TXT")
    run.command("A:")
    run.run_program("C:\\RTTEST find " + " ".join(n for n, _, _ in FLOPPY) + " MISSING.CFG",
                    stdout="C:\\FINDA.TXT")
    run.command("B:")
    run.run_program("C:\\RTTEST full", stdout="C:\\FULL.TXT")
    run.command("C:")
    RUN = run.run()


def tearDownModule():
    if RUN is not None:
        RUN.cleanup()


def escaped(data):
    """RTTEST's print_escaped form of a piece of bytes or Latin-1 text."""
    if isinstance(data, bytes):
        data = data.decode("latin-1")
    out = []
    for ch in data:
        if ord(ch) < 0x20 or ord(ch) >= 0x7F or ch in "<>\\":
            out.append("\\x%02x" % ord(ch))
        else:
            out.append(ch)
    return "<" + "".join(out) + ">"


def fgets_pieces(text, size):
    """What C's fgets(buf, size) returns, piece by piece, for the bytes text."""
    pieces, current = [], ""
    for ch in text:
        current += ch
        if ch == "\n" or len(current) == size - 1:
            pieces.append(current)
            current = ""
    if current:
        pieces.append(current)
    return pieces


def section(text, header):
    """The lines after the line header up to the "eof=" line that ends a read, inclusive."""
    lines = text.splitlines()
    start = lines.index(header) + 1
    end = start
    while end < len(lines) and not lines[end].startswith("eof="):
        end += 1
    return lines[start:end + 1]


class StartUp(unittest.TestCase):
    def test_arguments_split_at_blanks_and_tabs(self):
        lines = RUN.text("STARTUP.TXT").splitlines()
        self.assertEqual(lines[:7], ["argc=5", "argv[0]=<C:\\x5cRTTEST.COM>",
                                     "argv[1]=<startup>", "argv[2]=<one>", "argv[3]=<two>",
                                     "argv[4]=<three>", "argv[argc]=null"])
        self.assertEqual(RUN.exit_code("STARTUP.RC"), 5)

    def test_machine_state_and_memory_block(self):
        text = RUN.text("STARTUP.TXT")
        for fact in ("segments equal=1", "esp above heap=1 below 64K=1", "df=0",
                     "bss zero=1"):
            self.assertIn(fact, text)
        block, image = re.search(r"block paragraphs=(\d+) image paragraphs=(\d+)",
                                 text).groups()
        self.assertEqual(block, image)

    def test_exit_flushes_every_stream(self):
        self.assertEqual(RUN.read("EXIT.TXT"), b"no newline")
        self.assertEqual(RUN.read("EXIT.OUT"), b"unclosed\r\n")
        self.assertEqual(RUN.exit_code("EXIT.RC"), 5)


class Spawn(unittest.TestCase):
    def setUp(self):
        self.text = RUN.text("SPAWN.TXT")

    def result(self, label):
        return re.search(r"^%s: (.*)$" % re.escape(label), self.text, re.M).group(1)

    def test_found_through_path_with_arguments_environment_and_exit_code(self):
        self.assertIn("child argc=4 argv0=C:\\BIN\\CHILD.COM env=hello tail=10< child 7 x>\n"
                      "path: rc=7 ", self.text)
        self.assertEqual(self.result("code0"), "rc=0 errno=0 doserrno=0")
        self.assertEqual(self.result("code255"), "rc=255 errno=0 doserrno=0")
        self.assertEqual(self.result("full path"), "rc=0 errno=0 doserrno=0")

    def test_child_splits_its_tail_at_tabs_too(self):
        self.assertIn("child argc=5 argv0=C:\\BIN\\CHILD.COM env=hello tail=13< child 0 a\\x09\\x09b>\n"
                      "tab: rc=0 ", self.text)

    def test_tail_of_126_runs_and_127_fails_before_exec(self):
        tail = " child 1 " + "a" * 117
        self.assertEqual(len(tail), 126)
        self.assertIn("tail=126" + escaped(tail) + "\ntail126: rc=1 ", self.text)
        self.assertEqual(self.result("tail127"), "rc=-1 errno=20 doserrno=0")
        self.assertEqual(self.text.count("child argc="), 7)

    def test_programs_that_cannot_run(self):
        self.assertEqual(self.result("missing"), "rc=-1 errno=2 doserrno=2")
        self.assertEqual(self.result("no extension"), "rc=-1 errno=2 doserrno=2")
        self.assertEqual(self.result("empty name"), "rc=-1 errno=2 doserrno=2")
        self.assertEqual(self.result("mode1"), "rc=-1 errno=19")
        self.assertRegex(self.result("directory"), r"^rc=-1 errno=(2|5) doserrno=(2|3|5)$")

    def test_child_without_room_for_its_image_ends_at_once(self):
        self.assertRegex(self.text, r"\nNot enough memory: \d+ KB of free conventional memory "
                                    r"needed\.\nlittle memory: rc=8 errno=0 doserrno=0\n")

    def test_pending_output_is_written_before_the_child(self):
        self.assertIn("pending:child argc=3", self.text)


class TextStreams(unittest.TestCase):
    def test_text_mode_writes_cr_lf_and_nothing_else_changes(self):
        self.assertEqual(RUN.read("TEXT.OUT"),
                         TEXT_IN_MEMORY.replace("\n", "\r\n").encode("latin-1"))
        self.assertIn("write close=0", RUN.text("TEXT.TXT"))

    def test_text_read_back_in_pieces(self):
        got = section(RUN.text("TEXT.TXT"), "read TEXT.OUT rt 16")
        want = [escaped(p) for p in fgets_pieces(TEXT_IN_MEMORY, 16)]
        self.assertEqual(got, want + ["eof=1 error=0 close=0"])

    def test_edges_in_text_and_binary_mode(self):
        text = RUN.text("TEXT.TXT")
        self.assertEqual(section(text, "read EDGE.IN rt 64"),
                         [escaped(p) for p in fgets_pieces(
                             EDGE.decode("latin-1").replace("\r\n", "\n"), 64)]
                         + ["eof=1 error=0 close=0"])
        self.assertEqual(section(text, "read EDGE.IN rb 64"),
                         [escaped(p) for p in fgets_pieces(EDGE.decode("latin-1"), 64)]
                         + ["eof=1 error=0 close=0"])

    def test_binary_round_trip_and_rewind(self):
        text = RUN.text("TEXT.TXT")
        self.assertEqual(RUN.read("BINARY.OUT"), bytes(range(256)))
        self.assertIn("binary wrote=256 close=0", text)
        self.assertIn("binary read=256 same=1 more=-1", text)
        self.assertIn("rewind eof before=1 after=0 same=1", text)


# Deleting a missing file fails with DOS error 2 (file not found) in DOSBox 0.74 and with 5
# (access denied, errno EACCES) in DOSBox-X.
REMOVE_MISSING_ERRNO = {harness.DOSBOX: 2, harness.DOSBOX_X: 5}[harness.emulator()]
# Find-first with the hidden bit also returns system files in DOSBox-X; DOSBox 0.74, like
# MS-DOS, returns them only for the system bit.
HIDDEN_FINDS_SYSTEM = harness.emulator() == harness.DOSBOX_X


class Files(unittest.TestCase):
    def test_open_rename_remove_and_their_errors(self):
        self.assertEqual(RUN.text("FILES.TXT").splitlines(), [
            "open missing=0 errno=2",
            "open mode a=0 errno=19",
            "open mode r+=0 errno=19",
            "three open=1 fourth=0 errno=4",
            "reopen after close=1",
            "rename onto existing=-1 errno=5",
            "remove=0",
            "rename=0",
            "remove missing=-1 errno=%d" % REMOVE_MISSING_ERRNO,
            "read-only write=-1 error=1",
            "ok",
            "write stdout=3",
            "write bad handle=-1",
            "write bad handle at LF=-1"])
        self.assertEqual(RUN.read("F1.TMP"), b"new")
        self.assertIsNone(RUN.find("F2.TMP"))

    def test_full_disk_is_reported_by_fclose(self):
        lines = RUN.text("FULL.TXT").splitlines()
        self.assertRegex(lines[0], r"^fputs failed=[01] error=1 close=-1$")
        self.assertEqual(lines[1:], ["remove full=0", "small close=0"])


class Formatting(unittest.TestCase):
    # The format strings of RTTEST's printf scenario; C and Python agree on all of them
    # (Python ignores the length letters).
    PRINTF = [
        ("%%s [%s] [%5s] [%-5s] [%.2s] [%.5s]", ("abc", "abc", "abc", "abc", "ab")),
        ("%%d [%d] [%d] [%d] [%d] [%i]", (0, 42, -42, -2 ** 31, 2 ** 31 - 1)),
        ("%%d width [%5d] [%-5d] [%05d] [%05d] [%3d]", (42, 42, 42, -42, 12345)),
        ("%%d ignored zero [%-05d] unknown [%%q] [%%5q]", (42,)),
        ("%%u [%u] [%u]", (0, 4294967295)),
        ("%%lu [%lu] [%lu] [%10lu]", (0, 4294967295, 123456)),
        ("%%ld [%ld] [%ld]", (-2 ** 31, 2 ** 31 - 1)),
        ("%%x [%x] [%X] [%lx] [%04x] [%x]", (0xbeef, 0xbeef, 0xdeadbeef, 0xa, 0)),
        ("%%c [%c] [%3c] [%-3c]", ("q", "r", "s")),
        ("%%%% [%%]", ()),
        ("%%h [%hd] [%hu] [%hx]", (-2, 65535, 0xbeef)),
    ]

    def test_printf_conversions(self):
        lines = RUN.text("PRINTF.TXT").splitlines()
        self.assertEqual(lines[:len(self.PRINTF)], [f % a for f, a in self.PRINTF])
        self.assertEqual(lines[len(self.PRINTF):], ["snprintf 5 -> [abcd] 8",
                                                    "snprintf 0 -> [keep] 5",
                                                    "sprintf -> [1234567] 7"])

    def test_sscanf_and_strtol(self):
        self.assertEqual(RUN.text("SCAN.TXT").splitlines(), [
            "sscanf [0x61] [0x%x] -> 1 97",
            "sscanf [0x1FF] [0x%x] -> 1 511",
            "sscanf [0xZZ] [0x%x] -> 0 -",
            "sscanf [61] [0x%x] -> 0 -",
            "sscanf [0x] [0x%x] -> -1 -",
            "sscanf [] [0x%x] -> -1 -",
            "sscanf [ -42] [%d] -> 1 4294967254",
            "sscanf [4294967295] [%lu] -> 1 4294967295",
            "sscanf [ff] [%x] -> 1 255",
            "sscanf [12345] [%3d] -> 1 123",
            "sscanf three -> 3 12 255 rest",
            "strtol [0x1A] 0 -> 26 end=4 errno=0",
            "strtol [077] 0 -> 63 end=3 errno=0",
            "strtol [  -12abc] 10 -> -12 end=5 errno=0",
            "strtol [99999999999] 10 -> 2147483647 end=11 errno=34",
            "strtol [-99999999999] 10 -> -2147483648 end=12 errno=34",
            "strtol [] 10 -> 0 end=0 errno=0",
            "strtol [0x] 16 -> 0 end=1 errno=0",
            "strtol [z] 36 -> 35 end=1 errno=0",
            "strtoul max -> 4294967295 errno=0"])

    def test_strings(self):
        self.assertEqual(RUN.text("STRINGS.TXT").splitlines(), [
            "strtok [launch] [x] null",
            "strtok delimiters only null",
            "stricmp 0 1 1",
            "strnicmp 0 0 1",
            "memmove up [ababcdeh]",
            "memmove down [bcdehdeh]",
            "strncpy 1 1 x",
            "strrchr [.c] strstr [cfg] strspn 2 strcspn 3",
            "ctype 1 0 1 Q q"])


class DosServices(unittest.TestCase):
    def test_findfirst_with_hidden_mask(self):
        found = {}
        for line in RUN.text("FINDA.TXT").splitlines():
            name, rest = line.split(": ", 1)
            found[name] = rest
            self.assertTrue(rest.endswith("dta kept=1"), line)
        self.assertRegex(found["HIDDEN.CFG"], r"^rc=0 name=HIDDEN.CFG attrib=02 size=1 ")
        self.assertRegex(found["NORMAL.CFG"], r"^rc=0 name=NORMAL.CFG attrib=20 size=700 ")
        self.assertRegex(found["RDONLY.CFG"], r"^rc=0 name=RDONLY.CFG attrib=01 ")
        for name in ("SYSTEM.CFG", "HIDSYS.CFG"):
            if HIDDEN_FINDS_SYSTEM:
                self.assertRegex(found[name], r"^rc=0 name=%s attrib=0[46] " % name)
            else:
                self.assertRegex(found[name], r"^rc=(2|18) dta", name)
        for name in ("DIR.CFG", "MISSING.CFG"):
            self.assertRegex(found[name], r"^rc=(2|18) dta", name)

    def test_findfirst_on_a_host_folder(self):
        lines = RUN.text("FINDC.TXT").splitlines()
        self.assertRegex(lines[0], r"^RTTEST.COM: rc=0 name=RTTEST.COM attrib=.. size=%d "
                         % os.path.getsize(harness.dos_bin("RTTEST.COM")))
        self.assertRegex(lines[1], r"^BIN: rc=(2|18) ")
        self.assertRegex(lines[2], r"^NOSUCH.COM: rc=(2|18) ")

    def test_vectors_and_int86(self):
        self.assertEqual(RUN.text("VECTOR.TXT").splitlines(), [
            "old matches table=1",
            "set readback=1 table=1",
            "isr segment is cs=1 offset=1",
            "int86 wrong=0 ax=1101 bx=2202 cx=3303 dx=4404 si=5505 di=6606 cflag=1 flags.cf=1",
            "int86 returns ax=1",
            "int86 wrong=0 ax=1102 bx=2202 cx=3303 dx=4404 si=5505 di=6606 cflag=0 flags.cf=0",
            "int86 returns ax=1",
            "restored=1",
            "poke/peek word=ab11 peek=ab11 peekb=ab",
            "linear=1"])

    def test_heap_exhaustion_gives_null(self):
        text = RUN.text("HEAP.TXT")
        m = re.search(r"heap bytes=(\d+) blocks=(\d+) inside=1 intact=1 errno=8", text)
        self.assertIsNotNone(m, text)
        heap, blocks = int(m.group(1)), int(m.group(2))
        self.assertEqual(heap, 8192)
        # Every block fits and at most a header's worth of overhead per block is lost.
        self.assertEqual(blocks, heap // 1008)
        self.assertIn("after free all: big=1", text)
        self.assertIn("too big=0 zero=0 free null ok", text)

    def test_assertion_message_and_abort(self):
        source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "rttest.cpp")
        with open(source) as f:
            line = next(n for n, text in enumerate(f, 1) if "the failing assertion" in text)
        self.assertEqual(RUN.read("ASSERT.TXT"),
                         b"before\r\nAssertion failed: argc == 99, file rttest, line %d\r\n"
                         % line)
        self.assertEqual(RUN.exit_code("ASSERT.RC"), 3)

    def test_keys(self):
        self.assertEqual(RUN.text("KEYS.TXT"), "kbhit=1 getch=q kbhit after=0\n")


if __name__ == "__main__":
    harness.main()
