/* The break and critical-error guard's state (resident/breaks.cpp), which its handlers read
 * through CS (resident/breaks.S, or the host's own), and the handlers themselves. */
#ifndef QR_DOS_GUARD_H
#define QR_DOS_GUARD_H
#include <dos.h>
#include <stdint.h>

extern "C" {
extern uint8_t guard_intno;
extern uint8_t guard_status;
extern farptr_t guard_previous;
extern farptr_t guard_old23;
extern farptr_t guard_old24;
/* 1 while the handlers are in; the host's simulated DOS clears it when it starts a new run. */
extern uint8_t guard_armed;
void guard_break(void);
void guard_criterr(void);
}

#endif
