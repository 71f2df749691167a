"""Two-player network and null-modem games of the real shareware Duke Nukem 3D 1.3D through its
network launcher COMMIT.EXE, both ways round: QUILLRUN -launch COMMIT.EXE with COMMIT.DAT's
LAUNCHNAME = DUKE3D.EXE (Quillrun first), and COMMIT -launch DUKE3D.EXE with LAUNCHNAME =
QUILLRUN (COMMIT first).  Each machine's TSRMOUSE plays its own script; the demo that both
machines record (the same file) holds each player's records in turn, and each player's must be
exactly its own machine's mouse, tic by tic.  In an IPX game COMMIT's "Console is player N"
names the machine's player; over null-modem nothing does, so the one order of the two players
that fits both scripts is taken, and the scripts differ from the first record on.  A machine
alone shows COMMIT.DAT's vector refused for -vector and the command line's room for COMMIT; and
Shadow Warrior's own COMMIT runs a network game of one.

Every case is a CTest test of its own (net_<case>, about 20 s a game of two, 2 to 8 s the
others; see CMakeLists.txt)."""

import demo
import launchrun
import netgame
import realgame
import test_sw
from netgame import Pair
from test_duke import FIRE, LEVEL_TICS, MAX_TURN, R, ZERO

DUKE = realgame.DUKE
QUILLRUN_FIRST = "QUILLRUN -launch COMMIT.EXE"
COMMIT_FIRST = "COMMIT -launch DUKE3D.EXE"

# Each machine's mouse: moving before turning (the speeds are rotated by the player's angle),
# and a press of the left button (Fire) at a tic of its own.
MICE = ["0,-3 0,3 8,0 -40,0 -presses 0,0,0,0,1,1,0",
        "0,3 0,-1 -8,0 16,0 100,0 -presses 0,0,0,0,0,1,0"]
# The records each script gives, then ZERO to the level's end.
RECORDS = [[R(fvel=384), R(fvel=-384), R(32), R(-MAX_TURN), R(bits=FIRE), R(bits=FIRE)],
           [R(fvel=-384), R(fvel=128), R(-32), R(64), R(MAX_TURN), R(bits=FIRE)]]

# The longest command line that leaves COMMIT its 13 characters: Quillrun's tail to COMMIT of
# 113, the block's address of 6 digits in DOSBox (tail_limit shows both); the extra /nm
# switches change nothing in the game.
LIMIT_TAIL = 113
ADDRESS_DIGITS = 6
# What COMMIT appends in DOSBox: " -net" and a number of 5 digits.
COMMIT_ADDS = 11


def padding(arguments, tail):
    """Switches that make Quillrun's tail to COMMIT, for the game's arguments, exactly tail
    characters long: /nm again and again, then /n with as many m's as make up the rest."""
    room = tail - len(" " + arguments) - len(" -control ") - ADDRESS_DIGITS
    words = []
    while room >= 8:
        words.append("/nm")
        room -= 4
    if room > 0:
        words.append("/n" + "m" * (room - 3) if room > 3 else "/nm")
    return " ".join(words)


PAD = padding(DUKE.arguments, LIMIT_TAIL)
LIMIT_MESSAGE = ("ERROR: could not run COMMIT.EXE:\n"
                 "  its command line would be %d characters: COMMIT adds up to 13 more (-net\n"
                 "  and an address) for the game, and DOS passes at most 126, so 113 is the "
                 "most.\n  Leave out some of the game's arguments.\n"
                 "The game was not started.\n") % (LIMIT_TAIL + 1)

# Shadow Warrior's one player: moving, turning, Fire held for two tics (then the walk out of the
# level that the runner adds).
SW_MOUSE = "0,-3 -8,0 0,0 0,0 0,0 -presses 0,0,1,1,0"
SW_RECORDS = [test_sw.R(384), test_sw.R(angvel=-8), test_sw.R(bits=test_sw.FIRE),
              test_sw.R(bits=test_sw.FIRE), test_sw.ZERO]

CASES = [
    Pair("quillrun_first_ipx", DUKE, "ipx", QUILLRUN_FIRST, "DUKE3D.EXE", MICE,
         doc="QUILLRUN -launch COMMIT.EXE over IPX: Quillrun on 0x60, COMMIT after it"),
    Pair("commit_first_ipx", DUKE, "ipx", COMMIT_FIRST, "QUILLRUN", MICE,
         doc="COMMIT -launch DUKE3D.EXE over IPX, LAUNCHNAME = QUILLRUN: Quillrun on 0x61"),
    Pair("quillrun_first_serial", DUKE, "serial", QUILLRUN_FIRST, "DUKE3D.EXE", MICE,
         after=PAD,
         doc="QUILLRUN -launch COMMIT.EXE over null-modem with the longest tail COMMIT takes"),
    Pair("commit_first_serial", DUKE, "serial", COMMIT_FIRST, "QUILLRUN", MICE,
         doc="COMMIT -launch DUKE3D.EXE over null-modem, LAUNCHNAME = QUILLRUN"),
    Pair("commit_vector", DUKE, "ipx", QUILLRUN_FIRST, "DUKE3D.EXE", MICE, vector="0x60",
         doc="COMMIT.DAT's VECTOR = 0x60 with Quillrun first: Quillrun leaves it to COMMIT"),
    # A game of one with GAME.COM as LAUNCHNAME, which prints what it gets: COMMIT's own limit
    # (126 for the game, 115 of them its own), and Quillrun's, one character either side.
    Pair("tail_limit", DUKE, "ipx", QUILLRUN_FIRST, "GAME.COM", ["0,0"],
         doc="COMMIT's tail for the game, and Quillrun's limit for COMMIT"),
    Pair("vector_refused", DUKE, "ipx", QUILLRUN_FIRST, "DUKE3D.EXE", ["0,0"], vector="0x61",
         doc="-vector with COMMIT's vector is refused"),
    # Shadow Warrior's own COMMIT (1.4) starts a game of two as Duke's does, but on the tests'
    # one-sector level SW.EXE's two-player game never ends, without Quillrun as well: its
    # demo is never written.  A network game of one player shows COMMIT and Quillrun together.
    Pair("sw_commit_first", realgame.SW, "ipx", "COMMIT -launch SW.EXE", "QUILLRUN",
         [SW_MOUSE], doc="Shadow Warrior's COMMIT -launch SW.EXE, a game of one over IPX"),
]

# What each case's QUILLRUN says before COMMIT or the game, the vector the game finds and the
# program that QUILLRUN returns from.
VECTOR_LEFT = "Vector 0x60 is left to COMMIT: COMMIT.DAT gives it VECTOR = 0x60."
EXPECT = {
    "quillrun_first_ipx": ([], 0x60, "COMMIT.EXE"),
    "commit_first_ipx": ([], 0x61, "DUKE3D.EXE"),
    "quillrun_first_serial": ([], 0x60, "COMMIT.EXE"),
    "commit_first_serial": ([], 0x61, "DUKE3D.EXE"),
    "commit_vector": ([VECTOR_LEFT], 0x61, "COMMIT.EXE"),
    "sw_commit_first": ([], 0x61, "SW.EXE"),
}

VECTOR_REFUSED = ("ERROR: vector 0x61 is COMMIT's: COMMIT.DAT gives it VECTOR = 0x61,\n"
                  "and COMMIT takes it for its network driver, so the game's requests would go\n"
                  "to COMMIT. Give COMMIT VECTOR = ~ in COMMIT.DAT, or choose another vector.\n")


def player_records(test, results):
    """Each machine's records from the demo that both machines wrote alike, by COMMIT's player
    number where it says it, else in the one order of the players that fits the scripts."""
    test.assertIsNotNone(results[0].demo, results[0].text)
    test.assertEqual(results[0].demo, results[1].demo, "the machines' demos differ")
    header, records = demo.duke_demo(results[0].demo)
    test.assertEqual(header.multimode, 2)
    players = demo.duke_players(header, records)
    for own in players:
        test.assertEqual(len(own), LEVEL_TICS)
    consoles = [r.console for r in results]
    if None not in consoles:
        test.assertEqual(sorted(consoles), [1, 2], consoles)
        return [players[c - 1] for c in consoles]
    fits = [tuple(r) for r in players[0][:len(RECORDS[1])]] == RECORDS[1]
    return players[::-1] if fits else players


def check_machine(test, result, quillrun, vector, returned):
    """One machine's run: QUILLRUN's lines, the game's on the vector, the return line, and the
    vector table and memory after the run as before it."""
    text = result.text
    lines = text.split("\n")
    at = lines.index(realgame.BANNER[0])
    test.assertEqual(lines[at:at + len(realgame.BANNER)], realgame.BANNER, text)
    at += len(realgame.BANNER)
    test.assertEqual(lines[at:at + 2 + len(quillrun)],
                     ["Configuration File: " + result.game.cfg, realgame.READY] + quillrun, text)
    test.assertIn(realgame.EXTERNAL % vector, lines, text)
    test.assertEqual([l for l in lines if l][-1], "Returned from " + returned, text)
    test.assertEqual(result.changed_vectors(), [], text)
    test.assertIsNotNone(result.free_before, result.mem_before)
    test.assertEqual(result.free_after, result.free_before)
    test.assertEqual(result.largest_after, result.largest_before)
    test.assertEqual(result.chain_after, result.chain_before)


def check_tail_limit(test, pair):
    """COMMIT started directly passes 126 characters to the game and fails on 127; Quillrun
    gives it 113 and refuses 114, and the game then gets 124."""
    own = "a" * (realgame.DOS_TAIL - COMMIT_ADDS - 1)
    at_limit = "%s %s %s" % (QUILLRUN_FIRST, DUKE.arguments, PAD)
    (fits, too_long, refused, limit), changed = netgame.run_single(
        pair, ["COMMIT " + own, "COMMIT %sa" % own, at_limit + "m", at_limit])
    game = launchrun.GameReport(fits)
    test.assertEqual(game.args, [own, "-net", game.args[-1]], fits)
    test.assertEqual(len(game.tail), realgame.DOS_TAIL, fits)
    test.assertIn("ErrorNumber: 8 Not enough memory", too_long)
    test.assertNotIn("GAME: ", too_long)
    test.assertTrue(refused.endswith(LIMIT_MESSAGE), refused)
    test.assertNotIn("COMMIT Device Driver", refused)
    game = launchrun.GameReport(limit)
    test.assertEqual(game.args[:-4], (DUKE.arguments + " " + PAD).split(), limit)
    test.assertEqual([game.args[-4], game.args[-2]], ["-control", "-net"], limit)
    test.assertEqual(len(game.tail), LIMIT_TAIL + COMMIT_ADDS, limit)
    test.assertEqual(changed, [])


def check_vector_refused(test, pair):
    (text,), changed = netgame.run_single(pair, [
        "QUILLRUN -vector 0x61 -launch COMMIT.EXE " + DUKE.arguments])
    test.assertIn(VECTOR_REFUSED, text)
    test.assertTrue(text.rstrip("\n").endswith("The game was not started."), text)
    test.assertNotIn("COMMIT Device Driver", text)
    test.assertEqual(changed, [])


def check(test, pair):
    if pair.name in SINGLE:
        SINGLE[pair.name](test, pair)
        return
    results = netgame.run_pair(pair)
    quillrun, vector, returned = EXPECT[pair.name]
    for result in results:
        with test.subTest(machine=results.index(result)):
            check_machine(test, result, quillrun, vector, returned)
    if pair.game is realgame.SW:
        records = [r[:4] + (r.bits & ~test_sw.SPACE_BAR,) for r in results[0].records]
        test.assertEqual(records[:len(SW_RECORDS)], SW_RECORDS)
        return
    for machine, own in enumerate(player_records(test, results)):
        expected = RECORDS[machine] + [ZERO] * (LEVEL_TICS - len(RECORDS[machine]))
        test.assertEqual([tuple(r) for r in own], expected, "machine %d's player" % machine)


SINGLE = {"tail_limit": check_tail_limit, "vector_refused": check_vector_refused}

if __name__ == "__main__":
    netgame.main(CASES, check)
