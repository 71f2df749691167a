#!/usr/bin/env python3
"""Proves that nothing QUILLRUN runs once its transient part is released lies in that part.

    check_resident.py --elf QUILLRUN.elf [--objdump objdump] [--remove-on-failure FILE...]
    check_resident.py --elf QUILLRUN.elf --map QUILLRUN.map [--objdump objdump] --self-test

The link of QUILLRUN runs the check as its last step (launcher/CMakeLists.txt): a failure
removes the files named after --remove-on-failure (the ELF and the .COM), so that the link
fails and is made again by the next build.

spawnvp_last gives the transient part (launcher/quillrun.ld: start-up code and data, and the
start-up stack above them) back to DOS just before the EXEC, and a failed EXEC may already have
written the child's copy of the environment over it.
From that point on the program may only run resident code and use resident data.  This script
reads the linked ELF (linked with --emit-relocs, so it keeps its relocations), disassembles
the code and follows every path that can run after the release:

  - the continuation after each call of a routine that may reach the release or the EXEC
    (dos_release_transient, dos_exec): the rest of the run on the resident stack;
  - every routine whose address is taken anywhere (outside the constructor list): such a
    routine may sit on an interrupt vector while the game runs, as the handler does, or be
    what runs after the game (EndGAME, handed to spawnvp_last); but for those marked
    STARTUP_CALLBACK (dos.h), which start-up hands to a call that runs them and returns;
  - and everything those call or jump to.

It fails when such a path runs an instruction in the transient part, calls or jumps into it,
or uses an address in it, when a routine whose address is taken lies in it, or when resident
data holds an address in it.

--self-test pretends, one file at a time, that a file the layout keeps resident (a file of a
resident/ folder, as the link map lists them) belongs to the transient part, and expects the
check to find fault: the check is not satisfied by looking at nothing, and no file is resident
without need.
"""

import argparse
import bisect
import os
import re
import struct
import subprocess
import sys
import tempfile

SHT_SYMTAB = 2
SHT_REL = 9
SHF_ALLOC = 0x2
SHF_EXECINSTR = 0x4
STT_OBJECT = 1
STT_FUNC = 2
STT_NOTYPE = 0
STB_GLOBAL = 1
R_386_32 = 1
R_386_16 = 20

# The points after which the transient part is gone: the release itself, and EXEC (which
# comes after it, and must not be reached with the transient part still in use either).
BOUNDARIES = ("dos_release_transient", "dos_exec")

# Input files of the resident part, as the link map names them.
RESIDENT_FILE = re.compile(r"(/resident/|libdosrt_resident\.a\()")


class Elf:
    """The parts of a linked 32-bit little-endian ELF file that the check needs."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        if self.data[:4] != b"\x7fELF" or self.data[4] != 1 or self.data[5] != 1:
            raise SystemExit("%s is not a 32-bit little-endian ELF file" % path)
        shoff, = struct.unpack_from("<I", self.data, 0x20)
        shentsize, shnum, shstrndx = struct.unpack_from("<HHH", self.data, 0x2E)
        self.sections = []
        for i in range(shnum):
            fields = struct.unpack_from("<IIIIIIIIII", self.data, shoff + i * shentsize)
            self.sections.append(dict(zip(("name", "type", "flags", "addr", "offset", "size",
                                           "link", "info", "align", "entsize"), fields)))
        for s in self.sections:
            s["name"] = self._string(shstrndx, s["name"])
        self.symbols = self._read_symbols()
        self.relocations = self._read_relocations()

    def _string(self, table, offset):
        start = self.sections[table]["offset"] + offset
        return self.data[start:self.data.index(b"\0", start)].decode("latin-1")

    def _read_symbols(self):
        """[(name, value, size, type, bind, section index)] of the symbol table."""
        symbols = []
        for s in self.sections:
            if s["type"] != SHT_SYMTAB:
                continue
            for at in range(s["offset"], s["offset"] + s["size"], 16):
                name, value, size, info, _, shndx = struct.unpack_from("<IIIBBH", self.data, at)
                symbols.append((self._string(s["link"], name) if name else "", value, size,
                                info & 0xF, info >> 4, shndx))
        return symbols

    def _read_relocations(self):
        """[(address, type, symbol name)] of the relocations in loaded sections."""
        relocations = []
        for s in self.sections:
            if s["type"] != SHT_REL or not self.sections[s["info"]]["flags"] & SHF_ALLOC:
                continue
            table = self.sections[s["link"]]
            for at in range(s["offset"], s["offset"] + s["size"], 8):
                offset, info = struct.unpack_from("<II", self.data, at)
                name, = struct.unpack_from("<I", self.data, table["offset"] + (info >> 8) * 16)
                relocations.append((offset, info & 0xFF,
                                    self._string(table["link"], name) if name else ""))
        return relocations

    def section_at(self, address):
        for s in self.sections:
            if s["flags"] & SHF_ALLOC and s["addr"] <= address < s["addr"] + s["size"]:
                return s
        return None

    def read(self, address, size):
        """size bytes at a loaded address, as the image holds them."""
        s = self.section_at(address)
        at = s["offset"] + address - s["addr"]
        return self.data[at:at + size]

    def symbol(self, name):
        for sym in self.symbols:
            if sym[0] == name:
                return sym
        raise SystemExit("the ELF has no symbol %s" % name)


class Instruction:
    def __init__(self, address, mnemonic, operands):
        self.address = address
        self.mnemonic = mnemonic
        self.operands = operands
        self.end = None  # the next instruction's address
        self.target = None  # a direct jump's or call's destination
        m = re.match(r"^(0x[0-9a-f]+)$", operands)
        if m and (mnemonic.startswith("j") or mnemonic.startswith("call") or
                  mnemonic.startswith("loop")):
            self.target = int(m.group(1), 16)


def decode(objdump, data, address):
    """[Instruction] of data as 16-bit code at address, decoded from its first byte to its
    last (raw bytes: labels inside instructions do not break the decoding)."""
    with tempfile.NamedTemporaryFile(suffix=".bin") as raw:
        raw.write(data)
        raw.flush()
        out = subprocess.run([objdump, "-D", "-b", "binary", "-m", "i8086", "-w",
                              "--no-show-raw-insn", "--adjust-vma=0x%x" % address, raw.name],
                             check=True, stdout=subprocess.PIPE, text=True).stdout
    listing = []
    for line in out.splitlines():
        m = re.match(r"^\s*([0-9a-f]+):\t(\S*)\s*(.*)$", line)
        if m:
            listing.append(Instruction(int(m.group(1), 16), m.group(2), m.group(3).strip()))
    for i, ins in enumerate(listing):
        ins.end = listing[i + 1].address if i + 1 < len(listing) else address + len(data)
    return listing


def disassemble(elf, objdump, starts):
    """{address: Instruction} of every executable section.  Where bytes that are not code
    (a message in an assembly file) put the decoding out of step with a routine in starts,
    that routine is decoded again from its own first byte."""
    code = {}
    for s in elf.sections:
        if not (s["flags"] & SHF_EXECINSTR and s["flags"] & SHF_ALLOC) or s["size"] == 0:
            continue
        end = s["addr"] + s["size"]
        for ins in decode(objdump, elf.data[s["offset"]:s["offset"] + s["size"]], s["addr"]):
            code[ins.address] = ins
        inside = sorted(a for a in starts if s["addr"] <= a < end)
        for i, start in enumerate(inside):
            if start in code:
                continue
            stop = inside[i + 1] if i + 1 < len(inside) else end
            # An x86 instruction is at most 15 bytes long.
            for a in [a for a in code if start - 16 < a < stop]:
                if a >= start or code[a].end > start:
                    del code[a]
            for ins in decode(objdump, elf.read(start, stop - start), start):
                code[ins.address] = ins
    return code


class Program:
    """QUILLRUN.elf read for the check: its code, routines, relocations and transient part."""

    def __init__(self, elf, objdump):
        self.elf = elf
        names = {sym[0]: sym[1] for sym in elf.symbols if sym[0]}
        self.transient = [(names["__transient_start"], names["__transient_end"]),
                          (names["__transient_zero_start"], names["__startup_stack_top"])]
        self.init_array = (names["__init_array_start"], names["__init_array_end"])
        # Routines marked STARTUP_CALLBACK: start-up hands them to a call that runs them and
        # returns, so their address may be taken although they are transient.
        self.startup_callbacks = (names.get("__startup_callbacks_start", 0),
                                  names.get("__startup_callbacks_end", 0))
        self.routines = self._routines()
        self.starts = [r[0] for r in self.routines]
        self.code = disassemble(elf, objdump, self.starts)
        # Names the compiler gave to functions and variables (the linker's are NOTYPE).
        self.symbol_kinds = {s[0] for s in elf.symbols if s[3] in (STT_FUNC, STT_OBJECT)}
        self.objects = sorted((s[1], s[1] + max(s[2], 1), s[0]) for s in elf.symbols
                              if s[3] == STT_OBJECT and s[0])

    def _routines(self):
        """[(start, end, name)] sorted: functions with their size, and the global labels of
        assembly code without one, which reach to the next symbol."""
        code_sections = {i for i, s in enumerate(self.elf.sections)
                         if s["flags"] & SHF_EXECINSTR and s["flags"] & SHF_ALLOC}
        found = {}
        for name, value, size, kind, bind, shndx in self.elf.symbols:
            if shndx not in code_sections or not name:
                continue
            if kind == STT_FUNC:
                found[value] = (name, size)
            elif kind == STT_NOTYPE and bind == STB_GLOBAL and not name.startswith("__"):
                found.setdefault(value, (name, 0))  # not the layout's own symbols
        starts = sorted(found)
        routines = []
        for i, start in enumerate(starts):
            name, size = found[start]
            end = start + size
            if not size:
                section = self.elf.section_at(start)
                end = section["addr"] + section["size"]
                if i + 1 < len(starts):
                    end = min(end, starts[i + 1])
            routines.append((start, end, name))
        return routines

    def pretend_transient(self, ranges):
        """Adds the [(first, end)] address ranges to the transient part."""
        self.transient.extend(ranges)

    def is_transient(self, address):
        return any(first <= address < end for first, end in self.transient)

    def routine_of(self, address):
        i = bisect.bisect_right(self.starts, address) - 1
        if i >= 0 and self.routines[i][0] <= address < self.routines[i][1]:
            return self.routines[i]
        return None

    def where(self, address):
        """address as routine+offset (or variable+offset) for the messages."""
        r = self.routine_of(address)
        if r is None:
            for first, end, name in self.objects:
                if first <= address < end:
                    return "%s+0x%x" % (name, address - first) if address > first else name
            return "0x%x" % address
        return "%s+0x%x" % (r[2], address - r[0]) if address > r[0] else r[2]

    def absolute_references(self):
        """[(where, what)] of every absolute address in loaded sections: the address of the
        reference and the address it holds.  The layout's own symbols (__stack_top and the
        like) are bounds, not pointers to what happens to start there: left out."""
        refs = []
        for offset, kind, symbol in self.elf.relocations:
            if symbol.startswith("__") and symbol not in self.symbol_kinds:
                continue
            if kind == R_386_32:
                refs.append((offset, struct.unpack("<I", self.elf.read(offset, 4))[0]))
            elif kind == R_386_16:
                refs.append((offset, struct.unpack("<H", self.elf.read(offset, 2))[0]))
        return sorted(refs)


def routines_reaching(program, boundaries):
    """Start addresses of the routines that may call or jump, directly or through others, to
    one of the boundaries."""
    edges = {}
    for ins in program.code.values():
        if ins.target is None:
            continue
        here, there = program.routine_of(ins.address), program.routine_of(ins.target)
        if here and there and here != there and ins.target == there[0]:
            edges.setdefault(there[0], set()).add(here[0])
    reached = set(boundaries)
    work = list(boundaries)
    while work:
        for caller in edges.get(work.pop(), ()):
            if caller not in reached:
                reached.add(caller)
                work.append(caller)
    return reached


def check(program):
    """The check's findings, one message each; empty when the resident part stands alone."""
    errors = []
    names = {r[2]: r[0] for r in program.routines}
    for b in BOUNDARIES:
        if b not in names:
            return ["%s is missing: the release point cannot be found" % b], set()
    boundaries = [names[b] for b in BOUNDARIES]
    reaching = routines_reaching(program, boundaries)

    # Where paths that run after the release begin, with why, for the messages.
    seeds = [(b, "%s runs after the release" % program.where(b)) for b in boundaries]
    for ins in program.code.values():
        r = program.routine_of(ins.address)
        if ins.target in reaching and r and r[0] in reaching and ins.mnemonic.startswith("call"):
            if r[0] <= ins.end < r[1]:
                seeds.append((ins.end, "after %s returns" % program.where(ins.target)))
    refs = program.absolute_references()
    for at, value in refs:
        if program.init_array[0] <= at < program.init_array[1]:
            continue  # constructors run at start-up, before main
        target = program.routine_of(value)
        if target and value == target[0]:
            if program.startup_callbacks[0] <= value < program.startup_callbacks[1]:
                continue
            if program.is_transient(value):
                errors.append("the address of %s is taken at %s, but %s is transient: it may "
                              "run on a vector after the release"
                              % (target[2], program.where(at), target[2]))
            else:
                seeds.append((value, "its address is taken at %s" % program.where(at)))
        elif program.is_transient(value) and not program.is_transient(at) and \
                program.routine_of(at) is None:
            errors.append("resident data at %s holds %s, an address in the transient part"
                          % (program.where(at), program.where(value)))

    ref_at = [at for at, _ in refs]
    visited = set()
    work = list(seeds)
    while work:
        address, why = work.pop()
        if address in visited:
            continue
        visited.add(address)
        ins = program.code.get(address)
        if ins is None:
            errors.append("no instruction starts at %s (%s)" % (program.where(address), why))
            continue
        if program.is_transient(address):
            errors.append("%s runs after the release (%s) but is transient"
                          % (program.where(address), why))
            continue
        i = bisect.bisect_left(ref_at, ins.address)
        while i < len(refs) and refs[i][0] < ins.end:
            if program.is_transient(refs[i][1]):
                errors.append("%s uses %s, which is transient, after the release"
                              % (program.where(address), program.where(refs[i][1])))
            i += 1
        for successor, reason in successors(program, ins, why, errors):
            if ins.target == successor and program.is_transient(successor):
                errors.append("%s %s %s, which is transient, after the release"
                              % (program.where(address),
                                 "calls" if ins.mnemonic.startswith("call") else "jumps to",
                                 program.where(successor)))
            else:
                work.append((successor, reason))
    return sorted(set(errors)), visited


def successors(program, ins, why, errors):
    """The instructions that may run right after ins, each with why it runs after the
    release; a near jump through a register or memory is reported, since its destinations
    are unknown."""
    m = ins.mnemonic
    r = program.routine_of(ins.address)
    here = program.where(ins.address)
    fall = []
    if r is not None and r[0] <= ins.end < r[1]:
        fall = [(ins.end, why)]
    if m.startswith("ret") or m.startswith("iret") or m.startswith("lret") or m == "hlt":
        return []
    if m == "(bad)":
        errors.append("%s cannot be decoded, yet runs after the release (%s)" % (here, why))
        return []
    if m.startswith("ljmp"):
        return []  # to another segment: not the program's code
    if m.startswith("lcall"):
        return fall
    if ins.target is not None:
        call = m.startswith("call")
        into = (ins.target, "called from %s" % here if call else why)
        if m in ("jmp", "jmpw", "jmpl"):
            return [into]
        return [into] + fall
    if m.startswith("call"):
        return fall  # through a pointer: every routine whose address is taken is checked
    if m.startswith("jmp"):
        errors.append("%s jumps through %s after the release: the check cannot follow it"
                      % (here, ins.operands))
        return []
    return fall


def resident_files(map_path):
    """{input file: [(first, end)]} of the loaded sections that the link map places from the
    resident part's files."""
    with open(map_path) as f:
        text = f.read()
    # What comes before lists the sections that the link discarded.
    text = text[text.index("Linker script and memory map"):]
    files = {}
    # " .text.name 0x... 0x... file", the address on the next line when the name is long; only
    # what is loaded, not the debugging sections.
    for m in re.finditer(r"^ (\.(text|rodata|data|bss)\S*)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)"
                         r"\s+(\S+)$", text, re.M):
        first, size, path = int(m.group(3), 16), int(m.group(4), 16), m.group(5)
        if size and RESIDENT_FILE.search(path):
            files.setdefault(path, []).append((first, first + size))
    return files


def self_test(elf, objdump, map_path):
    """The check must pass as linked, and find fault with each resident file pretended
    transient."""
    errors, _ = check(Program(elf, objdump))
    if errors:
        print("FAIL: the check does not pass as linked:\n  " + "\n  ".join(errors))
        return 1
    files = resident_files(map_path)
    if not files:
        print("FAIL: the link map names no file of a resident/ folder")
        return 1
    failed = 0
    for path in sorted(files):
        program = Program(elf, objdump)
        program.pretend_transient(files[path])
        errors, _ = check(program)
        name = os.path.basename(path)
        if errors:
            print("ok: %s transient: %s" % (name, errors[0]))
        else:
            failed += 1
            print("FAIL: with %s transient the check finds nothing" % name)
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--elf", required=True)
    parser.add_argument("--objdump", default="objdump")
    parser.add_argument("--map", help="the link map, for --self-test")
    parser.add_argument("--self-test", action="store_true")
    parser.add_argument("--remove-on-failure", nargs="*", default=[], metavar="FILE")
    args = parser.parse_args()
    elf = Elf(args.elf)
    if args.self_test:
        if not args.map:
            parser.error("--self-test needs --map")
        return self_test(elf, args.objdump, args.map)
    program = Program(elf, args.objdump)
    first, end = program.transient[0]
    if end <= first:
        print("FAIL: %s has no transient part" % os.path.basename(args.elf))
        return 1
    errors, visited = check(program)
    for e in errors:
        print("FAIL: " + e)
    routines = {program.routine_of(a)[2] for a in visited if program.routine_of(a)}
    print("%d instructions in %d routines may run after the release; transient part %d bytes"
          % (len(visited), len(routines), end - first))
    print("after the release: " + " ".join(sorted(routines)))
    if errors:
        for path in args.remove_on_failure:
            if os.path.exists(path):
                os.remove(path)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
