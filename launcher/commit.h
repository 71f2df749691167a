/* The games' network and modem launcher COMMIT.EXE, for the launcher and CTLTEST's check alike,
 * so that both read its settings the same way.
 *
 * COMMIT reads COMMIT.DAT in the current folder, which the game's SETUP writes: a [Commit]
 * section whose VECTOR is "~" (COMMIT takes a free vector at its start) or a vector of its own,
 * 0x60 to 0x69, which it hooks for its network driver whatever holds it; LAUNCHNAME is the
 * program it starts, along the PATH.  It passes its own arguments on to that program in order
 * and appends "-net" and an address in decimal: 11 characters seen in DOSBox, up to 13 for an
 * address anywhere in the first megabyte. */
#ifndef QR_LAUNCHER_COMMIT_H
#define QR_LAUNCHER_COMMIT_H
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#define COMMIT_FILE     "COMMIT.DAT"
#define COMMIT_SECTION  "Commit"
#define COMMIT_PROGRAM  "COMMIT.EXE"
#define COMMIT_NET_ROOM 13  /* " -net " and up to 7 digits */
#define COMMIT_TAIL_MAX 126 /* what DOS passes to the game COMMIT starts */
#define COMMIT_VALUE    16  /* the buffer a VECTOR value is read in */

/* The number that `digits` write when they are one or more hexadecimal digits and nothing
 * else, held at 0x100 once it passes 0xFF however many follow; -1 for anything else.  Both
 * COMMIT.DAT's VECTOR and Quillrun's -vector write a vector so after "0x". */
static inline int16_t vector_digits(const char *digits)
{
    size_t n = strspn(digits, "0123456789abcdefABCDEF");
    if (n == 0 || digits[n] != '\0')
        return -1;
    /* Digits only, so strtol reads them all; too many for a long give its maximum. */
    long number = strtol(digits, NULL, 16);
    return number > 0xFF ? 0x100 : (int16_t)number;
}

/* The vector that the VECTOR value `value` gives COMMIT: "0x" (or "0X") and hexadecimal digits
 * naming 1 to 0xFF; 0 for "~" or anything else, from which COMMIT takes no fixed vector. */
static inline uint16_t commit_vector_value(const char *value)
{
    if (value[0] != '0' || (value[1] != 'x' && value[1] != 'X'))
        return 0;
    int16_t n = vector_digits(value + 2);
    return n > 0 && n <= 0xFF ? (uint16_t)n : 0;
}

#endif
