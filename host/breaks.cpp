// guard_vector on the host: the same handlers as the DOS layer's breaks.S, as routines of the
// simulated DOS, which raises INT 23h and INT 24h from inside an INT 21h call (dossim.h).
#include <dos.h>

#include "dossim.h"

static uint8_t guard_intno;
static int guard_status;
static farptr_t guard_previous;
static farptr_t guard_old23;
static farptr_t guard_old24;
static int guarded;

// Writes `guard_previous` into vector `guard_intno` directly, as the DOS handlers do.
static void restore_guarded(void)
{
    poke(0, (uint16_t)(4 * guard_intno), FP_OFF(guard_previous));
    poke(0, (uint16_t)(4 * guard_intno + 2), FP_SEG(guard_previous));
}

// 1 when the INT 21h call in progress is the program's own, not its child's.
static int own_call(void)
{
    return FP_SEG(dossim_caller) == dos_dataseg();
}

// INT 23h: the vector back, then the end; a child's break goes to the handler before ours.
static void guard_break(void)
{
    if (!own_call()) {
        dossim_chain(guard_old23);
        return;
    }
    restore_guarded();
    dossim_terminate(guard_status);
}

// INT 24h: "fail" when DOS allows it, else the vector back and "abort"; a child's error goes
// to the handler before ours.
static void guard_criterr(void)
{
    if (!own_call()) {
        dossim_chain(guard_old24);
        return;
    }
    if (dossim_intregs.h.ah & 0x08) {
        dossim_intregs.h.al = 3;
        return;
    }
    restore_guarded();
    dossim_intregs.h.al = 2;
}

void guard_vector(int intno, farptr_t previous, int status)
{
    guard_intno = (uint8_t)intno;
    guard_previous = previous;
    guard_status = status;
    if (guarded)
        return;
    guard_old23 = getvect(0x23);
    guard_old24 = getvect(0x24);
    setvect(0x23, isr_farptr(guard_break));
    setvect(0x24, isr_farptr(guard_criterr));
    guarded = 1;
}

void unguard_vector(void)
{
    if (!guarded)
        return;
    guarded = 0;
    setvect(0x23, guard_old23);
    setvect(0x24, guard_old24);
}

void dossim_breaks_reset(void)
{
    guarded = 0;
}
