/* The C library's stdio as a module built over the simulated DOS sees it (host/CMakeLists.txt,
 * add_simdos_module): console output goes through the simulated DOS as INT 21h calls, where a
 * test can put a Ctrl-C or a critical error, and the file operations that can fail on a real
 * disk go through the fault injection (faults.h), where a test can make a chosen call fail.
 * The test code and the simulated DOS itself are built without this folder and keep the host's
 * own routines. */
#ifndef QR_HOST_SIMDOS_STDIO_H
#define QR_HOST_SIMDOS_STDIO_H
#include_next <stdio.h>
#include "faults.h"

extern "C" int dossim_printf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
extern "C" int dossim_fputs(const char *s, FILE *fp);

#define printf dossim_printf
#define fputs  dossim_fputs
#define fopen  host_fopen
#define fclose host_fclose
#define fputc  host_fputc
#define fwrite host_fwrite
#define remove host_remove
#define rename host_rename
#endif
