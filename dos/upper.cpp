/* Reserving upper memory for the resident part, and recording the allocation strategy that a
 * child is loaded with (resident/upper.h). */
#include <dos.h>
#include "rt.h"
#include "resident/upper.h"

/* Paragraphs of what stays while a child runs (dos/com.ld), the PSP included. */
extern "C" char __resident_paragraphs[];

/* INT 21h with AX and BX; AX as DOS answers, or -1 on carry. */
static int32_t int21_ax_bx(uint16_t ax, uint16_t bx)
{
    uint8_t failed;
    asm volatile("int $0x21\n\t"
                 "setc %1"
                 : "+a"(ax), "=qm"(failed), "+b"(bx)
                 :
                 : "memory", "cc");
    return failed ? -1 : ax;
}

/* Sets the strategy (INT 21h 5801h) or the link (5803h) to value; 0 when DOS refused. */
static int memory_set(uint16_t ax, uint16_t value)
{
    return int21_ax_bx(ax, value) >= 0;
}

/* The first segment above conventional memory, from the BIOS's memory size (INT 12h, KB). */
static uint16_t conventional_top(void)
{
    uint16_t kb;
    asm volatile("int $0x12" : "=a"(kb) : : "memory", "cc");
    return (uint16_t)(kb * 64u);
}

void dos_memory_record(void)
{
    if (found_recorded != 0)
        return;
    upper_psp = dos_psp();
    int32_t strategy = int21_ax_bx(0x5800, 0);
    int32_t link = int21_ax_bx(0x5802, 0);
    if (strategy >= 0) {
        found_strategy = (uint8_t)strategy;
        found_recorded |= FOUND_STRATEGY;
    }
    /* Before DOS 5 there is no link to tell. */
    if (link >= 0) {
        found_link = (uint8_t)link;
        found_recorded |= FOUND_LINK;
    }
}

int dos_upper_reserve(void)
{
    dos_memory_record();
    uint16_t top = conventional_top();
    /* Loaded high already (LH): there is nothing to give back to a child. */
    if (upper_block != 0 || !(found_recorded & FOUND_LINK) || upper_psp >= top)
        return 0;
    uint16_t need = (uint16_t)((uintptr_t)__resident_paragraphs - 0x10);
    int32_t block = -1;
    if (memory_set(0x5803, 1) && memory_set(0x5801, STRATEGY_UPPER_BEST_FIT))
        block = int21_ax_bx(0x4800, need);
    /* At once, so that nothing else is ever allocated with our strategy. */
    dos_memory_as_found();
    if (block < 0)
        return 0;
    upper_block = (uint16_t)block;
    if ((uint16_t)block < top) {
        /* A DOS that fell back to conventional memory: no use. */
        dos_upper_free();
        return 0;
    }
    upper_home = (uint16_t)(block - 0x10);
    return 1;
}

uint16_t dos_resident_seg(void)
{
    return upper_home != 0 ? upper_home : dos_dataseg();
}

uint32_t resident_linear_address(const void *p)
{
    return ((uint32_t)dos_resident_seg() << 4) + near_off(p);
}
