/*
 * SCRDUMP.COM: writes what the 80 x 25 text screen shows to a file, one line per row with its
 * trailing blanks dropped, so that a test can see what reached the screen past a redirection.
 *
 *   SCRDUMP FILE
 *
 * Reads the colour text page at B800:0000 (mode 3, as DOS and DOSBox start).  Exit status 0
 * when the file was written whole, 1 otherwise.
 */
#include <dos.h>
#include <stdio.h>

#define COLUMNS 80
#define ROWS    25

int main(int argc, char **argv)
{
    if (argc != 2) {
        printf("usage: SCRDUMP FILE\n");
        return 1;
    }
    FILE *f = fopen(argv[1], "w");
    if (f == NULL) {
        printf("SCRDUMP: cannot create %s\n", argv[1]);
        return 1;
    }
    int ok = 1;
    for (uint16_t row = 0; row < ROWS; row++) {
        char line[COLUMNS + 2];
        int end = 0;
        for (uint16_t col = 0; col < COLUMNS; col++) {
            char c = (char)peekb(0xB800, (uint16_t)(2 * (row * COLUMNS + col)));
            line[col] = c >= ' ' && c <= '~' ? c : ' ';
            if (line[col] != ' ')
                end = col + 1;
        }
        line[end] = '\n';
        line[end + 1] = '\0';
        ok &= fputs(line, f) >= 0;
    }
    if (fclose(f) != 0 || !ok) {
        printf("SCRDUMP: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
