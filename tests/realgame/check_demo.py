"""The demo readers against files written the way the games write them (label unit): the real
runs' demos are a single LZW block of fewer than 512 strings, so they never reach the wider
codes, the restart of the delta coding after 2520 records or a stored block; these do.

The encoder here is the plain dictionary form of the format that demo.lzw_decode reads: the
n-th code (from 0) is (256 + n).bit_length() bits wide, so the width grows when the number of
the next string reaches a power of two."""

import random
import struct
import unittest

import demo


def lzw_encode(data):
    """An LZW block of data: uint16 length, uint16 string count, the codes' bit fields."""
    table = {bytes([i]): i for i in range(256)}
    codes, word = [], b""
    for byte in data:
        longer = word + bytes([byte])
        if longer in table:
            word = longer
            continue
        codes.append(table[word])
        table[longer] = 256 + len(codes) - 1
        word = bytes([byte])
    codes.append(table[word])
    bits = pos = 0
    for n, code in enumerate(codes):
        bits |= code << pos
        pos += (256 + n).bit_length()
    return (struct.pack("<HH", len(data), 256 + len(codes))
            + bits.to_bytes((pos + 7) // 8 + 1, "little"))


def duke_file(records, stored=False, players=1):
    """A Duke Nukem 3D 1.3D demo of records (DukeRecord tuples, the players' records of a tic in
    turn): each run of 2520 records its first tic whole and the others as byte differences from
    the same player's record of the tic before, in chunks of at most 16384 bytes."""
    raw = bytearray()
    for start in range(0, len(records), demo.DUKE_DELTA_RUN):
        run = [demo.DUKE_RECORD.pack(*r) for r in records[start:start + demo.DUKE_DELTA_RUN]]
        raw += b"".join(run[:players])
        for prev, rec in zip(run, run[players:]):
            raw += bytes((a - b) & 0xFF for a, b in zip(rec, prev))
    out = demo.DUKE_HEADER.pack(len(records), 0, 0, 1, 0, players, 0, 0, 0, 0)
    for at in range(0, len(raw), 16384):
        piece = bytes(raw[at:at + 16384])
        block = struct.pack("<HH", len(piece), 0) + piece if stored else lzw_encode(piece)
        out += struct.pack("<h", len(block)) + block
    return out


class LzwBlocks(unittest.TestCase):
    CASES = [
        ("one byte", b"A"),
        ("a run: each code the string just begun (KwKwK)", b"a" * 3000),
        ("random over 4 letters: past 512, 1024 and 2048 strings",
         bytes(random.Random(1).choice(b"abcd") for _ in range(12000))),
        ("random bytes", bytes(random.Random(2).randrange(256) for _ in range(3000))),
    ]

    def test_round_trip(self):
        for what, data in self.CASES:
            with self.subTest(what):
                self.assertEqual(demo.lzw_decode(lzw_encode(data)), data)

    def test_the_bad_ones_are_refused(self):
        good = lzw_encode(b"abcabcabcabc")
        for what, block in [("cut inside a code", good[:6]),
                            ("a length the codes do not give", b"\x05" + good[1:]),
                            ("a code of a string not yet made", struct.pack("<HHH", 2, 258, 300)),
                            ("a stored block shorter than it says", b"\x09\x00\x00\x00abc")]:
            with self.subTest(what):
                self.assertRaises(demo.DemoError, demo.lzw_decode, block)


class DukeDemos(unittest.TestCase):
    def records(self, count):
        rnd = random.Random(count)
        return [demo.DukeRecord(rnd.randint(-127, 127), 0, rnd.choice([0, 384, -384, 2880]),
                                rnd.choice([0, 0, 1024]), rnd.choice([0, 4, 1 << 29, 12 << 8]))
                for _ in range(count)]

    def test_every_record_back(self):
        # 3000 records: a second delta run, and chunks split inside a record.
        for count, stored in [(1, False), (208, False), (3000, False), (3000, True)]:
            with self.subTest(count=count, stored=stored):
                records = self.records(count)
                header, back = demo.duke_demo(duke_file(records, stored))
                self.assertEqual(header.records, count)
                self.assertEqual(back, records)

    def test_each_player_gets_its_own_records(self):
        # Two and four players: each record a difference from its own player's record, past a
        # second delta run.
        for players, tics in [(2, 208), (2, 1500), (4, 700)]:
            with self.subTest(players=players, tics=tics):
                own = [self.records(tics + p) for p in range(players)]
                records = [own[p][t] for t in range(tics) for p in range(players)]
                header, back = demo.duke_demo(duke_file(records, players=players))
                self.assertEqual(header.multimode, players)
                self.assertEqual(demo.duke_players(header, back),
                                 [own[p][:tics] for p in range(players)])

    def test_a_count_that_disagrees_is_refused(self):
        data = bytearray(duke_file(self.records(10)))
        data[0] = 11
        self.assertRaises(demo.DemoError, demo.duke_demo, bytes(data))
        # Three records are no whole tic of two players.
        self.assertRaises(demo.DemoError, demo.duke_demo,
                          duke_file(self.records(3), players=2))


class SwDemos(unittest.TestCase):
    def test_records_without_the_padding(self):
        records = [demo.SwRecord(384, -15, 8, -1, 1 << 17), demo.SwRecord(0, 0, 0, 0, 0)]
        body = b"".join(demo.SW_RECORD.pack(*r) for r in records)
        data = bytes(demo.SW_HEADER_SIZE) + body + demo.SW_PAD * (demo.SW_BLOCK - 2)
        self.assertEqual(demo.sw_demo(data), records)
        self.assertRaises(demo.DemoError, demo.sw_demo, data[:-1])


if __name__ == "__main__":
    unittest.main(verbosity=2)
