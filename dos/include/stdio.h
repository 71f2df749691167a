/* Console and file streams over DOS handles.  Text mode ("rt", "wt") turns CR LF on disk into
 * LF in memory and back; binary mode ("rb", "wb") passes bytes through.  A lone CR is kept and
 * Ctrl-Z is an ordinary byte.  An open file's 512-byte buffer is a heap block (malloc's
 * bookkeeping adds 4 bytes), given back by fclose; when the heap has no room the file still
 * works, a byte per DOS call.  stdout is flushed at every LF, stderr at every byte; exit and
 * spawnvp flush everything first. */
#ifndef QR_STDIO_H
#define QR_STDIO_H
#include <stddef.h>
#include <stdarg.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct qr_file FILE;

extern FILE *stdin;
extern FILE *stdout;
extern FILE *stderr;

#define EOF       (-1)
#define FOPEN_MAX 6

FILE *fopen(const char *name, const char *mode);
int fclose(FILE *fp);
char *fgets(char *buf, int size, FILE *fp);
int fputs(const char *s, FILE *fp);
int fputc(int c, FILE *fp);
int fgetc(FILE *fp);
size_t fread(void *buf, size_t size, size_t count, FILE *fp);
size_t fwrite(const void *buf, size_t size, size_t count, FILE *fp);
int fflush(FILE *fp);
void rewind(FILE *fp);
int ferror(FILE *fp);
int feof(FILE *fp);
int remove(const char *name);
int rename(const char *oldname, const char *newname);

int putchar(int c);
int puts(const char *s);
int printf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
int fprintf(FILE *fp, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
int sprintf(char *buf, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
int snprintf(char *buf, size_t size, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
int vfprintf(FILE *fp, const char *fmt, va_list ap);
int vsnprintf(char *buf, size_t size, const char *fmt, va_list ap);
int sscanf(const char *str, const char *fmt, ...);

#define putc(c, fp) fputc(c, fp)
#define getc(fp)    fgetc(fp)

#ifdef __cplusplus
}
#endif
#endif
