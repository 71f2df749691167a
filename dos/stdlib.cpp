/* Number conversions and small arithmetic helpers. */
#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>

/* The value of digit character c in any base up to 36, or 99 when c is no digit. */
static unsigned digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return (unsigned)(c - '0');
    if (c >= 'a' && c <= 'z')
        return (unsigned)(c - 'a' + 10);
    if (c >= 'A' && c <= 'Z')
        return (unsigned)(c - 'A' + 10);
    return 99;
}

/* The common part of strtol and strtoul: skips blanks, reads a sign and the base prefix, and
 * returns the magnitude (setting *overflow when it passes ULONG_MAX); *end is s itself when
 * no digit was read. */
static unsigned long scan_number(const char *s, char **end, int base, int *negative, int *overflow)
{
    const char *p = s;
    unsigned long value = 0;
    int any = 0;
    *negative = 0;
    *overflow = 0;
    while (isspace((unsigned char)*p))
        p++;
    if (*p == '+' || *p == '-')
        *negative = *p++ == '-';
    if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
        digit_value(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = p[0] == '0' ? 8 : 10;
    }
    if (base >= 2 && base <= 36) {
        for (unsigned d; (d = digit_value(*p)) < (unsigned)base; p++) {
            any = 1;
            if (value > (ULONG_MAX - d) / (unsigned)base)
                *overflow = 1;
            else
                value = value * (unsigned)base + d;
        }
    }
    if (end != 0)
        *end = (char *)(any ? p : s);
    return value;
}

/* Out of range: LONG_MAX or LONG_MIN with errno ERANGE, as C's strtol. */
long strtol(const char *s, char **end, int base)
{
    int negative, overflow;
    unsigned long m = scan_number(s, end, base, &negative, &overflow);
    if (negative) {
        if (overflow || m > (unsigned long)LONG_MAX + 1) {
            errno = ERANGE;
            return LONG_MIN;
        }
        return (long)(0 - m);
    }
    if (overflow || m > (unsigned long)LONG_MAX) {
        errno = ERANGE;
        return LONG_MAX;
    }
    return (long)m;
}

/* Out of range: ULONG_MAX with errno ERANGE; a minus sign negates, as C's strtoul. */
unsigned long strtoul(const char *s, char **end, int base)
{
    int negative, overflow;
    unsigned long m = scan_number(s, end, base, &negative, &overflow);
    if (overflow) {
        errno = ERANGE;
        return ULONG_MAX;
    }
    return negative ? 0 - m : m;
}

int atoi(const char *s)
{
    return (int)strtol(s, 0, 10);
}

int abs(int v)
{
    return v < 0 ? -v : v;
}

long labs(long v)
{
    return v < 0 ? -v : v;
}
