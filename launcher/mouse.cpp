/* The INT 33h mouse driver, through its published functions 0 (reset), 3 (buttons) and 0Bh
 * (motion counters), and the wheel extension's 11h.  The sampling functions run inside the game's
 * interrupt: they only call the driver. */
#include <dos.h>

#include "launcher/launch.h"

extern "C" {

union REGS inregs;
union REGS outregs;

int32_t MOUSE_Init(void)
{
    /* Calling through an empty vector would jump into nowhere: no driver, no mouse. */
    if (EmptyVECTOR(0x33))
        return 0;
    inregs.x.ax = 0;
    int86(0x33, &inregs, &outregs);
    return outregs.x.ax == 0xFFFF;
}

int32_t MOUSE_GetButtons(void)
{
    inregs.x.ax = 3;
    int86(0x33, &inregs, &outregs);
    return outregs.h.bl; /* wheel drivers put the wheel count into BH */
}

void MOUSE_GetDelta(int32_t *x, int32_t *y)
{
    inregs.x.ax = 0x0B;
    int86(0x33, &inregs, &outregs);
    *x = (int16_t)outregs.x.cx;
    *y = (int16_t)outregs.x.dx;
}

int32_t MOUSE_InitWheel(void)
{
    inregs.x.ax = 0x11;
    int86(0x33, &inregs, &outregs);
    return outregs.x.ax == MOUSE_WHEEL_API && (outregs.x.cx & 1) != 0;
}

int8_t MOUSE_GetWheel(void)
{
    return (int8_t)outregs.h.bh;
}
}
