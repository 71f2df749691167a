/* sscanf.  Conversions: d i u x X o (as strtol/strtoul with base 10, 0, 10, 16, 16, 8), s, c,
 * n and %, with '*' to skip the assignment, a field width and the length letters h and l. */
#include <ctype.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

/* Longest numeric field taken into account: more digits than any 32-bit value needs. */
#define FIELD_MAX 40

/* The base a numeric conversion reads in, or -1 when conv is not numeric. */
static int base_of(char conv)
{
    switch (conv) {
    case 'd':
    case 'u':
        return 10;
    case 'i':
        return 0;
    case 'x':
    case 'X':
        return 16;
    case 'o':
        return 8;
    default:
        return -1;
    }
}

/* Reads one number of at most width characters at *s (blanks before it skipped); stores it
 * in *value and moves *s past it; 0 when no digit is there. */
static int scan_field(const char **s, int base, int is_signed, int width, uint32_t *value)
{
    char field[FIELD_MAX + 1];
    int n = 0;
    char *end;
    while (isspace((unsigned char)**s))
        (*s)++;
    if (width <= 0 || width > FIELD_MAX)
        width = FIELD_MAX;
    while (n < width && (*s)[n] != 0) {
        field[n] = (*s)[n];
        n++;
    }
    field[n] = 0;
    if (is_signed)
        *value = (uint32_t)strtol(field, &end, base);
    else
        *value = (uint32_t)strtoul(field, &end, base);
    if (end == field)
        return 0;
    *s += end - field;
    return 1;
}

/* The number of assignments made; EOF when the input ended before the first conversion. */
int sscanf(const char *str, const char *fmt, ...)
{
    va_list ap;
    const char *s = str;
    int assigned = 0;
    int ended = 0;
    int converted = 0;
    va_start(ap, fmt);
    while (*fmt != 0) {
        if (isspace((unsigned char)*fmt)) {
            while (isspace((unsigned char)*s))
                s++;
            fmt++;
            continue;
        }
        if (*fmt != '%' || fmt[1] == '%') {
            if (*fmt == '%')
                fmt++;
            if (*s == 0)
                ended = 1;
            if (*s != *fmt)
                break;
            s++;
            fmt++;
            continue;
        }
        fmt++;
        int skip = *fmt == '*';
        if (skip)
            fmt++;
        int width = 0;
        while (*fmt >= '0' && *fmt <= '9')
            width = width * 10 + (*fmt++ - '0');
        int size = 4;
        while (*fmt == 'h' || *fmt == 'l')
            size = *fmt++ == 'h' ? size / 2 : 4;
        char conv = *fmt++;
        int base = base_of(conv);
        if (conv == 'n') {
            if (!skip)
                *va_arg(ap, int *) = (int)(s - str);
            continue;
        }
        if (conv != 'c') {
            while (isspace((unsigned char)*s))
                s++;
        }
        if (*s == 0) {
            ended = 1;
            break;
        }
        if (base >= 0) {
            uint32_t v;
            if (!scan_field(&s, base, conv == 'd' || conv == 'i', width, &v))
                break;
            if (!skip) {
                void *p = va_arg(ap, void *);
                if (size == 4)
                    *(uint32_t *)p = v;
                else if (size == 2)
                    *(uint16_t *)p = (uint16_t)v;
                else
                    *(uint8_t *)p = (uint8_t)v;
            }
        } else if (conv == 's' || conv == 'c') {
            char *d = skip ? 0 : va_arg(ap, char *);
            int limit = width > 0 ? width : conv == 'c' ? 1 : 0x7FFF;
            for (int n = 0; n < limit && *s != 0 && (conv == 'c' || !isspace((unsigned char)*s));
                 n++, s++) {
                if (d != 0)
                    *d++ = *s;
            }
            if (d != 0 && conv == 's')
                *d = 0;
        } else {
            break;
        }
        converted++;
        if (!skip)
            assigned++;
    }
    va_end(ap);
    return (ended && converted == 0) ? EOF : assigned;
}
