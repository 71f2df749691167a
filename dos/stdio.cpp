/* Streams over DOS handles: stdin, stdout and stderr plus FOPEN_MAX - 3 files.
 *
 * Text mode turns LF into CR LF on the way out and CR LF into LF on the way in; a CR that no LF
 * follows is kept, and every other byte (NUL and Ctrl-Z included) passes unchanged.  A file's
 * 512-byte buffer comes from the heap when the stream opens and goes back when it closes, so
 * it costs resident memory only while the file is open; when the heap has no room the stream
 * works through a one-byte buffer inside the FILE instead, slowly but correctly.  Standard
 * output is flushed after each LF, standard error after each byte. */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include "rt.h"

#define F_READ    0x01
#define F_WRITE   0x02
#define F_TEXT    0x04
#define F_EOF     0x08
#define F_ERR     0x10
#define F_LINE    0x20 /* flushed after every LF */
#define F_HEAPBUF 0x40 /* buf came from malloc */

#define FILE_BUFFER 512

struct qr_file {
    int16_t handle; /* -1: the slot is free */
    uint16_t flags;
    char *buf; /* null: the one-byte buffer `one` */
    uint16_t size;
    uint16_t pos; /* reading: next byte of buf; writing: bytes waiting in buf */
    uint16_t len; /* reading: bytes in buf */
    char one;
};

static char stdout_buffer[128];

static FILE streams[FOPEN_MAX] = {
    {0, F_READ | F_TEXT, 0, 1, 0, 0, 0},
    {1, F_WRITE | F_TEXT | F_LINE, stdout_buffer, sizeof stdout_buffer, 0, 0, 0},
    {2, F_WRITE | F_TEXT, 0, 1, 0, 0, 0},
    {-1, 0, 0, 0, 0, 0, 0},
    {-1, 0, 0, 0, 0, 0, 0},
    {-1, 0, 0, 0, 0, 0, 0},
};

FILE *stdin = &streams[0];
FILE *stdout = &streams[1];
FILE *stderr = &streams[2];

/* The stream's buffer, whichever of the two it uses. */
static char *buffer_of(FILE *fp)
{
    return fp->buf != 0 ? fp->buf : &fp->one;
}

/* DOS read (ah 3Fh) or write (ah 40h) of n bytes at buf; the count moved, or -1. */
static int32_t read_write(uint8_t ah, int16_t handle, void *buf, uint16_t n)
{
    union REGS r;
    r.x.ax = (uint16_t)(ah << 8);
    r.x.bx = (uint16_t)handle;
    r.x.cx = n;
    r.x.dx = near_off(buf);
    return dos_int21(&r);
}

/* Writes the waiting bytes; EOF (and the error flag) when DOS failed or wrote fewer, as it
 * does on a full disk.  The bytes are dropped either way. */
static int flush_out(FILE *fp)
{
    uint16_t n = fp->pos;
    if (n == 0)
        return 0;
    fp->pos = 0;
    int32_t written = read_write(0x40, fp->handle, buffer_of(fp), n);
    if (written == n)
        return 0;
    if (written >= 0)
        errno = ENOSPC;
    fp->flags |= F_ERR;
    return EOF;
}

/* Appends one byte to the buffer, writing the buffer out first when it is full. */
static int put_byte(FILE *fp, char c)
{
    int r = 0;
    if (fp->pos >= fp->size)
        r = flush_out(fp);
    buffer_of(fp)[fp->pos++] = c;
    return r;
}

/* Reads the next bufferful; the count, 0 at the end of the file, -1 on error. */
static int32_t refill(FILE *fp)
{
    fp->pos = 0;
    fp->len = 0;
    int32_t n = read_write(0x3F, fp->handle, buffer_of(fp), fp->size);
    if (n < 0) {
        fp->flags |= F_ERR;
        return -1;
    }
    fp->len = (uint16_t)n;
    return n;
}

/* The next byte as it is on disk, or EOF (setting the end-of-file flag at the end). */
static int get_byte(FILE *fp)
{
    if (fp->pos >= fp->len) {
        if (fp->flags & F_EOF)
            return EOF;
        if (refill(fp) <= 0) {
            if (!(fp->flags & F_ERR))
                fp->flags |= F_EOF;
            return EOF;
        }
    }
    return (unsigned char)buffer_of(fp)[fp->pos++];
}

void streams_flush_all(void)
{
    for (int i = 0; i < FOPEN_MAX; i++) {
        if (streams[i].handle >= 0 && (streams[i].flags & F_WRITE))
            flush_out(&streams[i]);
    }
}

/* The flags of an fopen mode: "r" or "w", then "t" (the default) or "b"; 0 for any other. */
static uint16_t mode_flags(const char *mode)
{
    uint16_t flags;
    if (mode[0] == 'r')
        flags = F_READ;
    else if (mode[0] == 'w')
        flags = F_WRITE;
    else
        return 0;
    if (mode[1] == 0)
        return flags | F_TEXT;
    if (mode[2] != 0)
        return 0;
    if (mode[1] == 't')
        return flags | F_TEXT;
    return mode[1] == 'b' ? flags : 0;
}

FILE *fopen(const char *name, const char *mode)
{
    uint16_t flags = mode_flags(mode);
    FILE *fp = 0;
    if (flags == 0) {
        errno = EINVAL;
        return 0;
    }
    for (int i = 0; i < FOPEN_MAX && fp == 0; i++) {
        if (streams[i].handle < 0)
            fp = &streams[i];
    }
    if (fp == 0) {
        errno = EMFILE;
        return 0;
    }
    union REGS r;
    r.x.ax = (flags & F_READ) ? 0x3D00 : 0x3C00;
    r.x.cx = 0;
    r.x.dx = near_off(name);
    int32_t handle = dos_int21(&r);
    if (handle < 0)
        return 0;
    fp->handle = (int16_t)handle;
    fp->pos = 0;
    fp->len = 0;
    fp->buf = (char *)malloc(FILE_BUFFER);
    fp->size = fp->buf != 0 ? FILE_BUFFER : 1;
    fp->flags = (uint16_t)(flags | (fp->buf != 0 ? F_HEAPBUF : 0));
    return fp;
}

/* EOF when a write of this stream failed at any time, or when DOS could not close it: a
 * full disk shows up here at the latest. */
int fclose(FILE *fp)
{
    int r = 0;
    if (fp == 0 || fp->handle < 0) {
        errno = EBADF;
        return EOF;
    }
    if ((fp->flags & F_WRITE) && (flush_out(fp) != 0 || (fp->flags & F_ERR)))
        r = EOF;
    union REGS regs;
    regs.x.ax = 0x3E00;
    regs.x.bx = (uint16_t)fp->handle;
    if (dos_int21(&regs) < 0)
        r = EOF;
    if (fp->flags & F_HEAPBUF)
        free(fp->buf);
    fp->handle = -1;
    fp->flags = 0;
    fp->buf = 0;
    fp->size = 0;
    return r;
}

int fflush(FILE *fp)
{
    if (fp == 0) {
        streams_flush_all();
        return 0;
    }
    return (fp->flags & F_WRITE) ? flush_out(fp) : 0;
}

int fputc(int c, FILE *fp)
{
    int r = 0;
    if (!(fp->flags & F_WRITE)) {
        fp->flags |= F_ERR;
        errno = EBADF;
        return EOF;
    }
    /* Messages on the console appear in the order they were written. */
    if (fp == stderr)
        flush_out(stdout);
    if (c == '\n' && (fp->flags & F_TEXT))
        r |= put_byte(fp, '\r');
    r |= put_byte(fp, (char)c);
    if (fp->size == 1 || (c == '\n' && (fp->flags & F_LINE)))
        r |= flush_out(fp);
    return r != 0 ? EOF : (unsigned char)c;
}

int fputs(const char *s, FILE *fp)
{
    int r = 0;
    while (*s != 0)
        r |= fputc((unsigned char)*s++, fp) == EOF;
    return r ? EOF : 0;
}

int putchar(int c)
{
    return fputc(c, stdout);
}

int puts(const char *s)
{
    if (fputs(s, stdout) == EOF)
        return EOF;
    return fputc('\n', stdout) == EOF ? EOF : 0;
}

int fgetc(FILE *fp)
{
    if (!(fp->flags & F_READ)) {
        fp->flags |= F_ERR;
        errno = EBADF;
        return EOF;
    }
    int c = get_byte(fp);
    if (c == '\r' && (fp->flags & F_TEXT)) {
        /* Look at the next byte without taking it, refilling when the CR was the last. */
        if (fp->pos >= fp->len)
            refill(fp);
        if (fp->pos < fp->len && buffer_of(fp)[fp->pos] == '\n') {
            fp->pos++;
            c = '\n';
        }
    }
    return c;
}

/* As C's fgets: a line longer than size - 1 bytes comes in pieces; null at the end of the
 * file before any byte, or after a read error. */
char *fgets(char *buf, int size, FILE *fp)
{
    int n = 0;
    int c = 0;
    if (size <= 0)
        return 0;
    while (n < size - 1) {
        c = fgetc(fp);
        if (c == EOF)
            break;
        buf[n++] = (char)c;
        if (c == '\n')
            break;
    }
    if (c == EOF && (n == 0 || (fp->flags & F_ERR)))
        return 0;
    buf[n] = 0;
    return buf;
}

size_t fread(void *buf, size_t size, size_t count, FILE *fp)
{
    char *p = (char *)buf;
    size_t total = size * count;
    size_t n = 0;
    for (int c; n < total && (c = fgetc(fp)) != EOF; n++)
        p[n] = (char)c;
    return size != 0 ? n / size : 0;
}

size_t fwrite(const void *buf, size_t size, size_t count, FILE *fp)
{
    const unsigned char *p = (const unsigned char *)buf;
    size_t total = size * count;
    size_t n = 0;
    while (n < total && fputc(p[n], fp) != EOF)
        n++;
    return size != 0 ? n / size : 0;
}

void rewind(FILE *fp)
{
    if (fp->flags & F_WRITE)
        flush_out(fp);
    union REGS r;
    r.x.ax = 0x4200;
    r.x.bx = (uint16_t)fp->handle;
    r.x.cx = 0;
    r.x.dx = 0;
    dos_int21(&r);
    fp->pos = 0;
    fp->len = 0;
    fp->flags &= (uint16_t) ~(F_EOF | F_ERR);
}

int ferror(FILE *fp)
{
    return (fp->flags & F_ERR) != 0;
}

int feof(FILE *fp)
{
    return (fp->flags & F_EOF) != 0;
}

int remove(const char *name)
{
    union REGS r;
    r.x.ax = 0x4100;
    r.x.dx = near_off(name);
    return dos_int21(&r) < 0 ? -1 : 0;
}

/* DOS refuses when newname exists already; both files stay as they were. */
int rename(const char *oldname, const char *newname)
{
    union REGS r;
    r.x.ax = 0x5600;
    r.x.dx = near_off(oldname);
    r.x.di = near_off(newname);
    return dos_int21(&r) < 0 ? -1 : 0;
}
