#ifndef QR_STDLIB_H
#define QR_STDLIB_H
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1

void *malloc(size_t n);
void free(void *p);
long strtol(const char *s, char **end, int base);
unsigned long strtoul(const char *s, char **end, int base);
int atoi(const char *s);
int abs(int v);
long labs(long v);
char *getenv(const char *name);
/* Copies the variable's value into value (maxsize bytes with the terminator), *len its length;
 * nonzero, value "" and *len 0 when it is not set or does not fit.  No heap is used. */
int getenv_s(size_t *len, char *value, size_t maxsize, const char *name);
void exit(int status) __attribute__((noreturn));
/* Ends the program at once: no stream is flushed.  Resident, unlike exit. */
void _exit(int status) __attribute__((noreturn));
void abort(void) __attribute__((noreturn));

#ifdef __cplusplus
}
#endif
#endif
