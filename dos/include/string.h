/*
 * Declares the C string and memory routines for near pointers; text in another segment, such as
 * the environment, is measured with far_strlen and brought in by far_copy.
 */
#ifndef QR_STRING_H
#define QR_STRING_H
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void *memcpy(void *dst, const void *src, size_t n);
void *memmove(void *dst, const void *src, size_t n);
void *memset(void *dst, int c, size_t n);
int memcmp(const void *a, const void *b, size_t n);
size_t strlen(const char *s);
char *strcpy(char *dst, const char *src);
/* Adds no terminator when src has n or more characters. */
char *strncpy(char *dst, const char *src, size_t n);
char *strcat(char *dst, const char *src);
int strcmp(const char *a, const char *b);
int strncmp(const char *a, const char *b, size_t n);
char *strchr(const char *s, int c);
char *strrchr(const char *s, int c);
char *strstr(const char *hay, const char *needle);
/* Cuts s up in place and remembers its position between calls, so two scans cannot be interleaved. */
char *strtok(char *s, const char *delims);
size_t strspn(const char *s, const char *accept);
size_t strcspn(const char *s, const char *reject);
/* Case-insensitive comparisons over the ASCII letters only, as DOS compilers have them. */
int stricmp(const char *a, const char *b);
int strnicmp(const char *a, const char *b, size_t n);

#ifdef __cplusplus
}
#endif
#endif
