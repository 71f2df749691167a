/*
 * TSRMOUSE.COM: installs a scripted INT 33h mouse driver and stays resident.
 *
 *   TSRMOUSE [-absent] [-buttons WORD] [-presses B,B,...] [-wheel N,N,...] [X,Y ...]
 *
 *   -absent        the reset (function 0) answers AX = 0: no mouse.  Without it the reset
 *                  answers AX = FFFFh, BX = 3 (a three-button mouse).
 *   -buttons WORD  the BX word that function 3 returns, decimal or 0x-hexadecimal (default 0);
 *                  a high byte that is not zero plays an old driver's BH (without -wheel).
 *   -presses B,... the buttons (BL) that function 3 reports, one per call in the order given
 *                  (decimals 0-255, at most 64), as a player presses and releases them; after
 *                  the last, BL is the low byte of -buttons' word again.
 *   -wheel N,...   the driver has the wheel extension (function 11h answers 574Dh and a
 *                  wheel); once 11h has been called, each function 3 call hands out the next
 *                  count in BH (signed 8-bit decimals, at most 64, positive = down), then 0.
 *                  Before that, and after every reset (function 0) until the next 11h, BH
 *                  is 0 and the script waits.
 *   X,Y            motion counts for function 0Bh, signed 16-bit decimals, handed out one pair
 *                  per call in the order given (at most 64 pairs; X,Y*N stands for N of the
 *                  same pair); after the last pair every call reports 0,0.
 *
 * It replaces whatever vector 33h held (DOSBox's own driver, for instance) and never gives it
 * back.  Exit status 0 when installed, 1 on a bad command line (nothing is installed then).
 */
#include <dos.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "tsr.h"

extern "C" {
void mouse_isr(void);
extern uint16_t mouse_reset_ax;
extern uint16_t mouse_reset_bx;
extern uint16_t mouse_button_word;
extern uint16_t mouse_next;
extern uint16_t mouse_end;
extern int16_t mouse_pairs[];
extern int16_t mouse_pairs_limit[];
extern uint8_t mouse_wheel;
extern uint16_t wheel_next;
extern uint16_t wheel_end;
extern int8_t wheel_counts[];
extern int8_t wheel_counts_limit[];
extern uint16_t press_next;
extern uint16_t press_end;
extern uint8_t press_states[];
extern uint8_t press_states_limit[];
}

static int16_t pair_count;

/* True when text is a whole signed decimal in -32768..32767 ending at stop; stores it. */
static bool parse_count(const char *text, char stop, const char **rest, int16_t *value)
{
    char *end;
    long v = strtol(text, &end, 10);
    if (end == text || *end != stop || v < -32768 || v > 32767) {
        return false;
    }
    *value = (int16_t)v;
    *rest = end;
    return true;
}

/* Appends the pair written "X,Y" to the script, or N copies of it written "X,Y*N"; false when
 * it is malformed or does not fit. */
static bool add_pair(const char *text)
{
    int16_t pair[2];
    int16_t copies = 1;
    const char *rest;
    if (!parse_count(text, ',', &rest, &pair[0]) ||
        !(parse_count(rest + 1, '\0', &rest, &pair[1]) ||
          (parse_count(rest + 1, '*', &rest, &pair[1]) &&
           parse_count(rest + 1, '\0', &rest, &copies) && copies > 0))) {
        printf("TSRMOUSE: bad motion pair \"%s\" (want X,Y or X,Y*N, each -32768..32767, N "
               "above 0)\n",
               text);
        return false;
    }
    for (int16_t i = 0; i < copies; i++) {
        int16_t *slot = mouse_pairs + 2 * pair_count;
        if (slot + 2 > mouse_pairs_limit) {
            printf("TSRMOUSE: more than %d motion pairs\n",
                   (int)((mouse_pairs_limit - mouse_pairs) / 2));
            return false;
        }
        slot[0] = pair[0];
        slot[1] = pair[1];
        pair_count++;
    }
    return true;
}

/* Reads the button word of -buttons; false when it is not a number of 16 bits. */
static bool parse_buttons(const char *text)
{
    char *end;
    unsigned long v = strtoul(text, &end, 0);
    if (text[0] == '\0' || *end != '\0' || v > 0xFFFF) {
        printf("TSRMOUSE: bad button word \"%s\"\n", text);
        return false;
    }
    mouse_button_word = (uint16_t)v;
    return true;
}

/* Reads "N,N,..." (decimals lo..hi) into the bytes from list up to limit; the address one past
 * the last byte stored, or 0 after a message naming what when the text is bad or too long. */
static uint16_t parse_bytes(const char *text, uint8_t *list, uint8_t *limit, long lo, long hi,
                            const char *what)
{
    uint8_t *slot = list;
    for (const char *p = text;; p++) {
        char *end;
        long v = strtol(p, &end, 10);
        if (end == p || (*end != ',' && *end != '\0') || v < lo || v > hi || slot == limit) {
            printf("TSRMOUSE: bad %s \"%s\" (want N,N,... at most %d, each %ld..%ld)\n", what, text,
                   (int)(limit - list), lo, hi);
            return 0;
        }
        *slot++ = (uint8_t)v;
        p = end;
        if (*p == '\0')
            return (uint16_t)(uintptr_t)slot;
    }
}

/* Reads the wheel script of -wheel, "N,N,...", into the resident counts. */
static bool parse_wheel(const char *text)
{
    wheel_end = parse_bytes(text, (uint8_t *)wheel_counts, (uint8_t *)wheel_counts_limit, -128, 127,
                            "wheel script");
    wheel_next = (uint16_t)(uintptr_t)wheel_counts;
    mouse_wheel = wheel_end != 0;
    return wheel_end != 0;
}

/* Reads the button states of -presses, "B,B,...", into the resident list. */
static bool parse_presses(const char *text)
{
    press_end = parse_bytes(text, press_states, press_states_limit, 0, 255, "presses");
    press_next = (uint16_t)(uintptr_t)press_states;
    return press_end != 0;
}

/* Fills the resident data from the command line; false after a message when it is bad. */
static bool parse_command_line(int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        if (stricmp(argv[i], "-absent") == 0) {
            mouse_reset_ax = 0;
            mouse_reset_bx = 0;
        } else if (stricmp(argv[i], "-buttons") == 0) {
            if (i + 1 >= argc || !parse_buttons(argv[++i])) {
                return false;
            }
        } else if (stricmp(argv[i], "-presses") == 0) {
            if (i + 1 >= argc || !parse_presses(argv[++i])) {
                return false;
            }
        } else if (stricmp(argv[i], "-wheel") == 0) {
            if (i + 1 >= argc || !parse_wheel(argv[++i])) {
                return false;
            }
        } else if (!add_pair(argv[i])) {
            return false;
        }
    }
    return true;
}

int main(int argc, char **argv)
{
    if (!parse_command_line(argc, argv)) {
        return 1;
    }
    mouse_next = (uint16_t)(uintptr_t)mouse_pairs;
    mouse_end = (uint16_t)(uintptr_t)(mouse_pairs + 2 * pair_count);
    setvect(0x33, isr_farptr(mouse_isr));
    printf("TSRMOUSE: mouse %s, buttons %04Xh, %d motion pairs, %s, %u bytes resident\n",
           mouse_reset_ax == 0xFFFF ? "present" : "absent", mouse_button_word, pair_count,
           mouse_wheel ? "wheel" : "no wheel", mouse_end);
    stay_resident(mouse_end);
}
