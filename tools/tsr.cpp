/* Ending a tool as a TSR.  The resident part of each tool sits in a section that the linker
 * places right after the start-up code, so keeping a short prefix of the image keeps it. */
#include <dos.h>
#include <stdio.h>
#include "tsr.h"

/* The PSP word that holds the environment block's segment. */
static const uint16_t PSP_ENVIRONMENT = 0x2C;

/* Frees the environment block, which no resident part reads, and clears the PSP's pointer to
 * it so that nothing later frees it a second time. */
static void release_environment(void)
{
    uint16_t psp = dos_dataseg();
    uint16_t env = peek(psp, PSP_ENVIRONMENT);
    if (env == 0) {
        return;
    }
    asm volatile("pushw %%es\n\t"
                 "movw %0, %%es\n\t"
                 "movb $0x49, %%ah\n\t"
                 "int $0x21\n\t"
                 "popw %%es"
                 :
                 : "r"(env)
                 : "ax", "cc", "memory");
    poke(psp, PSP_ENVIRONMENT, 0);
}

void stay_resident(uint16_t keep_end)
{
    uint16_t paragraphs = (uint16_t)((keep_end + 15u) / 16u);
    release_environment();
    fflush(stdout);
    fflush(stderr);
    asm volatile("int $0x21" : : "a"((uint16_t)0x3100), "d"(paragraphs) : "memory");
    __builtin_unreachable();
}
