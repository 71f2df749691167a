/*
 * IVTDUMP.COM: writes the whole real-mode interrupt vector table (256 far pointers, 1024
 * bytes from 0000:0000) to a file, so that a test can compare the table between two points.
 *
 *   IVTDUMP FILE
 *
 * Exit status 0 when the file was written whole, 1 otherwise.
 */
#include <dos.h>
#include <stdio.h>

static uint8_t table[1024];

int main(int argc, char **argv)
{
    if (argc != 2) {
        printf("usage: IVTDUMP FILE\n");
        return 1;
    }
    for (uint16_t i = 0; i < sizeof table; i++) {
        table[i] = peekb(0, i);
    }
    FILE *f = fopen(argv[1], "wb");
    if (f == NULL) {
        printf("IVTDUMP: cannot create %s\n", argv[1]);
        return 1;
    }
    size_t written = fwrite(table, 1, sizeof table, f);
    if (fclose(f) != 0 || written != sizeof table) {
        printf("IVTDUMP: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
