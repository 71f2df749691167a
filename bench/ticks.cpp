/*
 * TICKS.COM: prints the BIOS timer's count (0040:006C, about 18.2 a second since midnight), for
 * the start-up benchmark (bench/checktime.py), which reads the emulated time of a DOSBox run
 * from it, so that the figure is the player's machine's time, not the host's.
 *
 *   TICKS            prints "ticks N"
 *   TICKS ... -control ADDRESS   the same, started as the game through the launcher: the
 *                                launcher's start-up ends where this count is taken
 */
#include <dos.h>
#include <stdio.h>

int main(void)
{
    /* The two words in one read between two timer interrupts: read the high word again. */
    uint16_t high, low;
    do {
        high = peek(0x40, 0x6E);
        low = peek(0x40, 0x6C);
    } while (peek(0x40, 0x6E) != high);
    printf("ticks %lu\n", ((unsigned long)high << 16) | low);
    return 0;
}
