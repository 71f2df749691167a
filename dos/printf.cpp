/* The printf family.  Conversions: d i u x X c s %, with the flags '-' and '0', a width, a
 * precision for s, and the length letters l and h, which change nothing: int and long are
 * both 32 bits here and a short argument arrives widened with its value intact.  An unknown
 * conversion is written out as it stands. */
#include <limits.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>

/* Where formatted characters go: a stream, or a buffer of which room - 1 bytes remain. */
struct sink {
    FILE *fp;
    char *dst;
    size_t room;
    int count; /* characters produced, written or not */
};

/* One character out; a full buffer just stops taking them. */
static void emit(struct sink *o, char c)
{
    o->count++;
    if (o->fp != 0) {
        fputc((unsigned char)c, o->fp);
    } else if (o->room > 1) {
        *o->dst++ = c;
        o->room--;
    }
}

/* n copies of c; nothing when n is 0 or less. */
static void emit_repeat(struct sink *o, char c, int n)
{
    for (; n > 0; n--)
        emit(o, c);
}

/* Writes the digits of value in base (16: letters in the case of the letter digit a or A)
 * backwards from end; returns where they begin. */
static char *digits_of(uint32_t value, unsigned base, char a, char *end)
{
    do {
        unsigned d = value % base;
        *--end = (char)(d < 10 ? '0' + d : a + d - 10);
        value /= base;
    } while (value != 0);
    return end;
}

/* Formats fmt with the arguments into o; returns the characters produced. */
static int format(struct sink *o, const char *fmt, va_list ap)
{
    char text[12]; /* a 32-bit number in decimal with its sign, or one character */
    char *const end = text + sizeof text;
    char c;
    while ((c = *fmt++) != 0) {
        if (c != '%') {
            emit(o, c);
            continue;
        }
        const char *start = fmt - 1;
        int left = 0;
        char pad = ' ';
        for (;; fmt++) {
            if (*fmt == '-')
                left = 1;
            else if (*fmt == '0')
                pad = '0';
            else
                break;
        }
        int width = 0;
        while (*fmt >= '0' && *fmt <= '9')
            width = width * 10 + (*fmt++ - '0');
        int precision = -1;
        if (*fmt == '.') {
            precision = 0;
            while (*++fmt >= '0' && *fmt <= '9')
                precision = precision * 10 + (*fmt - '0');
        }
        while (*fmt == 'l' || *fmt == 'h')
            fmt++;
        const char *s = text;
        int len = 1;
        c = *fmt;
        if (c != 0)
            fmt++;
        if (c == 'd' || c == 'i') {
            int32_t v = va_arg(ap, int32_t);
            char *p = digits_of(v < 0 ? 0 - (uint32_t)v : (uint32_t)v, 10, 'a', end);
            if (v < 0)
                *--p = '-';
            s = p;
            len = (int)(end - p);
        } else if (c == 'u' || c == 'x' || c == 'X') {
            s = digits_of(va_arg(ap, uint32_t), c == 'u' ? 10 : 16, c == 'X' ? 'A' : 'a', end);
            len = (int)(end - s);
        } else if (c == 'c') {
            text[0] = (char)va_arg(ap, int);
        } else if (c == 's') {
            s = va_arg(ap, const char *);
            if (s == 0)
                s = "(null)";
            pad = ' ';
            for (len = 0; s[len] != 0 && (precision < 0 || len < precision); len++) {
            }
        } else if (c == '%') {
            text[0] = '%';
        } else {
            s = start;
            len = (int)(fmt - start);
            width = 0;
        }
        if (left) {
            pad = ' ';
        } else if (pad == '0' && *s == '-') {
            /* Zeros go between the sign and the digits. */
            emit(o, *s++);
            len--;
            width--;
        }
        if (!left)
            emit_repeat(o, pad, width - len);
        for (int i = 0; i < len; i++)
            emit(o, s[i]);
        if (left)
            emit_repeat(o, ' ', width - len);
    }
    return o->count;
}

int vsnprintf(char *buf, size_t size, const char *fmt, va_list ap)
{
    struct sink o = {0, buf, size, 0};
    format(&o, fmt, ap);
    if (size > 0)
        *o.dst = 0;
    return o.count;
}

int snprintf(char *buf, size_t size, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(buf, size, fmt, ap);
    va_end(ap);
    return n;
}

int sprintf(char *buf, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(buf, INT_MAX, fmt, ap);
    va_end(ap);
    return n;
}

/* The characters written, or EOF when the stream reported a write error. */
int vfprintf(FILE *fp, const char *fmt, va_list ap)
{
    struct sink o = {fp, 0, 0, 0};
    format(&o, fmt, ap);
    return ferror(fp) ? EOF : o.count;
}

int fprintf(FILE *fp, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    int n = vfprintf(fp, fmt, ap);
    va_end(ap);
    return n;
}

int printf(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    int n = vfprintf(stdout, fmt, ap);
    va_end(ap);
    return n;
}
