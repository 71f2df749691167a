/*
 * WEBWHEEL.COM: the browser page's wheel.  js-dos hands DOSBox-X the mouse's motion and
 * buttons but not its wheel, so the page turns each notch into a tap of F11 (up) or F10
 * (down), and this resident program turns those taps into the wheel count that INT 33h
 * function 3 reports in BH, on top of DOSBox-X's own driver with its wheel extension.  The two
 * keys reach no program while it is resident; a player without a wheel can press them too.
 *
 *   WEBWHEEL      installs it; exit status 0
 */
#include <dos.h>
#include <stdio.h>
#include "tsr.h"

extern "C" {
void wheel_int15(void);
void wheel_int33(void);
extern farptr_t old_int15;
extern farptr_t old_int33;
extern uint8_t wheel_end[];
}

int main(void)
{
    old_int15 = getvect(0x15);
    old_int33 = getvect(0x33);
    setvect(0x15, isr_farptr(wheel_int15));
    setvect(0x33, isr_farptr(wheel_int33));
    printf("WEBWHEEL: the wheel is here; F11 is a notch up, F10 a notch down.\n");
    stay_resident((uint16_t)(uintptr_t)wheel_end);
}
