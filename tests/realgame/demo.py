"""Readers of the demo files that the real games record: one record per game tic and player, the
input the game derived from the control block in that tic.

    duke_demo(data)  -> DukeDemo: header fields and a list of DukeRecord (Duke Nukem 3D 1.3D)
    duke_players(header, records) -> one list of DukeRecord per player
    sw_demo(data)    -> SwDemo: the list of SwRecord (Shadow Warrior 1.2)
"""

import collections
import struct

# --- Duke Nukem 3D 1.3D --------------------------------------------------------------------

DUKE_HEADER = struct.Struct("<iBBBBhhiii")
DukeHeader = collections.namedtuple(
    "DukeHeader", "records volume level skill coop multimode monsters_off respawn_monsters "
    "respawn_items respawn_inventory")
DUKE_RECORD = struct.Struct("<bbhhI")
# avel: turn; horz: looking up and down; fvel, svel: the motion in world x and y (the player's
# forward and side speeds rotated by its angle); bits: the digital functions.
DukeRecord = collections.namedtuple("DukeRecord", "avel horz fvel svel bits")
# The records are written in calls of at most this many.  A game of `multimode` players records
# each tic as that many records, one per player in turn; in each call the first tic's records are
# whole and every later record is each byte's difference from the same player's record of the
# tic before.
DUKE_DELTA_RUN = 2520


class DemoError(Exception):
    """The file is not a demo of the expected format."""


def lzw_decode(block):
    """One LZW block: uint16 uncompressed length, uint16 string count (0: the bytes follow as
    they are), then codes as little-endian bit fields, 9 bits wide at first and a bit wider
    each time the number of the next string reaches the next power of two."""
    if len(block) < 4:
        raise DemoError("LZW block of %d bytes" % len(block))
    length, strings = struct.unpack_from("<HH", block)
    if strings == 0:
        data = block[4:4 + length]
        if len(data) != length:
            raise DemoError("stored block shorter than its %d bytes" % length)
        return data
    bits = int.from_bytes(block[4:], "little")
    avail = (len(block) - 4) * 8
    table = {i: bytes([i]) for i in range(256)}
    out = bytearray()
    pos, width, prev = 0, 9, None
    nxt = 256
    while nxt < strings:
        if pos + width > avail:
            raise DemoError("LZW block ends inside a code")
        code = (bits >> pos) & ((1 << width) - 1)
        pos += width
        if code in table:
            entry = table[code]
        elif code == nxt - 1 and prev is not None:
            # The string that this code completes: the previous one and its own first byte.
            entry = prev + prev[:1]
        else:
            raise DemoError("LZW code %d before string %d exists" % (code, nxt))
        if prev is not None:
            table[nxt - 1] = prev + entry[:1]
        out += entry
        prev = entry
        nxt += 1
        if nxt >= (1 << width):
            width += 1
    if len(out) != length:
        raise DemoError("LZW block gave %d bytes, its header says %d" % (len(out), length))
    return bytes(out)


def duke_demo(data):
    """Decodes a Duke Nukem 3D 1.3D demo file: a 24-byte header, then chunks (int16 length, an
    LZW block) whose bytes are the 10-byte records, the players' records of a tic in turn."""
    if len(data) < DUKE_HEADER.size:
        raise DemoError("demo of %d bytes has no header" % len(data))
    header = DukeHeader(*DUKE_HEADER.unpack_from(data))
    players = header.multimode
    if players < 1 or DUKE_DELTA_RUN % players:
        raise DemoError("a demo of %d players" % players)
    raw = bytearray()
    at = DUKE_HEADER.size
    while at < len(data):
        if at + 2 > len(data):
            raise DemoError("chunk length cut off at byte %d" % at)
        (length,) = struct.unpack_from("<h", data, at)
        at += 2
        if length <= 0 or at + length > len(data):
            raise DemoError("chunk of %d bytes at byte %d does not fit" % (length, at))
        raw += lzw_decode(data[at:at + length])
        at += length
    if len(raw) % DUKE_RECORD.size:
        raise DemoError("%d bytes are no whole number of records" % len(raw))
    if len(raw) // DUKE_RECORD.size % players:
        raise DemoError("%d records are no whole number of tics of %d players"
                        % (len(raw) // DUKE_RECORD.size, players))
    whole = []
    for i in range(0, len(raw), DUKE_RECORD.size):
        rec = bytearray(raw[i:i + DUKE_RECORD.size])
        n = i // DUKE_RECORD.size
        if n % DUKE_DELTA_RUN >= players:
            rec = bytearray((a + b) & 0xFF for a, b in zip(rec, whole[n - players]))
        whole.append(rec)
    records = [DukeRecord(*DUKE_RECORD.unpack(bytes(rec))) for rec in whole]
    if len(records) != header.records:
        raise DemoError("%d records decoded, the header says %d" % (len(records), header.records))
    return header, records


def duke_players(header, records):
    """The records of each player of a demo, in the players' order (COMMIT's "Console is player
    N" is list N - 1 in a network game), one record per tic."""
    return [records[p::header.multimode] for p in range(header.multimode)]


# --- Shadow Warrior 1.2 ----------------------------------------------------------------------

SW_HEADER_SIZE = 75
SW_RECORD = struct.Struct("<hhbbI")
# vel, svel: the forward and side speeds rotated by the player's angle into world x and y;
# angvel: turn; aimvel: looking up and down; bits: the digital functions.
SwRecord = collections.namedtuple("SwRecord", "vel svel angvel aimvel bits")
SW_BLOCK = 2048
SW_PAD = b"\xff" * SW_RECORD.size


def sw_demo(data):
    """Decodes a Shadow Warrior 1.2 demo file: a 75-byte header, then 10-byte records in blocks
    of SW_BLOCK, the last padded with records of 0xFF bytes (left out here)."""
    body = data[SW_HEADER_SIZE:]
    if len(data) < SW_HEADER_SIZE or len(body) % SW_RECORD.size:
        raise DemoError("%d bytes are no header and whole records" % len(data))
    chunks = [body[i:i + SW_RECORD.size] for i in range(0, len(body), SW_RECORD.size)]
    while chunks and chunks[-1] == SW_PAD:
        chunks.pop()
    return [SwRecord(*SW_RECORD.unpack(c)) for c in chunks]
