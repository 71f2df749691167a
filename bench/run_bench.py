#!/usr/bin/env python3
"""Prints what a player pays for Quillrun: conventional memory, handler cost, file size.

    PYTHONPATH=tests/pylib:tests/freedos bench/run_bench.py [--build-dir DIR]
                                  (scripts/bench.sh builds first, then runs this so)

Every figure stands beside the floor it is measured against in the same run: FLOOR.COM
(bench/floor.S), a minimal launcher in assembly with the same 2048-byte handler stack, the
same 32-bit scaling and the same line after the game; the ratio says how far Quillrun is
above it.

Memory, in DOSBox 0.74 with its upper memory, with umb=false, and on FreeDOS with JEMM386's
upper memory (when ../shared/realworld has it): one run starts the stand-in game GAME.COM
directly, through QUILLRUN.COM and through FLOOR.COM, and compares the largest free block each
one sees; MCBWALK.COM, started the same three ways, lists the memory control blocks, which
splits what a launcher keeps into its environment and its program block, and the linked ELF
splits QUILLRUN's program block into PSP, code, data, heap and stack, and gives the size of the
transient part that is released before the game starts.
Handler: handler_cost runs QUILLRUN.COM's handler under the unicorn emulator and counts the
instructions executed in Quillrun's own code per input request (the mouse driver, played by
the harness, is not counted) and the deepest use of the private stack.
"""

import argparse
import os
import re
import struct
import subprocess
import sys

import mcbwalk

TARGET_LOST_BYTES = 5120
TARGET_LOST_BYTES_UPPER = 512
# The carry (launcher/carry.cpp) costs each axis a multiplication and a division for its
# whole steps, another pair (and a bias) to write them: 82 and 102 instructions where the
# plain product took 44 and 65.
TARGET_INSTRUCTIONS = 85
TARGET_WHEEL_INSTRUCTIONS = 105
TARGET_PRIVATE_STACK = 64
PARAGRAPH = 16
PSP_BYTES = 256


def elf_sections_and_symbols(path):
    """({section name: size}, {symbol name: value}) of a 32-bit little-endian ELF file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"\x7fELF" or data[4] != 1 or data[5] != 1:
        raise SystemExit("%s is not a 32-bit little-endian ELF file" % path)
    shoff, = struct.unpack_from("<I", data, 0x20)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x2E)
    headers = [struct.unpack_from("<IIIIIIIIII", data, shoff + i * shentsize)
               for i in range(shnum)]

    def string(table, offset):
        start = headers[table][4] + offset
        return data[start:data.index(b"\0", start)].decode("latin-1")

    sections, symbols = {}, {}
    for h in headers:
        sections[string(shstrndx, h[0])] = h[5]
        if h[1] == 2:  # SHT_SYMTAB
            for at in range(h[4], h[4] + h[5], 16):
                name, value = struct.unpack_from("<II", data, at)
                if name:
                    symbols[string(h[6], name)] = value
    return sections, symbols


def run_handler_cost(build_dir):
    """The "key value" lines of handler_cost, run on QUILLRUN.COM and on FLOOR.COM, as a dict;
    the routine lines under "routines", "wheel_routines" and "floor_routines"."""
    program = os.path.join(build_dir, "bench", "handler_cost")
    floor = [os.path.join(build_dir, "dos", "FLOOR." + ext) for ext in ("COM", "elf")]
    out = subprocess.run([program] + floor, check=True, stdout=subprocess.PIPE, text=True).stdout
    kinds = ("routine", "wheel_routine", "floor_routine")
    figures = {kind + "s": [] for kind in kinds}
    for line in out.splitlines():
        words = line.split()
        if words[0] in kinds:
            figures[words[0] + "s"].append((words[1], float(words[2])))
        else:
            figures[words[0]] = float(words[1])
    return figures


def parse_walk(text):
    """MCBWALK's output: (the psp line's fields, [(mcb, owner, paragraphs, name)], largest)."""
    psp, blocks, largest = mcbwalk.parse(text)
    if psp is None or largest is None:
        raise SystemExit("MCBWALK gave no chain:\n" + text)
    return psp, blocks, largest


def largest_seen(text):
    """The bytes of GAME.COM's "Largest free block" line."""
    m = re.search(r"Largest free block: \d+ paragraphs = (\d+) bytes", text)
    if m is None:
        raise SystemExit("GAME.COM printed no free memory:\n" + text)
    return int(m.group(1))


LAUNCHERS = ("QUILLRUN", "FLOOR")
# How each launcher is told to start a game.
LAUNCH_PREFIX = {"QUILLRUN": "QUILLRUN -launch ", "FLOOR": "FLOOR "}
# The session has no configuration file, so QUILLRUN would ask whether to start a game that
# ignores it: its keys come from NUL, as in a batch file, and it asks nothing.
LAUNCH_SUFFIX = {"QUILLRUN": " < NUL", "FLOOR": ""}


def run_dosbox(build_dir, source_dir, umb=None):
    """One DOSBox session: the game and the walker, each started directly and through each
    launcher; umb False turns DOSBox's upper memory off.  Returns {name: output}: "direct"
    and "walk direct", and for each launcher L "L" and "walk L"."""
    os.environ["DOS_BIN_DIR"] = os.path.join(build_dir, "dos")
    import harness

    run = harness.DosRun("bench")
    if umb is not None:
        run.set_config("dos", "umb", "true" if umb else "false")
    for name in ("GAME.COM", "MCBWALK.COM") + tuple(l + ".COM" for l in LAUNCHERS):
        run.put_file(name, harness.dos_bin(name))
    # The walker links upper memory in for its walk: a launcher's block there shows.
    files = {"direct": ("GAME -mem", "DIRECT.TXT"),
             "walk direct": ("MCBWALK -umb", "WALKD.TXT")}
    for i, launcher in enumerate(LAUNCHERS):
        files[launcher] = (LAUNCH_PREFIX[launcher] + "GAME.COM -mem" + LAUNCH_SUFFIX[launcher],
                           "VIA%d.TXT" % i)
        files["walk " + launcher] = (LAUNCH_PREFIX[launcher] + "MCBWALK.COM -umb" +
                                     LAUNCH_SUFFIX[launcher], "WALK%d.TXT" % i)
    for command, output in files.values():
        run.run_program(command, stdout=output)
    run.run()
    outputs = {key: run.text(output) for key, (_, output) in files.items()}
    run.cleanup()
    return outputs


def launcher_blocks(walk_text):
    """{"env_block", "program_block", "other_blocks"}: bytes, MCBs included, of the blocks
    that the walker's parent (the launcher) owns while the walker runs."""
    psp, blocks, _ = parse_walk(walk_text)
    launcher = psp["parent"]
    own = [b for b in blocks if b[1] == launcher]
    env = psp["parent_env"] - 1
    return {"env_block": sum((b[2] + 1) * PARAGRAPH for b in own if b[0] == env),
            "program_block": sum((b[2] + 1) * PARAGRAPH for b in own if b[0] == launcher - 1),
            "other_blocks": sum((b[2] + 1) * PARAGRAPH for b in own
                                if b[0] not in (launcher - 1, env))}


def memory_figures(build_dir, source_dir, umb=None):
    """{launcher: {figure: bytes}} for each launcher, plus "direct": the free block a game
    started directly sees, and QUILLRUN's layout from its ELF."""
    out = run_dosbox(build_dir, source_dir, umb)
    figures = {"direct": largest_seen(out["direct"])}
    walk_direct = parse_walk(out["walk direct"])[2]
    for launcher in LAUNCHERS:
        f = launcher_blocks(out["walk " + launcher])
        f["via"] = largest_seen(out[launcher])
        f["lost"] = figures["direct"] - f["via"]
        f["walk_lost"] = walk_direct - parse_walk(out["walk " + launcher])[2]
        figures[launcher] = f

    q = figures["QUILLRUN"]
    sections, symbols = elf_sections_and_symbols(os.path.join(build_dir, "dos", "QUILLRUN.elf"))
    q["code"] = sections.get(".text", 0)
    q["rodata"] = sections.get(".rodata", 0)
    q["data"] = sections.get(".data", 0)
    q["bss"] = symbols["__bss_end"] - symbols["__bss_start"]
    q["heap"] = symbols["__heap_end"] - symbols["__heap_start"]
    q["stack"] = symbols["__stack_top"] - symbols["__heap_end"]
    # The transient part (start-up code and data, linked above the stack) is given back to DOS
    # before the game starts: the block the game meets is the resident part only.
    q["transient"] = sections.get(".transient", 0)
    q["image"] = symbols.get("__resident_paragraphs", symbols["__image_paragraphs"]) * PARAGRAPH
    q["startup_image"] = symbols["__image_paragraphs"] * PARAGRAPH
    return figures


def dosbox_x_figures(build_dir, source_dir):
    """The largest free block GAME.COM sees in DOSBox-X (under Node), started directly and
    through each launcher, in one session, and the size of each launcher's environment block
    there: {"direct": bytes, launcher: {"via": bytes, "lost": bytes, "env_block": bytes}}."""
    os.environ["QR_DOS"] = "dosboxx"
    try:
        out = run_dosbox(build_dir, source_dir)
    finally:
        del os.environ["QR_DOS"]
    figures = {"direct": largest_seen(out["direct"])}
    for launcher in LAUNCHERS:
        via = largest_seen(out[launcher])
        figures[launcher] = {"via": via, "lost": figures["direct"] - via,
                             "env_block": launcher_blocks(out["walk " + launcher])["env_block"]}
    return figures


def freedos_figures(build_dir, source_dir):
    """The largest free block GAME.COM sees on FreeDOS with HIMEMX, JEMM386 I=C800-EFFF and
    CuteMouse loaded high, started directly, through each launcher and through QUILLRUN
    -noumb, in one boot: {"direct": bytes, name: {"via": bytes, "lost": bytes}}; None
    without the FreeDOS files."""
    import freedos

    if not os.path.isdir(os.path.join(freedos.realworld_dir(), "freedos")):
        return None
    boot = freedos.Boot("bench")
    for name in ("HIMEMX.EXE", "JEMM386.EXE", "CTMOUSE.EXE"):
        boot.put_freedos(name)
    for name in ("GAME.COM", "QUILLRUN.COM", "FLOOR.COM"):
        boot.put_file(name, freedos.dos_bin(name))
    boot.config_sys = ["DOS=HIGH,UMB", r"DEVICE=A:\HIMEMX.EXE",
                       r"DEVICE=A:\JEMM386.EXE I=C800-EFFF"]
    boot.run_program("LH CTMOUSE", stdout="MOUSE.TXT")
    # No configuration file: QUILLRUN's keys from NUL, so that it asks nothing (LAUNCH_SUFFIX).
    runs = {"direct": "GAME -mem", "QUILLRUN": "QUILLRUN -launch GAME.COM -mem < NUL",
            "noumb": "QUILLRUN -noumb -launch GAME.COM -mem < NUL", "FLOOR": "FLOOR GAME.COM -mem"}
    for i, command in enumerate(runs.values()):
        boot.run_program(command, stdout="RUN%d.TXT" % i)
    boot.run()
    out = {key: boot.text("RUN%d.TXT" % i) for i, key in enumerate(runs)}
    boot.cleanup()
    figures = {"direct": largest_seen(out["direct"])}
    for key in ("QUILLRUN", "noumb", "FLOOR"):
        via = largest_seen(out[key])
        figures[key] = {"via": via, "lost": figures["direct"] - via}
    return figures


# The tables' columns: a label, then the figures right-aligned under their headings (header()).
LABEL = 52


def header(title, *headings):
    """A table's first line: its title, then each heading over its column (8 wide, the
    ratio 7)."""
    widths = [8, 8, 7][:len(headings)]
    return ("%-*s" % (LABEL + 2, title) +
            "".join(" %*s" % (w, h) for w, h in zip(widths, headings)))


def single(label, value, note=""):
    """A line of one figure, under the first heading."""
    return ("  %-*s %8s  %s" % (LABEL, label, value, note)).rstrip()


def beside(label, value, floor, note=""):
    """A line of Quillrun's figure, the floor's and their ratio."""
    return ("  %-*s %8s %8s %7s  %s" % (LABEL, label, value, floor, ratio(value, floor),
                                        note)).rstrip()


def print_freedos(mem):
    print()
    if mem is None:
        print("FreeDOS + JEMM386: skipped (no ../shared/realworld/freedos)")
        return
    q, f = mem["QUILLRUN"], mem["FLOOR"]
    print(header("Conventional memory, FreeDOS + JEMM386 I=C800-EFFF", "Quillrun", "floor",
                 "ratio"))
    print(single("largest free block, GAME.COM started directly", mem["direct"]))
    print(beside("largest free block, GAME.COM through it", q["via"], f["via"]))
    print(beside("lost by the game", q["lost"], f["lost"], "target <= %d: %s" % (
        TARGET_LOST_BYTES_UPPER, verdict(q["lost"], TARGET_LOST_BYTES_UPPER))))
    n = mem["noumb"]
    print(beside("  with -noumb", n["lost"], f["lost"], "target <= %d: %s" % (
        TARGET_LOST_BYTES, verdict(n["lost"], TARGET_LOST_BYTES))))


def print_dosbox_x(mem):
    q, f = mem["QUILLRUN"], mem["FLOOR"]
    print()
    print(header("Conventional memory, DOSBox-X, one run", "Quillrun", "floor", "ratio"))
    print(single("largest free block, GAME.COM started directly", mem["direct"]))
    # The target was set on DOSBox 0.74; DOSBox-X gives every program a larger environment,
    # which the game loses through any launcher, the floor too.
    for figures in (q, f):
        figures["rest"] = figures["lost"] - figures["env_block"]
    for label, key, note in [
            ("largest free block, GAME.COM through it", "via", ""),
            ("lost by the game", "lost", "(the %d B target is DOSBox 0.74's)" % TARGET_LOST_BYTES),
            ("  its environment block, MCB included", "env_block", ""),
            ("  the rest: its program block, MCB included", "rest", "")]:
        print(beside(label, q[key], f[key], note))


def verdict(value, target):
    return "met" if value <= target else "MISSED by %d" % (value - target)


def ratio(value, floor):
    return "%.2fx" % (value / floor) if floor else "-"


def print_lost(title, mem, target):
    q, f = mem["QUILLRUN"], mem["FLOOR"]
    print(header(title, "Quillrun", "floor", "ratio"))
    for label, key, note in [
            ("largest free block, GAME.COM started directly", None, ""),
            ("largest free block, GAME.COM through it", "via", ""),
            ("lost by the game", "lost", "target <= %d: %s" % (target, verdict(q["lost"], target))),
            ("  its environment block, MCB included", "env_block", ""),
            ("  its program block, MCB included", "program_block", "")]:
        print(single(label, mem["direct"]) if key is None else
              beside(label, q[key], f[key], note))


def print_table(build_dir, mem, cost, low):
    rows = []

    def row(label, value, note=""):
        rows.append(single(label, value, note))

    def compared(label, value, floor, note=""):
        rows.append(beside(label, value, floor, note))

    def flush():
        print("\n".join(rows))
        rows.clear()

    q, f = mem["QUILLRUN"], mem["FLOOR"]
    print("Quillrun: what a player pays (build %s)" % build_dir)
    print()
    print_lost("Conventional memory, DOSBox 0.74 (its upper memory)", mem,
               TARGET_LOST_BYTES_UPPER)
    # The block that the resident part moves into: all of it but the PSP, and its MCB.
    print(single("upper memory it keeps, MCB included (QUILLRUN.elf)",
                 low["QUILLRUN"]["image"] - PSP_BYTES + PARAGRAPH, "floor: none"))
    print()
    q, f = low["QUILLRUN"], low["FLOOR"]
    print(header("Conventional memory, DOSBox 0.74, umb=false", "Quillrun", "floor", "ratio"))
    row("largest free block, GAME.COM started directly", low["direct"])
    compared("largest free block, GAME.COM through it", q["via"], f["via"])
    compared("lost by the game", q["lost"], f["lost"],
             "target <= %d: %s" % (TARGET_LOST_BYTES, verdict(q["lost"], TARGET_LOST_BYTES)))
    compared("  its environment block, MCB included", q["env_block"], f["env_block"])
    compared("  its program block, MCB included", q["program_block"], f["program_block"])
    if q["other_blocks"] or f["other_blocks"]:
        compared("  other blocks it owns", q["other_blocks"], f["other_blocks"])
    compared("  (the same ways by MCBWALK.COM: lost)", q["walk_lost"], f["walk_lost"])
    flush()
    print()
    print(header("Its program block, umb=false (QUILLRUN.elf)", "bytes"))
    padding = q["program_block"] - PARAGRAPH - PSP_BYTES - q["code"] - q["rodata"] - \
        q["data"] - q["bss"] - q["heap"] - q["stack"]
    row("MCB", PARAGRAPH)
    row("PSP", PSP_BYTES)
    row("resident code (.text)", q["code"])
    row("resident data (.rodata %d, .data %d, .bss %d)" % (q["rodata"], q["data"], q["bss"]),
        q["rodata"] + q["data"] + q["bss"])
    row("heap (the handler's stack and its block header)", q["heap"])
    row("main stack", q["stack"])
    row("alignment to paragraphs", padding)
    row("total: the resident image, plus its MCB", q["image"] + PARAGRAPH,
        "" if q["image"] + PARAGRAPH == q["program_block"] else "(MCB chain says %d)"
        % q["program_block"])
    flush()
    print()
    print(header("Released before the game starts (above the stack)", "bytes"))
    row("start-up code and data (.transient)", q["transient"])
    row("the program block during start-up, plus its MCB", q["startup_image"] + PARAGRAPH)
    flush()
    print()
    instructions = int(cost["own_instructions_max"])
    wheel_instructions = int(cost["wheel_own_instructions_max"])
    floor_instructions = int(cost["floor_own_instructions_max"])
    high_water = int(cost["private_stack_high_water"])
    print(header("The handler, per input request (unicorn)", "Quillrun", "floor", "ratio"))
    row("requests measured, the same for both", int(cost["requests"]))
    compared("own instructions (most; the driver's not)", instructions, floor_instructions,
             "target <= %d: %s" % (TARGET_INSTRUCTIONS, verdict(instructions, TARGET_INSTRUCTIONS)))
    for name, count in cost["routines"]:
        row("  %s" % name, "%g" % count)
    compared("  with a wheel's notches (most)", wheel_instructions, floor_instructions,
             "target <= %d: %s" % (TARGET_WHEEL_INSTRUCTIONS,
                                   verdict(wheel_instructions, TARGET_WHEEL_INSTRUCTIONS)))
    compared("mouse driver calls (INT 33h)", int(cost["driver_calls"]),
             int(cost["floor_driver_calls"]))
    # The wheel is asked for again (11h) at every request, just before it is read, so that a
    # reset of the driver after the start-up neither ends it nor delays a notch: one more
    # driver call per request.
    compared("  with a wheel (0Bh, 11h again, then 3)", int(cost["wheel_driver_calls"]),
             int(cost["floor_driver_calls"]))
    row("own instructions with a command other than 1", int(cost["own_instructions_other_command"]))
    compared("private stack high-water, bytes (of %d)" % cost["private_stack_size"],
             high_water, int(cost["floor_private_stack_high_water"]),
             "target <= %d: %s" % (TARGET_PRIVATE_STACK, verdict(high_water, TARGET_PRIVATE_STACK)))
    flush()
    print()
    row("QUILLRUN.COM, bytes", int(cost["com_size"]))
    flush()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    source_dir = os.path.dirname(here)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(source_dir, "build"))
    args = parser.parse_args()
    build_dir = os.path.abspath(args.build_dir)
    cost = run_handler_cost(build_dir)
    mem = memory_figures(build_dir, source_dir)
    low = memory_figures(build_dir, source_dir, umb=False)
    print_table(build_dir, mem, cost, low)
    print_freedos(freedos_figures(build_dir, source_dir))
    print_dosbox_x(dosbox_x_figures(build_dir, source_dir))


if __name__ == "__main__":
    main()
