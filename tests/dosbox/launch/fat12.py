"""A 1.44 MB FAT12 floppy image built in memory, for files that need DOS attributes.

DOSBox's folder mounts report every file as a plain archive file, so a file with the hidden or
system attribute has to live on a disk image that DOSBox mounts with IMGMOUNT.
"""

import struct

SECTOR = 512
SECTORS = 2880
FAT_SECTORS = 9
ROOT_ENTRIES = 224
ROOT_SECTORS = ROOT_ENTRIES * 32 // SECTOR
DATA_START = 1 + 2 * FAT_SECTORS + ROOT_SECTORS

ATTR_HIDDEN = 0x02
ATTR_SYSTEM = 0x04
ATTR_ARCHIVE = 0x20


def _boot_sector():
    bpb = struct.pack('<3s8sHBHBHHBHHHII', b'\xeb\x3c\x90', b'QRTEST  ', SECTOR, 1, 1, 2,
                      ROOT_ENTRIES, SECTORS, 0xF0, FAT_SECTORS, 18, 2, 0, 0)
    ext = struct.pack('<BBBI11s8s', 0, 0, 0x29, 0x12345678, b'NO NAME    ', b'FAT12   ')
    sector = bytearray(SECTOR)
    sector[:len(bpb) + len(ext)] = bpb + ext
    sector[510:512] = b'\x55\xaa'
    return sector


def _short_name(name):
    base, _, ext = name.upper().partition('.')
    if not 1 <= len(base) <= 8 or len(ext) > 3:
        raise ValueError('not an 8.3 name: %r' % name)
    return base.ljust(8).encode('ascii') + ext.ljust(3).encode('ascii')


def _set_fat(fat, cluster, value):
    at = cluster * 3 // 2
    if cluster % 2 == 0:
        fat[at] = value & 0xFF
        fat[at + 1] = (fat[at + 1] & 0xF0) | (value >> 8)
    else:
        fat[at] = (fat[at] & 0x0F) | ((value & 0x0F) << 4)
        fat[at + 1] = value >> 4


def floppy_image(files):
    """The image bytes for files, a list of (8.3 name, bytes, attributes) in the root folder."""
    if len(files) > ROOT_ENTRIES:
        raise ValueError('too many files')
    image = bytearray(SECTORS * SECTOR)
    image[:SECTOR] = _boot_sector()
    fat = bytearray(FAT_SECTORS * SECTOR)
    _set_fat(fat, 0, 0xFF0)
    _set_fat(fat, 1, 0xFFF)
    root = bytearray(ROOT_SECTORS * SECTOR)
    cluster = 2
    for index, (name, data, attributes) in enumerate(files):
        clusters = max(1, (len(data) + SECTOR - 1) // SECTOR)
        first = cluster if data else 0
        if data:
            for i in range(clusters):
                _set_fat(fat, cluster + i, 0xFFF if i == clusters - 1 else cluster + i + 1)
            offset = (DATA_START + cluster - 2) * SECTOR
            image[offset:offset + len(data)] = data
            cluster += clusters
        # 12:00:00 on 1 January 2000.
        entry = struct.pack('<11sB10sHHHI', _short_name(name), attributes, b'\0' * 10,
                            12 << 11, (20 << 9) | (1 << 5) | 1, first, len(data))
        root[index * 32:index * 32 + 32] = entry
    for copy in range(2):
        start = (1 + copy * FAT_SECTORS) * SECTOR
        image[start:start + len(fat)] = fat
    start = (1 + 2 * FAT_SECTORS) * SECTOR
    image[start:start + len(root)] = root
    return bytes(image)
