/* Upper memory for the resident part, and the allocation strategy a child is loaded with
 * (dos/upper.cpp reserves and records; resident/upper.S restores and frees). */
#ifndef QR_DOS_UPPER_H
#define QR_DOS_UPPER_H

/* Bits of the allocation strategy (INT 21h 5800h) that send a request to upper memory. */
#define STRATEGY_UPPER 0xC0
/* Upper memory only, best fit: the smallest free block that holds the resident part. */
#define STRATEGY_UPPER_BEST_FIT 0x41
/* Bits of found_recorded: what DOS told. */
#define FOUND_STRATEGY 1
#define FOUND_LINK     2

#ifndef __ASSEMBLER__
#include <stdint.h>

extern "C" {
/* The program's PSP, which stays where DOS loaded it. */
extern uint16_t upper_psp;
/* The upper memory block that the resident part moves into before the child runs (its
 * segment, its MCB's plus one), or 0; and the segment the resident part then runs in, 16
 * paragraphs below it, so that every offset stays what it was linked as. */
extern uint16_t upper_block;
extern uint16_t upper_home;
/* The allocation strategy and the UMB link as the program found them, once recorded. */
extern uint8_t found_strategy;
extern uint8_t found_link;
extern uint8_t found_recorded;

/* Puts the strategy and the link back as found (those that DOS told). */
void dos_memory_as_found(void);

/* The strategy for a child: low memory first, whatever the program found (a shell's LH
 * leaves upper memory first), so that a game's buffers stay in conventional memory. */
void dos_memory_for_child(void);

/* Gives the upper memory block back, joined again with the free block that follows it, as
 * DOS split them; nothing without one. */
void dos_upper_free(void);
}
#endif /* __ASSEMBLER__ */

#endif
