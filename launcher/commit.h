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

#define COMMIT_FILE     "COMMIT.DAT"
#define COMMIT_SECTION  "Commit"
#define COMMIT_PROGRAM  "COMMIT.EXE"
#define COMMIT_NET_ROOM 13  /* " -net " and up to 7 digits */
#define COMMIT_TAIL_MAX 126 /* what DOS passes to the game COMMIT starts */
#define COMMIT_VALUE    16  /* the buffer a VECTOR value is read in */

/* The vector that the VECTOR value `value` gives COMMIT: "0x" and hexadecimal digits naming 1
 * to 0xFF; 0 for "~" or anything else, from which COMMIT takes no fixed vector. */
static inline uint16_t commit_vector_value(const char *value)
{
    uint32_t n = 0;
    const char *p = value + 2;
    if (value[0] != '0' || (value[1] != 'x' && value[1] != 'X') || *p == '\0')
        return 0;
    for (; *p != '\0'; p++) {
        char c = *p;
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = (uint32_t)(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = (uint32_t)(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = (uint32_t)(c - 'A' + 10);
        else
            return 0;
        n = n * 16 + digit;
        if (n > 0xFF)
            return 0;
    }
    return (uint16_t)n;
}

#endif
