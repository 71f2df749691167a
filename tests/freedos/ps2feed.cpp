/*
 * PS2FEED.COM: a scripted PS/2 mouse for a real mouse driver (CuteMouse), resident.
 *
 *   PS2FEED [B,X,Y ...]
 *
 *   B,X,Y   one packet: B the buttons held (bit 0 left, 1 right, 2 middle: 0 to 7), X and Y the
 *           motion counts, -255 to 255, right and down positive as INT 33h reports them (the
 *           packet itself counts up as positive).  At most 64 packets; one is handed to the
 *           driver just before each INT 33h function 0Bh call (see ps2feed_resident.S).
 *
 * Load it after the driver: it goes in front of the driver's INT 33h, and it resets the mouse
 * once (INT 33h 0) so that the driver registers its PS/2 routine with the BIOS again, now
 * through this program.  It never gives its vectors back.  Exit status 0 when installed and
 * the driver's routine was seen; 1 on a bad command line, without a driver in INT 33h, or when
 * the driver registered no routine (nothing is left resident then).
 */
#include <dos.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "tools/tsr.h"

extern "C" {
void feed_int15(void);
void feed_int33(void);
extern farptr_t feed_old15;
extern farptr_t feed_old33;
extern farptr_t feed_callback;
extern uint16_t feed_registrations;
extern uint16_t feed_next;
extern uint16_t feed_end_packet;
extern uint8_t feed_packets[];
extern uint8_t feed_packets_limit[];
extern uint8_t feed_end[];
}

/* PS/2 status byte: bit 3 always set, bits 4 and 5 the signs of X and Y. */
static const uint8_t PS2_ALWAYS = 0x08;
static const uint8_t PS2_X_NEGATIVE = 0x10;
static const uint8_t PS2_Y_NEGATIVE = 0x20;

static int packet_count;

/* Reads a whole signed decimal in lo..hi that ends at stop; false when it is not one. */
static bool parse_part(const char *text, char stop, long lo, long hi, const char **rest, long *v)
{
    char *end;
    *v = strtol(text, &end, 10);
    if (end == text || *end != stop || *v < lo || *v > hi) {
        return false;
    }
    *rest = end;
    return true;
}

/* Appends the packet written "B,X,Y"; false after a message when it is malformed or the
 * script is full. */
static bool add_packet(const char *text)
{
    uint8_t *slot = feed_packets + 3 * packet_count;
    const char *rest = text;
    long b, x, y;
    if (slot + 3 > feed_packets_limit) {
        printf("PS2FEED: more than %d packets\n", (int)((feed_packets_limit - feed_packets) / 3));
        return false;
    }
    if (!parse_part(rest, ',', 0, 7, &rest, &b) ||
        !parse_part(rest + 1, ',', -255, 255, &rest, &x) ||
        !parse_part(rest + 1, '\0', -255, 255, &rest, &y)) {
        printf("PS2FEED: bad packet \"%s\" (want B,X,Y: buttons 0-7, counts -255..255)\n", text);
        return false;
    }
    long up = -y;
    slot[0] =
        (uint8_t)(b | PS2_ALWAYS | (x < 0 ? PS2_X_NEGATIVE : 0) | (up < 0 ? PS2_Y_NEGATIVE : 0));
    slot[1] = (uint8_t)x;
    slot[2] = (uint8_t)up;
    packet_count++;
    return true;
}

/* True when vector n leads nowhere: null, or an IRET. */
static bool vector_empty(int n)
{
    farptr_t v = getvect(n);
    return v == 0 || peekb(FP_SEG(v), FP_OFF(v)) == 0xCF;
}

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        if (!add_packet(argv[i])) {
            return 1;
        }
    }
    if (vector_empty(0x33)) {
        printf("PS2FEED: no mouse driver in INT 33h: load the driver first\n");
        return 1;
    }
    feed_next = (uint16_t)(uintptr_t)feed_packets;
    feed_end_packet = (uint16_t)(uintptr_t)(feed_packets + 3 * packet_count);
    feed_old15 = getvect(0x15);
    feed_old33 = getvect(0x33);
    setvect(0x15, isr_farptr(feed_int15));
    setvect(0x33, isr_farptr(feed_int33));

    union REGS r;
    memset(&r, 0, sizeof r);
    int86(0x33, &r, &r);
    if (feed_callback == 0) {
        setvect(0x33, feed_old33);
        setvect(0x15, feed_old15);
        printf("PS2FEED: the driver registered no PS/2 routine (INT 15h C207h) on its reset "
               "(AX=%04X): nothing installed\n",
               r.x.ax);
        return 1;
    }
    printf("PS2FEED: %d packets, driver's routine %04X:%04X (registered %u times), reset "
           "AX=%04X BX=%04X, %u bytes resident\n",
           packet_count, FP_SEG(feed_callback), FP_OFF(feed_callback), feed_registrations, r.x.ax,
           r.x.bx, (unsigned)(uintptr_t)feed_end);
    stay_resident((uint16_t)(uintptr_t)feed_end);
}
