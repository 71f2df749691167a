/* write() as a module built over the simulated DOS sees it: console output through the
 * simulated DOS (dossim.h), like its printf and fputs (simdos/stdio.h). */
#ifndef QR_HOST_SIMDOS_IO_H
#define QR_HOST_SIMDOS_IO_H
#include <unistd.h>

extern "C" int dossim_write(int handle, const void *buf, unsigned n);

#define write dossim_write
#endif
