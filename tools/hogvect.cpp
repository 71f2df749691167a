/*
 * HOGVECT.COM: sets chosen interrupt vectors and stays resident, so that the vector scan of
 * the launcher meets vectors in use.
 *
 *   HOGVECT [V ...] [-iret V ...] [-null V ...]
 *
 *   V          (hexadecimal 60 to 66, with or without 0x) points vector V at a resident
 *              owner that is not an IRET; each vector gets its own far pointer
 *   -iret V    points vector V (any, hexadecimal) at a resident IRET
 *   -null V    sets vector V (any, hexadecimal) to 0000:0000
 *
 * A mode option applies to the vectors after it until the next mode option; a plain "-hog"
 * goes back to occupying.  Exit status 0 when installed, 1 on a bad command line (nothing is
 * changed then).
 */
#include <dos.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "tsr.h"

extern "C" {
extern uint8_t hog_stubs[];
extern uint8_t hog_iret[];
extern uint8_t hog_resident_end[];
}

enum HogMode { HOG_OCCUPY, HOG_IRET, HOG_NULL };

/* Reads a hexadecimal vector number 00 to FF (0x prefix optional); -1 when malformed. */
static int parse_vector(const char *text)
{
    char *end;
    unsigned long v = strtoul(text, &end, 16);
    if (text[0] == '\0' || text[0] == '-' || *end != '\0' || v > 0xFF) {
        return -1;
    }
    return (int)v;
}

/* Sets *owner to the far pointer that vector v gets in mode; false when the mode cannot serve
 * v (only 60h to 66h can be occupied). */
static bool owner_for(HogMode mode, int v, farptr_t *owner)
{
    uint16_t cs = dos_dataseg();
    if (mode == HOG_NULL) {
        *owner = 0;
    } else if (mode == HOG_IRET) {
        *owner = MK_FP(cs, (uint16_t)(uintptr_t)hog_iret);
    } else if (v >= 0x60 && v <= 0x66) {
        *owner = MK_FP(cs, (uint16_t)(uintptr_t)(hog_stubs + (v - 0x60)));
    } else {
        return false;
    }
    return true;
}

/* Walks the command line: with really false it only checks it (false after a message when it
 * is bad), with really true it sets the vectors. */
static bool apply(int argc, char **argv, bool really)
{
    HogMode mode = HOG_OCCUPY;
    for (int i = 1; i < argc; i++) {
        if (stricmp(argv[i], "-iret") == 0) {
            mode = HOG_IRET;
            continue;
        }
        if (stricmp(argv[i], "-null") == 0) {
            mode = HOG_NULL;
            continue;
        }
        if (stricmp(argv[i], "-hog") == 0) {
            mode = HOG_OCCUPY;
            continue;
        }
        int v = parse_vector(argv[i]);
        farptr_t owner;
        if (v < 0 || !owner_for(mode, v, &owner)) {
            printf("HOGVECT: bad vector \"%s\" (hexadecimal; 60 to 66 to occupy)\n", argv[i]);
            return false;
        }
        if (really) {
            setvect(v, owner);
            printf("HOGVECT: vector %02Xh -> %04X:%04X\n", v, FP_SEG(owner), FP_OFF(owner));
        }
    }
    return true;
}

int main(int argc, char **argv)
{
    if (!apply(argc, argv, false)) {
        return 1;
    }
    apply(argc, argv, true);
    stay_resident((uint16_t)(uintptr_t)hog_resident_end);
}
