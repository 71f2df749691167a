/*
 * PUSHKEY.COM: puts keys into the BIOS keyboard buffer (INT 16h function 05h), so that a
 * program run after it finds them waiting, as if typed.
 *
 *   PUSHKEY [KEY ...]
 *   PUSHKEY -peek
 *
 * KEY is one character (its ASCII code, scan code 0) or 0xHHHH (scan code in the high byte,
 * ASCII in the low byte).  Without arguments it pushes Enter (1C0Dh).  Exit status 0 when
 * every key went in, 1 on a malformed key, 2 when the buffer was full.
 *
 * With -peek it only tells whether a key is waiting, so that a test can see that a program
 * took the key it was given: exit status 0 when the buffer is empty and DOS holds no byte of
 * a key either (the second byte of an extended key that a program read only half of), 1 when
 * a key waits (the key stays).
 */
#include <dos.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The scan and ASCII word for text; -1 when it is neither one character nor 0xHHHH. */
static long key_word(const char *text)
{
    if (strlen(text) == 1) {
        return (uint8_t)text[0];
    }
    if (strnicmp(text, "0x", 2) != 0) {
        return -1;
    }
    char *end;
    unsigned long v = strtoul(text + 2, &end, 16);
    if (text[2] == '\0' || *end != '\0' || v > 0xFFFF) {
        return -1;
    }
    return (long)v;
}

/* Stores one key in the BIOS buffer; false when the buffer is full. */
static bool push_key(uint16_t word)
{
    union REGS r;
    memset(&r, 0, sizeof r);
    r.h.ah = 0x05;
    r.x.cx = word;
    int86(0x16, &r, &r);
    return r.h.al == 0;
}

/* True when the BIOS buffer holds a key (INT 16h function 01h clears ZF then). */
static bool key_waiting(void)
{
    union REGS r;
    memset(&r, 0, sizeof r);
    r.h.ah = 0x01;
    int86(0x16, &r, &r);
    return (r.x.flags & 0x40) == 0;
}

/* True when DOS has a character for standard input (INT 21h 0Bh): a key in the BIOS buffer, or
 * the scan code that DOS keeps after handing out an extended key's 0. */
static bool dos_key_waiting(void)
{
    union REGS r;
    memset(&r, 0, sizeof r);
    r.h.ah = 0x0B;
    int86(0x21, &r, &r);
    return r.h.al != 0;
}

int main(int argc, char **argv)
{
    if (argc == 2 && stricmp(argv[1], "-peek") == 0) {
        return key_waiting() || dos_key_waiting() ? 1 : 0;
    }
    if (argc < 2) {
        return push_key(0x1C0D) ? 0 : 2;
    }
    for (int i = 1; i < argc; i++) {
        if (key_word(argv[i]) < 0) {
            printf("PUSHKEY: bad key \"%s\" (one character or 0xHHHH)\n", argv[i]);
            return 1;
        }
    }
    for (int i = 1; i < argc; i++) {
        if (!push_key((uint16_t)key_word(argv[i]))) {
            printf("PUSHKEY: keyboard buffer full\n");
            return 2;
        }
    }
    return 0;
}
