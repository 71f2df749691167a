/* The C library's stdlib as a module built over the simulated DOS sees it: malloc and free take
 * their blocks from the simulated DOS's heap, which a test can exhaust (dossim.h). */
#ifndef QR_HOST_SIMDOS_STDLIB_H
#define QR_HOST_SIMDOS_STDLIB_H
#include_next <stdlib.h>

extern "C" void *dossim_malloc(size_t n);
extern "C" void dossim_free(void *p);

#define malloc dossim_malloc
#define free   dossim_free
#endif
