/* Raising a software interrupt with every register set to a known value, and catching what
 * the interrupt routine gives back. */
#ifndef QR_TOOLS_REGCHECK_H
#define QR_TOOLS_REGCHECK_H
#include <stdint.h>

/* The machine state around a software interrupt: the full 32-bit general registers, the
 * 16-bit FLAGS and the segment registers.  regcheck.S knows these offsets. */
struct RegSet {
    uint32_t eax, ebx, ecx, edx, esi, edi, ebp, esp;
    uint16_t flags, ds, es, fs, gs, ss;
};
static_assert(sizeof(RegSet) == 44, "regcheck.S relies on the layout of RegSet");

extern "C" {
/* The state loaded right before the INT instruction (the caller fills every field; ss:esp
 * must point into writable memory with room below it for the routine's frame and for
 * hardware interrupts), and the state caught right after it. */
extern RegSet rc_before;
extern RegSet rc_after;

/* Loads rc_before, raises interrupt vector, stores the result in rc_after and returns with
 * the caller's own state (segments, stack, flags, callee-saved registers) intact. */
void rc_raise(uint8_t vector);
}

#endif
