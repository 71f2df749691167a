/* Installing the break and critical-error handlers of resident/breaks.S. */
#include <dos.h>
#include <stdint.h>

#include "resident/guard.h"

void guard_vector(int intno, farptr_t previous, int status)
{
    /* Set before the handlers go in: from then on a break may come at any DOS call. */
    guard_intno = (uint8_t)intno;
    guard_previous = previous;
    guard_status = (uint8_t)status;
    if (guard_armed)
        return;
    guard_old23 = getvect(0x23);
    guard_old24 = getvect(0x24);
    setvect(0x23, isr_farptr(guard_break));
    setvect(0x24, isr_farptr(guard_criterr));
    guard_armed = 1;
}
