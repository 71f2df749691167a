/* The host C library's stdio, with the file operations that can fail on a real disk routed
 * through host/faults.cpp, where a test can make a chosen call fail.  Only modules built with
 * this folder on their include path see the redirection; tests arm faults through faults.h. */
#ifndef QR_HOST_REDIRECT_STDIO_H
#define QR_HOST_REDIRECT_STDIO_H
#include_next <stdio.h>
#include "faults.h"

#define fopen  host_fopen
#define fclose host_fclose
#define fputs  host_fputs
#define fputc  host_fputc
#define fwrite host_fwrite
#define remove host_remove
#define rename host_rename
#endif
