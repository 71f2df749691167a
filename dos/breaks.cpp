/* Installing the break and critical-error handlers of resident/breaks.S. */
#include <dos.h>
#include <stdint.h>

extern "C" {
void guard_break(void);
void guard_criterr(void);

extern uint8_t guard_intno;
extern uint8_t guard_status;
extern farptr_t guard_previous;
extern farptr_t guard_old23;
extern farptr_t guard_old24;
extern uint8_t guard_armed;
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
