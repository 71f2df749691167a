/* What the break and critical-error handlers (breaks.S) read, and their removal: they stay in
 * while the child runs, and the vector is back only after it. */
#include <dos.h>
#include <stdint.h>

#include "guard.h"

extern "C" {

/* Read by the handlers through CS (tiny model: our one segment). */
uint8_t guard_intno;
uint8_t guard_status;
farptr_t guard_previous;
farptr_t guard_old23;
farptr_t guard_old24;

uint8_t guard_armed;

void unguard_vector(void)
{
    if (!guard_armed)
        return;
    guard_armed = 0;
    setvect(0x23, guard_old23);
    setvect(0x24, guard_old24);
}
}
