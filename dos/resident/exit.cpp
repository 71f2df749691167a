/* The program's end, which comes after its last child. */
#include <stdlib.h>
#include "../rt.h"
#include "upper.h"

extern "C" {

void dos_terminate(int status)
{
    /* DOS frees the blocks of an ending program, but would leave this one split from the free
     * block it came from. */
    dos_upper_free();
    asm volatile("int $0x21" : : "a"(0x4C00 | (status & 0xFF)));
    __builtin_unreachable();
}

void _exit(int status)
{
    dos_terminate(status);
}
}
