"""MCBWALK.COM's output (bench/mcbwalk.cpp) read back, for the benchmark and the real-game
tests: its psp line, one line per memory control block of the chain and the largest block DOS
can allocate."""

import re

PARAGRAPH = 16


def parse(text):
    """(the psp line's fields, [(mcb, owner, paragraphs, name)], the largest block in bytes); the
    fields and the largest block are None where the output has no such line."""
    psp = largest = None
    blocks = []
    for line in text.splitlines():
        words = line.split()
        if not words:
            continue
        if words[0] == "psp":
            psp = {words[i]: int(words[i + 1], 16) for i in range(0, len(words), 2)}
        elif words[0] == "mcb":
            # A block's name is whatever its bytes say, nothing at all among them.
            name = words[8] if len(words) > 8 else ""
            blocks.append((int(words[1], 16), int(words[4], 16), int(words[6]), name))
        elif words[0] == "largest":
            largest = int(words[1]) * PARAGRAPH
    return psp, blocks, largest


def chain(text):
    """The output without the names of free blocks, which are whatever the block's last owner
    left there: what stays the same when the chain does."""
    return re.sub(r"(owner 0000 paragraphs \d+) name .*", r"\1", text)
