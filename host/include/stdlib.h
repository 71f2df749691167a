/* The host C library's stdlib.  A module built with QR_HOST_SIMHEAP takes malloc and free from
 * the simulated DOS's heap instead (dossim.h), so that a test can exhaust it; the test code and
 * the test framework keep the host's own allocator. */
#ifndef QR_HOST_STDLIB_H
#define QR_HOST_STDLIB_H
#include_next <stdlib.h>
#ifdef QR_HOST_SIMHEAP
#ifdef __cplusplus
extern "C" {
#endif
void *dossim_malloc(size_t n);
void dossim_free(void *p);
#ifdef __cplusplus
}
#endif
#define malloc dossim_malloc
#define free   dossim_free
#endif
#endif
