/* The game's side of the external-control interface: finding and reading the control block. */
#include <dos.h>
#include <string.h>
#include "gameside.h"

// Far address of the block, set by block_at, which must run before read_block or set_command.
uint16_t block_seg;
uint16_t block_off;

bool has_control_args(int argc, char **argv)
{
    return argc >= 3 && strcmp(argv[argc - 2], "-control") == 0;
}

uint32_t parse_address(const char *text)
{
    uint32_t value = 0;
    size_t length = strlen(text);
    // Seven digits at most keep value below 10,000,000, so it cannot overflow; a lone "0" passes
    // but returns 0, just like a refusal.
    if (length == 0 || length > 7 || (text[0] == '0' && length > 1)) {
        return 0;
    }
    for (size_t i = 0; i < length; i++) {
        if (text[i] < '0' || text[i] > '9') {
            return 0;
        }
        value = value * 10 + (uint32_t)(text[i] - '0');
    }
    // The whole block must end within the first megabyte, so 1048460 is the highest address
    // accepted.
    return value + BLOCK_SIZE <= 0x100000 ? value : 0;
}

void block_at(uint32_t linear)
{
    // 0x12345 becomes 1234:0005; an offset of at most 15 keeps block_off + i from wrapping.
    block_seg = (uint16_t)(linear >> 4);
    block_off = (uint16_t)(linear & 15);
}

void read_block(uint8_t *copy)
{
    for (uint16_t i = 0; i < BLOCK_SIZE; i++) {
        copy[i] = peekb(block_seg, (uint16_t)(block_off + i));
    }
}

uint16_t field16(const uint8_t *copy, uint16_t offset)
{
    return (uint16_t)(copy[offset] | copy[offset + 1] << 8);
}

uint32_t field32(const uint8_t *copy, uint16_t offset)
{
    return (uint32_t)field16(copy, offset) | (uint32_t)field16(copy, offset + 2) << 16;
}

void set_command(uint16_t command)
{
    // Goes to the block itself; copies from read_block keep the old command.
    poke(block_seg, (uint16_t)(block_off + BLOCK_COMMAND), command);
}
