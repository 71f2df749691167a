/* The printf family.  Conversions: d i u x X o c s %, with the flags '-', '0', '+' and blank,
 * a width and a precision (either may be '*'), and the length letters h and l (int and long
 * are both 32 bits here).  An unknown conversion is written out as it stands. */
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

#define FLAG_LEFT  1
#define FLAG_ZERO  2
#define FLAG_PLUS  4
#define FLAG_BLANK 8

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

/* Writes len bytes of s padded with blanks to width, on the right when left-justified. */
static void emit_field(struct sink *o, const char *s, int len, int width, int flags)
{
    if (!(flags & FLAG_LEFT))
        emit_repeat(o, ' ', width - len);
    for (int i = 0; i < len; i++)
        emit(o, s[i]);
    if (flags & FLAG_LEFT)
        emit_repeat(o, ' ', width - len);
}

/* Writes a number: its sign or blank (sign, may be 0), at least precision digits (or, with
 * the '0' flag and no precision, zeros up to the width), padded to width. */
static void emit_number(struct sink *o, uint32_t value, unsigned base, int upper, char sign,
                        int width, int precision, int flags)
{
    char digits[12];
    int n = 0;
    const char *set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    if (value != 0 || precision != 0) {
        do {
            digits[n++] = set[value % base];
            value /= base;
        } while (value != 0);
    }
    int zeros = precision > n ? precision - n : 0;
    int body = (sign != 0) + zeros + n;
    if ((flags & (FLAG_ZERO | FLAG_LEFT)) == FLAG_ZERO && precision < 0 && width > body) {
        zeros += width - body;
        body = width;
    }
    if (!(flags & FLAG_LEFT))
        emit_repeat(o, ' ', width - body);
    if (sign != 0)
        emit(o, sign);
    emit_repeat(o, '0', zeros);
    while (n > 0)
        emit(o, digits[--n]);
    if (flags & FLAG_LEFT)
        emit_repeat(o, ' ', width - body);
}

/* Reads a decimal count at *fmt, or takes it from the arguments for '*'. */
static int read_count(const char **fmt, va_list *ap)
{
    int n = 0;
    if (**fmt == '*') {
        (*fmt)++;
        return va_arg(*ap, int);
    }
    while (**fmt >= '0' && **fmt <= '9')
        n = n * 10 + (*(*fmt)++ - '0');
    return n;
}

/* Formats fmt with the arguments into o; returns the characters produced. */
static int format(struct sink *o, const char *fmt, va_list ap)
{
    va_list args;
    va_copy(args, ap);
    while (*fmt != 0) {
        if (*fmt != '%') {
            emit(o, *fmt++);
            continue;
        }
        const char *start = fmt++;
        int flags = 0;
        for (;; fmt++) {
            if (*fmt == '-')
                flags |= FLAG_LEFT;
            else if (*fmt == '0')
                flags |= FLAG_ZERO;
            else if (*fmt == '+')
                flags |= FLAG_PLUS;
            else if (*fmt == ' ')
                flags |= FLAG_BLANK;
            else
                break;
        }
        int width = read_count(&fmt, &args);
        if (width < 0) {
            flags |= FLAG_LEFT;
            width = -width;
        }
        int precision = -1;
        if (*fmt == '.') {
            fmt++;
            precision = read_count(&fmt, &args);
        }
        int is_short = 0;
        while (*fmt == 'h' || *fmt == 'l') {
            is_short = *fmt == 'h';
            fmt++;
        }
        char conv = *fmt;
        if (conv != 0)
            fmt++;
        if (conv == 'd' || conv == 'i') {
            int32_t v = va_arg(args, int32_t);
            if (is_short)
                v = (int16_t)v;
            char sign = v < 0 ? '-' : (flags & FLAG_PLUS) ? '+' : (flags & FLAG_BLANK) ? ' ' : 0;
            uint32_t magnitude = v < 0 ? 0 - (uint32_t)v : (uint32_t)v;
            emit_number(o, magnitude, 10, 0, sign, width, precision, flags);
        } else if (conv == 'u' || conv == 'x' || conv == 'X' || conv == 'o') {
            uint32_t v = va_arg(args, uint32_t);
            if (is_short)
                v = (uint16_t)v;
            unsigned base = conv == 'u' ? 10 : conv == 'o' ? 8 : 16;
            emit_number(o, v, base, conv == 'X', 0, width, precision, flags);
        } else if (conv == 'c') {
            char c = (char)va_arg(args, int);
            emit_field(o, &c, 1, width, flags);
        } else if (conv == 's') {
            const char *s = va_arg(args, const char *);
            int len = 0;
            if (s == 0)
                s = "(null)";
            while (s[len] != 0 && (precision < 0 || len < precision))
                len++;
            emit_field(o, s, len, width, flags);
        } else if (conv == '%') {
            emit(o, '%');
        } else {
            while (start < fmt)
                emit(o, *start++);
        }
    }
    va_end(args);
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
