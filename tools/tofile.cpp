/*
 * TOFILE.COM: captures what programs write to their standard output and error into a file,
 * without redirecting their handles.
 *
 *   TOFILE -install   stays resident (tofile_resident.S), capturing nothing yet
 *   TOFILE FILE       from now on, the output goes into FILE (created anew; relative to the
 *                     current folder), and no longer into the file before
 *   TOFILE -          the output goes to the console again; the file is closed
 *
 * `TOFILE FILE`, a program, `TOFILE -` gives FILE what `PROGRAM > FILE` gives in DOSBox 0.74
 * (which also puts the standard error there), and the program sees its command line as typed.
 * DOSBox-X sometimes crashes when a program ends with a redirected file among its handles; this
 * is how its tests capture output without that: only the resident has the file open, and it is
 * installed first, below every other INT 21h hook of a test.  Exit status 0, or 1 with a
 * message (no resident copy, or the file cannot be created).
 */
#include <dos.h>
#include <stdio.h>
#include <string.h>

#include "tsr.h"

extern "C" {
void tofile_hook(void);
extern farptr_t tofile_previous;
extern uint16_t tofile_psp;
extern uint8_t tofile_resident_end[];
}

/* The resident's control call (AH = F1h, BX = "QR") with AL = request and DX = name; returns
 * AX, or -1 when DOS or the resident set the carry flag. */
static int control(uint8_t request, const char *name)
{
    union REGS r;
    r.h.ah = 0xF1;
    r.h.al = request;
    r.x.bx = 0x5152;
    r.x.cx = 0;
    r.x.dx = (uint16_t)(uintptr_t)name;
    int86(0x21, &r, &r);
    return r.x.cflag ? -1 : r.x.ax;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        printf("usage: TOFILE -install | FILE | -\n");
        return 1;
    }
    bool resident = control(2, "") == 0x7146;
    if (strcmp(argv[1], "-install") == 0) {
        if (resident)
            return 0;
        tofile_previous = getvect(0x21);
        tofile_psp = dos_dataseg();
        setvect(0x21, isr_farptr(tofile_hook));
        stay_resident((uint16_t)(uintptr_t)tofile_resident_end);
    }
    if (!resident) {
        printf("TOFILE: not installed (TOFILE -install)\n");
        return 1;
    }
    bool stop = strcmp(argv[1], "-") == 0;
    if (control(stop ? 0 : 1, argv[1]) < 0) {
        printf("TOFILE: cannot create %s\n", argv[1]);
        return 1;
    }
    return 0;
}
