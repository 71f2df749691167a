/*
 * MCBWALK.COM: prints DOS's chain of memory control blocks, for the memory benchmark.
 *
 * Started directly, or as the "game" through the launcher, it prints:
 *   psp SEG parent SEG parent_env SEG env SEG     its own PSP, its parent's PSP and
 *                                                 environment, its own environment
 *   mcb SEG TYPE owner SEG paragraphs N name NAME one line per block, in address order
 *   largest N                                     the largest block DOS can still allocate,
 *                                                 in paragraphs
 * All numbers are hexadecimal segments or decimal counts as labelled; a block's data starts one
 * paragraph after its MCB.  Owner 0 is a free block, 8 belongs to DOS itself.
 *
 * MCBWALK -umb walks with the upper memory blocks linked in (and the link put back), and first
 * prints the allocation strategy and the UMB link as found:
 *   strategy HEX link N
 * MCBWALK -set HEX N sets the strategy and the link (as a shell's LH does) and prints nothing.
 */
#include <dos.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* A chain longer than this is damaged or looped. */
static const int MAX_BLOCKS = 400;

/* Segment of the first memory control block, from DOS's list of lists (INT 21h 52h). */
static uint16_t first_mcb(void)
{
    uint16_t seg, off;
    __asm__ volatile("pushw %%es\n\t"
                     "movb $0x52, %%ah\n\t"
                     "int $0x21\n\t"
                     "movw %%es, %%ax\n\t"
                     "popw %%es"
                     : "=a"(seg), "=b"(off)
                     :
                     : "memory", "cc");
    return peek(seg, (uint16_t)(off - 2));
}

/* The largest block DOS could still allocate, in paragraphs (INT 21h 48h with BX = FFFFh). */
static uint16_t largest_free(void)
{
    union REGS r;
    memset(&r, 0, sizeof r);
    r.h.ah = 0x48;
    r.x.bx = 0xFFFF;
    int86(0x21, &r, &r);
    return r.x.bx;
}

/* The owner's name that DOS 4 and later keep in bytes 8 to 15 of an MCB; '-' when there is none
 * (or when it holds something else, as DOS's own blocks may). */
static void block_name(uint16_t mcb, char name[9])
{
    int n = 0;
    for (; n < 8; n++) {
        char c = (char)peekb(mcb, (uint16_t)(8 + n));
        if (c == 0)
            break;
        if (c <= ' ' || c > '~') {
            n = 0;
            break;
        }
        name[n] = c;
    }
    if (n == 0)
        name[n++] = '-';
    name[n] = 0;
}

/* INT 21h 58xxh: AX = ax, BX = bx; AX as DOS answers, or -1 when DOS refused. */
static int memory_call(uint16_t ax, uint16_t bx)
{
    union REGS r;
    memset(&r, 0, sizeof r);
    r.x.ax = ax;
    r.x.bx = bx;
    int86(0x21, &r, &r);
    return r.x.cflag ? -1 : r.x.ax;
}

int main(int argc, char **argv)
{
    if (argc == 4 && strcmp(argv[1], "-set") == 0) {
        memory_call(0x5803, (uint16_t)strtol(argv[3], 0, 16));
        memory_call(0x5801, (uint16_t)strtol(argv[2], 0, 16));
        return 0;
    }
    int umb = argc == 2 && strcmp(argv[1], "-umb") == 0;
    int link = -1;
    if (umb) {
        printf("strategy %02X link %d\n", memory_call(0x5800, 0) & 0xFF,
               link = memory_call(0x5802, 0) & 0xFF);
        memory_call(0x5803, 1);
    }
    uint16_t psp = dos_dataseg();
    uint16_t parent = peek(psp, 0x16);
    printf("psp %04X parent %04X parent_env %04X env %04X\n", psp, parent, peek(parent, 0x2C),
           peek(psp, 0x2C));
    uint16_t mcb = first_mcb();
    for (int i = 0; i < MAX_BLOCKS; i++) {
        char type = (char)peekb(mcb, 0);
        uint16_t size = peek(mcb, 3);
        char name[9];
        block_name(mcb, name);
        printf("mcb %04X %c owner %04X paragraphs %u name %s\n", mcb, type > ' ' ? type : '?',
               peek(mcb, 1), size, name);
        if (type != 'M')
            break;
        mcb = (uint16_t)(mcb + size + 1);
    }
    if (umb)
        memory_call(0x5803, (uint16_t)link);
    printf("largest %u\n", largest_free());
    return 0;
}
