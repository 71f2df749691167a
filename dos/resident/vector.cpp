/* Setting a vector: it goes back after the child has run. */
#include <dos.h>
#include "../rt.h"

extern "C" {

void dos_int21_ds_dx(uint16_t ax, farptr_t p)
{
    asm volatile("pushw %%ds\n\t"
                 "movw %%bx, %%ds\n\t"
                 "int $0x21\n\t"
                 "popw %%ds"
                 : "+a"(ax)
                 : "b"(FP_SEG(p)), "d"(FP_OFF(p))
                 : "memory");
}

void setvect(int intno, farptr_t vector)
{
    dos_int21_ds_dx((uint16_t)(0x2500 | (intno & 0xFF)), vector);
}
}
