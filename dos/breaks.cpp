/* Installing and removing the break and critical-error handlers of breaks.S. */
#include <dos.h>
#include <stdint.h>

extern "C" {
void guard_break(void);
void guard_criterr(void);

/* Read by the handlers through CS (tiny model: our one segment). */
uint8_t guard_intno;
uint8_t guard_status;
farptr_t guard_previous;
farptr_t guard_old23;
farptr_t guard_old24;

/* 1 while the handlers are in; the host's simulated DOS clears it when it starts a new run. */
int32_t guard_armed;
}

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

/* Resident: it runs after the child, when the vector is back. */
RESIDENT void unguard_vector(void)
{
    if (!guard_armed)
        return;
    guard_armed = 0;
    setvect(0x23, guard_old23);
    setvect(0x24, guard_old24);
}
