/* The C library's stdlib as a module built over the simulated DOS sees it: malloc and free take
 * their blocks from the simulated DOS's heap, which a test can exhaust (dossim.h). */
#ifndef QR_HOST_SIMDOS_STDLIB_H
#define QR_HOST_SIMDOS_STDLIB_H
#include_next <stdlib.h>

/* As the DOS layer's (host/libc.cpp): the variable's value into value (maxsize bytes with the
 * terminator), *len its length; nonzero, value "" and *len 0 when it is not set or does not
 * fit.  The host's own environment plays DOS's. */
extern "C" int getenv_s(size_t *len, char *value, size_t maxsize, const char *name);

extern "C" void *dossim_malloc(size_t n);
extern "C" void dossim_free(void *p);

#define malloc dossim_malloc
#define free   dossim_free
#endif
