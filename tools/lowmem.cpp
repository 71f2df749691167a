/*
 * LOWMEM.COM: runs a program with little conventional memory left, as on a machine whose
 * drivers have taken the rest, so that a test can see what the program does then.
 *
 *   LOWMEM KB PROGRAM [ARGUMENTS]
 *
 * Takes all of the largest free block but KB kilobytes, runs PROGRAM (found as spawnvp finds
 * it) in what is left, gives the memory back and ends with the program's exit status; 255
 * with a message when KB is not a number, the memory cannot be taken or the program cannot
 * be run.
 */
#include <dos.h>
#include <errno.h>
#include <process.h>
#include <stdio.h>
#include <stdlib.h>

/* INT 21h 48h for `paragraphs`; the block's segment, or 0. */
static uint16_t take(uint16_t paragraphs)
{
    union REGS r;
    r.x.ax = 0x4800;
    r.x.bx = paragraphs;
    int86(0x21, &r, &r);
    return r.x.cflag ? 0 : r.x.ax;
}

/* The paragraphs of the largest free block: what INT 21h 48h offers when asked for all. */
static uint16_t largest(void)
{
    union REGS r;
    r.x.ax = 0x4800;
    r.x.bx = 0xFFFF;
    int86(0x21, &r, &r);
    return r.x.bx;
}

static void give_back(uint16_t seg)
{
    uint16_t ax = 0x4900;
    asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tint $0x21\n\tpopw %%es"
                 : "+a"(ax)
                 : "r"(seg)
                 : "memory", "cc");
}

int main(int argc, char **argv)
{
    char *end;
    long kb = argc >= 3 ? strtol(argv[1], &end, 10) : -1;
    if (argc < 3 || *end != '\0' || kb < 0 || kb > 640) {
        printf("usage: LOWMEM KB PROGRAM [ARGUMENTS]\n");
        return 255;
    }
    uint16_t keep = (uint16_t)(kb * 64);
    uint16_t free_now = largest();
    /* One paragraph more for the taken block's own header. */
    uint16_t seg = free_now > keep + 1 ? take((uint16_t)(free_now - keep - 1)) : 0;
    if (seg == 0) {
        printf("LOWMEM: cannot leave %ld KB: %u paragraphs are free\n", kb, free_now);
        return 255;
    }
    int rc = spawnvp(P_WAIT, argv[2], argv + 2);
    give_back(seg);
    if (rc < 0) {
        printf("LOWMEM: cannot run %s (errno %d)\n", argv[2], errno);
        return 255;
    }
    return rc;
}
