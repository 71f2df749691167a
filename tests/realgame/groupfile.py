"""Small group files of our own for the real Build games: just enough data for the engine to
start a level, no art but one tile.

    duke_grp()  -> bytes of a DUKE3D.GRP whose E1L1.MAP is one room that ends the level by itself
    sw_grp()    -> bytes of an SW.GRP whose first level is one room inside a ring that ends it

A group file is the 12-byte signature "KenSilverman", a 32-bit file count, a 16-byte entry per
file (its name NUL-padded to 12 bytes and its 32-bit size), then the files' data in that order.
"""

import math
import struct

SIGNATURE = b"KenSilverman"

# The engine's angle units: 2048 to the circle; 0 faces east (+x), 512 south (+y).
ANGLES = 2048
# The engine's sine table is scaled to 16384.
SINE_ONE = 16384
SHADES = 32


def group(files):
    """A group file of files, a list of (name, data)."""
    head = SIGNATURE + struct.pack("<i", len(files))
    for name, data in files:
        raw = name if isinstance(name, bytes) else name.encode("ascii")
        if len(raw) > 12:
            raise ValueError("a group file's names hold 12 bytes: %r" % name)
        head += raw.ljust(12, b"\0") + struct.pack("<i", len(data))
    return head + b"".join(data for _, data in files)


def sine(i):
    """The engine's sine table entry i (of ANGLES)."""
    return int(round(SINE_ONE * math.sin(2 * math.pi * i / ANGLES)))


def tables_dat():
    """TABLES.DAT: sine table, radar angles, two 8x8 text fonts, brightness table."""
    sines = struct.pack("<%dh" % ANGLES, *(sine(i) for i in range(ANGLES)))
    radar = struct.pack("<640h", *(int(math.atan((i - 639.5) / 160.0) * -64 / math.pi)
                                   for i in range(640)))
    fonts = bytes(2048)
    bright = bytes(min(255, i * 4) for i in range(256)) * 4
    return sines + radar + fonts + bright


def palette_dat():
    """PALETTE.DAT: a grey palette, SHADES shade tables (each darker by index) and an all-zero
    translucency table."""
    pal = bytes(v for i in range(256) for v in (i >> 2,) * 3)
    shades = bytes(max(0, i - s * 8) for s in range(SHADES) for i in range(256))
    return pal + struct.pack("<h", SHADES) + shades + bytes(65536)


def lookup_dat():
    """LOOKUP.DAT: no extra palette lookups, then the five special palettes (grey)."""
    pal = bytes(v for i in range(256) for v in (i >> 2,) * 3)
    return bytes([0]) + pal * 5


def tiles_art(size=8):
    """TILES000.ART holding tile 0 alone, size x size pixels of one colour."""
    head = struct.pack("<4i", 1, 1, 0, 0)
    return head + struct.pack("<hhi", size, size, 0) + bytes([100]) * (size * size)


def sector(wallptr, wallnum, ceilingz, floorz, lotag=0, extra=-1):
    """One 40-byte sector of map format 7, every surface tile 0."""
    return struct.pack("<hhiihhhhbBBBhhbBBBBBhhh", wallptr, wallnum, ceilingz, floorz,
                       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, lotag, 0, extra)


def wall(x, y, point2, nextwall=-1, nextsector=-1, extra=-1):
    """One 32-byte wall of map format 7, tile 0."""
    return struct.pack("<iihhhhhhbBBBBBhhh", x, y, point2, nextwall, nextsector, 0, 0, 0,
                       0, 0, 8, 8, 0, 0, 0, 0, extra)


def square(half, first):
    """The corners of a square of half-side half, clockwise as the engine wants an outer loop
    (y grows southwards), as (x, y, point2) with wall numbers from first."""
    corners = [(-half, -half), (half, -half), (half, half), (-half, half)]
    return [(x, y, first + (i + 1) % 4) for i, (x, y) in enumerate(corners)]


CEILING_Z, FLOOR_Z = -(128 << 8), 0
EYE_Z = FLOOR_Z - (40 << 8)


def map_file(sectors, walls, start=(0, 0, EYE_Z), angle=0, start_sector=0):
    """A map of format 7 with no sprites: the player starts at start facing angle."""
    x, y, z = start
    return (struct.pack("<iiiihhH", 7, x, y, z, angle, start_sector, len(sectors))
            + b"".join(sectors) + struct.pack("<H", len(walls)) + b"".join(walls)
            + struct.pack("<H", 0))


# A sector with this lotag ends the Duke Nukem 3D level by itself, whether the player moves or
# not (after about 208 tics): every run records the same stretch of tics.
DUKE_END_BY_ITSELF = -2


def duke_map(half=4096):
    """E1L1.MAP: one square room whose only sector ends the level by itself."""
    walls = [wall(x, y, p) for x, y, p in square(half, 0)]
    return map_file([sector(0, 4, CEILING_Z, FLOOR_Z, DUKE_END_BY_ITSELF)], walls)


def duke_grp():
    return group([("TABLES.DAT", tables_dat()), ("PALETTE.DAT", palette_dat()),
                  ("LOOKUP.DAT", lookup_dat()), ("TILES000.ART", tiles_art()),
                  ("E1L1.MAP", duke_map())])


# Shadow Warrior's level exit: walking into a sector with this lotag ends the level.
SW_LEVEL_EXIT = 116
# The shareware looks its first level up with a byte 0xFF after the name.
SW_FIRST_LEVEL = b"$BULLET.MAP\xff"


def sw_map(inner=256, outer=4096):
    """The first level: the player starts in a small square sector; the ring around it, out to
    a square wall, is the level exit, so any walk of a few steps ends the level.  Shadow Warrior
    reads sectors' and walls' extra fields as effect flags: they stay 0."""
    ring = [wall(x, y, p, extra=0) for x, y, p in square(outer, 0)]
    inner_pts = [(x, y) for x, y, _ in square(inner, 0)]    # clockwise: the inner sector
    hole_pts = inner_pts[::-1]                               # anticlockwise: the ring's hole
    # Hole wall i (number 4 + i) runs hole_pts[i] -> hole_pts[i + 1]; inner wall k (8 + k)
    # runs the same line the other way, from hole_pts[i + 1]: each is the other's next wall.
    hole = [wall(*hole_pts[i], 4 + (i + 1) % 4, nextwall=8 + inner_pts.index(
        hole_pts[(i + 1) % 4]), nextsector=1, extra=0) for i in range(4)]
    inside = [wall(*inner_pts[k], 8 + (k + 1) % 4, nextwall=4 + (hole_pts.index(
        inner_pts[k]) - 1) % 4, nextsector=0, extra=0) for k in range(4)]
    sectors = [sector(0, 8, CEILING_Z, FLOOR_Z, SW_LEVEL_EXIT, extra=0),
               sector(8, 4, CEILING_Z, FLOOR_Z, 0, extra=0)]
    return map_file(sectors, ring + hole + inside, start_sector=1)


def sw_grp():
    return group([("TABLES.DAT", tables_dat()), ("PALETTE.DAT", palette_dat()),
                  ("TILES000.ART", tiles_art()), (SW_FIRST_LEVEL, sw_map())])
