"""Configuration files as players have them, made from a real DUKE3D.CFG that the game's SETUP
wrote (tests/dosbox/cfgfiles and bench/startup.py share them): other line ends, no final line end,
tabs, long comment blocks, 200 keys, sections and keys given twice, a file of 1 MB."""

import re

# Codes in the order MouseButton0 and MouseButtonClicked0, then 1, then 2.
REAL_MAP = [5, 63, 4, 6, 0, 63]
# The scales the variants give the file (131072 and -65536), as factors.
SCALES = (512, -256)


def sections(cfg):
    """The real file as [header, [lines]] pairs (the first header is None), line ends off and
    the scales set to values that differ from the defaults."""
    result = [[None, []]]
    for line in cfg.decode("latin-1").replace("\r\n", "\n").split("\n")[:-1]:
        line = re.sub(r"^(MouseAnalogScale0) = .*", r"\1 = 131072", line)
        line = re.sub(r"^(MouseAnalogScale1) = .*", r"\1 = -65536", line)
        if line.startswith("["):
            result.append([line, []])
        else:
            result[-1][1].append(line)
    return result


def render(parts, eol="\r\n", final_eol=True):
    lines = []
    for header, body in parts:
        lines += ([header] if header else []) + body
    text = eol.join(lines) + (eol if final_eol else "")
    return text.encode("latin-1")


def section(parts, header):
    return next(body for h, body in parts if h == header)


def variants(real):
    """{name: (file bytes, button codes)} made from the real file's bytes."""
    out = {}

    # LF, tabs around '=', [Controls] last with a needed key on its last line, no line end.
    parts = sections(real)
    controls = [p for p in parts if p[0] == "[Controls]"][0]
    parts.remove(controls)
    controls[1] = [line for line in controls[1] if not line.startswith("MouseButtonClicked2 =")]
    controls[1].append("MouseButtonClicked2 = \"Jump\"")
    parts.append(controls)
    for p in parts:
        p[1] = ["\t" + line.replace(" = ", "\t=\t", 1) + "\t" if " = " in line else line
                for line in p[1]]
    out["lftabs"] = (render(parts, "\n", final_eol=False), REAL_MAP[:5] + [9])

    # 200 keys and long comment blocks, CR LF.
    parts = sections(real)
    section(parts, "[KeyDefinitions]").extend("Extra_%d = \"\" \"\"" % i for i in range(148))
    for p in parts:
        block = ["; - Option %d = [%d" % (i, i) if i % 2 else "# Keys = \"A\" \"B\" [old]"
                 for i in range(300)]
        p[1] = block + p[1]
    controls = section(parts, "[Controls]")
    controls[controls.index("MouseButtonClicked0 = \"\"")] = "MouseButtonClicked0 = \"Extra_10\""
    out["keys200"] = (render(parts), [5, 62] + REAL_MAP[2:])

    # Sections and keys twice: the first counts.
    parts = sections(real)
    controls = section(parts, "[Controls]")
    at = controls.index("MouseButton0 = \"Fire\"")
    controls.insert(at + 1, "MouseButton0 = \"Jump\"")
    parts.append(["[Controls]", ["MouseButton1 = \"Jump\"", "MouseAnalogScale0 = 256"]])
    parts.append(["[KeyDefinitions]", ["Strafe = \"\" \"\"", "Fire = \"\" \"\""]])
    out["twice"] = (render(parts), REAL_MAP)

    # 1 MB of notes between [KeyDefinitions], moved to the top, and the rest: every read of
    # [Controls] goes through the whole megabyte, the key enumeration does not.
    out["onemb"] = (one_megabyte(real, "between"), REAL_MAP)
    return out


def with_keys(real, count):
    """The real file with its [KeyDefinitions] made `count` keys long by keys after the game's."""
    parts = sections(real)
    keys = section(parts, "[KeyDefinitions]")
    have = len([line for line in keys if re.match(r"^\w+ = ", line)])
    keys.extend("Extra_%d = \"\" \"\"" % i for i in range(count - have))
    return render(parts)


def one_megabyte(real, where):
    """The real file with a [Notes] section that makes it 1 MB: "first" (before everything),
    "last" (after everything) or "between" ([KeyDefinitions] first, then the notes, then the
    rest)."""
    parts = sections(real)
    notes, size, i = [], 0, 0
    while size < 1 << 20:
        line = "; " + "-" * 70 if i % 4 == 0 else "Note%d = \"a note of a player\"" % i
        notes.append(line)
        size += len(line) + 2
        i += 1
    if where == "first":
        parts.insert(1, ["[Notes]", notes])
    elif where == "last":
        parts.append(["[Notes]", notes])
    else:
        keys = [p for p in parts if p[0] == "[KeyDefinitions]"][0]
        parts.remove(keys)
        parts[1:1] = [keys, ["[Notes]", notes]]
    return render(parts)
