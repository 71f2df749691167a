/* The game's side of the external-control interface, shared by the stand-in game (GAME.COM)
 * and the players' diagnostic (CTLTEST.COM): where the launcher's control block lies and how a
 * game reads and writes it (its layout: block.h). */
#ifndef QR_GAMESIDE_GAMESIDE_H
#define QR_GAMESIDE_GAMESIDE_H
#include <stdint.h>

#include "block.h"

/* The launcher's wheel: wheel up is button 8 and wheel down button 9 (rows of buttonmap and
 * bits of buttonstate), each notch one poll pressed and at least one released. */
static const uint16_t WHEEL_UP_BUTTON = 8;
static const uint16_t WHEEL_DOWN_BUTTON = 9;

/* The block's real-mode address, set by block_at. */
extern uint16_t block_seg;
extern uint16_t block_off;

/* True when the last two arguments are "-control" and something: the launcher's addition. */
bool has_control_args(int argc, char **argv);

/* The linear address in text when it is a decimal as the launcher writes it (digits only, no
 * leading zero) and a whole block fits below 1 MB there; otherwise 0. */
uint32_t parse_address(const char *text);

/* Makes the block at linear address the one the other calls use. */
void block_at(uint32_t linear);

/* Copies the whole block out of the launcher's memory. */
void read_block(uint8_t *copy);

/* The little-endian 16-bit field at offset of a block copy. */
uint16_t field16(const uint8_t *copy, uint16_t offset);

/* The little-endian 32-bit field at offset of a block copy. */
uint32_t field32(const uint8_t *copy, uint16_t offset);

/* Stores command in the launcher's block. */
void set_command(uint16_t command);

#endif
