/* INIRUN: runs the INI requests of a script file and prints each result on one line.  The same
 * source is built for DOS (INIRUN.COM, over the DOS build of the module) and for the host, so
 * test_ini.py can hand both the same files and script and compare what they print and write.
 *
 * A script line is fields separated by '|'; the field <null> stands for a null pointer:
 *   S|file|section|key|default|size    ini_gets          -> gets <length> <text>
 *   L|file|section|key|default         ini_getl          -> getl <number>
 *   E|file|index|size                  ini_getsection    -> section <length> <text>
 *   K|file|section|index|size          ini_getkey        -> key <length> <text>
 *   P|file|section|key|value           ini_puts          -> puts <result>
 *   I|file|section|key|number          ini_putl          -> putl <result>
 *   D|file                             the file's bytes  -> dump <bytes>, or dump <missing>
 * Texts are printed between angle brackets, with every byte outside printable ASCII (and '<',
 * '>', '\') as \xNN. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "ini/ini.h"
#include "../escaped.h"

#define MAXFIELDS 6

static char buffer[1024];

/* Prints a read's length and the text it left in `buffer`. */
static void print_result(const char *what, int16_t n)
{
    printf("%s %d ", what, n);
    print_escaped(buffer, (int)strlen(buffer));
}

/* Splits `line` at '|' into `field`; returns the number of fields.  "<null>" becomes null. */
static int split(char *line, char **field)
{
    int n = 0;
    while (n < MAXFIELDS) {
        field[n++] = line;
        line = strchr(line, '|');
        if (line == NULL)
            break;
        *line++ = '\0';
    }
    for (int i = 0; i < n; i++)
        if (strcmp(field[i], "<null>") == 0)
            field[i] = NULL;
    return n;
}

/* Prints the bytes of file `name` as they are on disk. */
static void dump(const char *name)
{
    static char content[8192];
    FILE *fp = fopen(name, "rb");
    if (fp == NULL) {
        puts("dump <missing>");
        return;
    }
    int n = (int)fread(content, 1, sizeof content, fp);
    fclose(fp);
    printf("dump ");
    print_escaped(content, n);
}

/* Runs one script line. */
static void run(char *line)
{
    char *f[MAXFIELDS] = {NULL, NULL, NULL, NULL, NULL, NULL};
    int n = split(line, f);
    const char *file = f[1];

    memset(buffer, 'Z', sizeof buffer);
    buffer[sizeof buffer - 1] = '\0';
    if (f[0] == NULL || n < 2) {
        puts("bad line");
    } else if (f[0][0] == 'S' && n == 6) {
        print_result("gets", ini_gets(f[2], f[3], f[4], buffer, (int16_t)atoi(f[5]), file));
    } else if (f[0][0] == 'L' && n == 5) {
        printf("getl %ld\n", (long)ini_getl(f[2], f[3], (int32_t)strtol(f[4], NULL, 10), file));
    } else if (f[0][0] == 'E' && n == 4) {
        print_result("section",
                     ini_getsection((int16_t)atoi(f[2]), buffer, (int16_t)atoi(f[3]), file));
    } else if (f[0][0] == 'K' && n == 5) {
        print_result("key",
                     ini_getkey(f[2], (int16_t)atoi(f[3]), buffer, (int16_t)atoi(f[4]), file));
    } else if (f[0][0] == 'P' && n == 5) {
        printf("puts %d\n", ini_puts(f[2], f[3], f[4], file));
    } else if (f[0][0] == 'I' && n == 5) {
        printf("putl %d\n", ini_putl(f[2], f[3], (int32_t)strtol(f[4], NULL, 10), file));
    } else if (f[0][0] == 'D') {
        dump(file);
    } else {
        puts("bad line");
    }
}

int main(int argc, char **argv)
{
    static char line[1024];

    if (argc != 2) {
        puts("usage: INIRUN script");
        return 2;
    }
    /* The script stays open: with the two files of a rewrite, that is every file DOS gives. */
    FILE *fp = fopen(argv[1], "rb");
    if (fp == NULL) {
        puts("no script");
        return 2;
    }
    while (fgets(line, sizeof line, fp) != NULL) {
        char *end = strchr(line, '\n');
        if (end != NULL)
            *end = '\0';
        run(line);
    }
    fclose(fp);
    return 0;
}
