/* The host C library's string routines plus the DOS compilers' case-insensitive pair. */
#ifndef QR_HOST_STRING_H
#define QR_HOST_STRING_H
#include_next <string.h>
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif
/* Case-insensitive comparisons over the ASCII letters only. */
int stricmp(const char *a, const char *b);
int strnicmp(const char *a, const char *b, size_t n);
#ifdef __cplusplus
}
#endif
#endif
