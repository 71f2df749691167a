/* Interrupt vectors, far memory, our segment, and the directory search. */
#include <dos.h>
#include "rt.h"

/* INT 21h function ax that answers in ES:BX; returns that far pointer.  ES is kept. */
static farptr_t int21_es_bx(uint16_t ax)
{
    uint16_t seg, off;
    asm volatile("pushw %%es\n\t"
                 "int $0x21\n\t"
                 "movw %%es, %w0\n\t"
                 "popw %%es"
                 : "=r"(seg), "=b"(off), "+a"(ax)
                 :
                 : "memory");
    return MK_FP(seg, off);
}

farptr_t getvect(int intno)
{
    return int21_es_bx((uint16_t)(0x3500 | (intno & 0xFF)));
}

uint8_t peekb(uint16_t seg, uint16_t off)
{
    uint8_t v;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
                 : "=q"(v)
                 : "r"(seg), "r"((uint32_t)off)
                 : "memory");
    return v;
}

uint16_t peek(uint16_t seg, uint16_t off)
{
    uint16_t v;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %0"
                 : "=r"(v)
                 : "r"(seg), "r"((uint32_t)off)
                 : "memory");
    return v;
}

void pokeb(uint16_t seg, uint16_t off, uint8_t value)
{
    asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%1)"
                 :
                 : "r"(seg), "r"((uint32_t)off), "q"(value)
                 : "memory");
}

void poke(uint16_t seg, uint16_t off, uint16_t value)
{
    asm volatile("movw %w0, %%fs\n\tmovw %2, %%fs:(%1)"
                 :
                 : "r"(seg), "r"((uint32_t)off), "r"(value)
                 : "memory");
}

uint16_t dos_dataseg(void)
{
    uint16_t seg;
    asm("movw %%ds, %0" : "=r"(seg));
    return seg;
}

uint32_t linear_address(const void *p)
{
    return ((uint32_t)dos_dataseg() << 4) + near_off(p);
}

farptr_t isr_farptr(void (*isr)(void))
{
    uint16_t seg;
    asm("movw %%cs, %0" : "=r"(seg));
    return MK_FP(seg, near_off((const void *)isr));
}

/* The DTA is pointed at the caller's record for the search and put back afterwards, so a
 * program that keeps its own DTA (or the PSP's default one) sees no change. */
unsigned _dos_findfirst(const char *name, unsigned attrib, struct find_t *f)
{
    farptr_t old_dta = int21_es_bx(0x2F00);
    union REGS r;
    unsigned result = 0;
    dos_int21_ds_dx(0x1A00, MK_FP(dos_dataseg(), near_off(f)));
    r.x.ax = 0x4E00;
    r.x.cx = (uint16_t)attrib;
    r.x.dx = near_off(name);
    if (dos_int21(&r) < 0)
        result = (unsigned)_doserrno;
    dos_int21_ds_dx(0x1A00, old_dta);
    return result;
}
