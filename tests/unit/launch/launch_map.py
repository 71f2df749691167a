"""launcher/launch.h is the launcher's map: each of its parts declares what one file defines, and
the part's marker, /* --- What it is (FILE) --- */, names that file.  Every declaration stands
under the marker of the one file of launcher/ that defines it, and every marker names a file
that defines something declared under it."""

import pathlib
import re
import sys
import unittest

TOP = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else ".").resolve()
LAUNCHER = TOP / "launcher"
# A marker's file is what its parentheses hold: one name, relative to launcher/.
MARKER = re.compile(r"/\* --- [^*(]*\(([^)]*)\)[^*]* --- \*/")
COMMENT = re.compile(r"/\*.*?\*/|//[^\n]*", re.S)


def declarations(header):
    """(name, marked file or None) of each declaration in the header's extern "C" block, in
    order."""
    text = header.read_text()
    block = text[text.index('extern "C" {') + len('extern "C" {'):]
    block = block[:block.index("\n}\n")]
    found = []
    marked = None
    pending = ""  # code read since the last ';', a comment between its words passed over
    for piece in re.split(r"(/\*.*?\*/|//[^\n]*)", block, flags=re.S):
        if piece.startswith("/*") or piece.startswith("//"):
            m = MARKER.fullmatch(piece)
            marked = m.group(1) if m else marked
            continue
        statements = (pending + piece).split(";")
        pending = statements.pop()
        for statement in statements:
            statement = " ".join(statement.split())
            if "(" in statement:
                name = re.search(r"(\w+)\s*\(", statement).group(1)
            else:
                name = re.search(r"(\w+)\s*(\[[^\]]*\])?\s*$", statement).group(1)
            found.append((name, marked))
    return found


def defines(path, name):
    """Whether the source file defines `name` at its top level (a definition, not a
    declaration: no extern, no prototype)."""
    text = COMMENT.sub("", path.read_text())
    if path.suffix == ".S":
        return re.search(rf"^\s*\.globl\s+{name}\b|^{name}:", text, re.M) is not None
    for line in text.splitlines():
        if not line or line[0].isspace() or re.match(r"(#|}|extern\b|static\b|typedef\b)", line):
            continue
        m = re.search(rf"\b{name}\s*(\[[^\]]*\])?\s*(=|;|\(|$)", line)
        if m and not (m.group(2) == "(" and line.rstrip().endswith(";")):
            return True
    return False


class TestLaunchMap(unittest.TestCase):
    def test_every_declaration_stands_under_the_file_that_defines_it(self):
        decls = declarations(LAUNCHER / "launch.h")
        self.assertGreater(len(decls), 50)
        sources = sorted(p for p in LAUNCHER.rglob("*") if p.suffix in (".cpp", ".S"))
        for name, marked in decls:
            with self.subTest(name):
                where = [str(p.relative_to(LAUNCHER)) for p in sources if defines(p, name)]
                self.assertEqual(where, [marked], f"{name} is under the marker of {marked}")

    def test_every_marker_names_a_file_with_its_declarations(self):
        decls = declarations(LAUNCHER / "launch.h")
        markers = MARKER.findall((LAUNCHER / "launch.h").read_text())
        self.assertEqual(len(markers), len(set(markers)), "one part for each file")
        for marked in markers:
            with self.subTest(marked):
                self.assertTrue((LAUNCHER / marked).is_file())
                self.assertIn(marked, [m for _, m in decls], "a part that declares nothing")


if __name__ == "__main__":
    unittest.main()
