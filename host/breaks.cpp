// The break guard's handlers on the host: the same as the DOS layer's breaks.S, as routines of
// the simulated DOS, which raises INT 23h and INT 24h from inside an INT 21h call (dossim.h).
// Arming and disarming them is the DOS layer's own dos/breaks.cpp, built here unchanged.
#include <dos.h>

#include "dossim.h"
#include "../dos/resident/guard.h"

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
void guard_break(void)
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
void guard_criterr(void)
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

void dossim_breaks_reset(void)
{
    guard_armed = 0;
}
