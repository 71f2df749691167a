/* Keyboard input through DOS, without echo. */
#include <conio.h>
#include <stdio.h>
#include "rt.h"

/* A prompt still in the output buffer is written before the wait. */
int getch(void)
{
    union REGS r;
    fflush(stdout);
    r.x.ax = 0x0700;
    int86(0x21, &r, &r);
    return r.h.al;
}

int kbhit(void)
{
    union REGS r;
    r.x.ax = 0x0B00;
    int86(0x21, &r, &r);
    return r.h.al != 0;
}
