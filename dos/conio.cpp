/* Keyboard input and the console device through DOS. */
#include <conio.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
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

int isconsole(int handle)
{
    union REGS r;
    r.x.ax = 0x4400; /* IOCTL: the handle's device information */
    r.x.bx = (uint16_t)handle;
    if (dos_int21(&r) < 0)
        return 0;
    /* Bit 7: a device, not a file; bits 0 and 1: the console's input and output. */
    return (r.x.dx & 0x80) != 0 && (r.x.dx & 0x03) != 0;
}

int cputs(const char *s)
{
    union REGS r;
    r.x.ax = 0x3D01; /* open for writing */
    r.x.dx = near_off("CON");
    if (dos_int21(&r) < 0)
        return -1;
    int handle = r.x.ax;
    int n = write(handle, s, strlen(s));
    r.x.ax = 0x3E00;
    r.x.bx = (uint16_t)handle;
    dos_int21(&r);
    return n;
}
