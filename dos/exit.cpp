/* Ending the program: normally, by abort, and on a failed assertion. */
#include <assert.h>
#include <stdio.h>
#include <stdlib.h>
#include "rt.h"

/* INT 21h 4Ch with the low 8 bits of status as the exit code. */
static void terminate(int status) __attribute__((noreturn));
RESIDENT static void terminate(int status)
{
    asm volatile("int $0x21" : : "a"(0x4C00 | (status & 0xFF)));
    __builtin_unreachable();
}

/* Output still buffered is written first; DOS closes the handles. */
void exit(int status)
{
    streams_flush_all();
    terminate(status);
}

RESIDENT void _exit(int status)
{
    terminate(status);
}

/* No message and no flush of standard output, as DOS compilers' abort; exit status 3. */
void abort(void)
{
    fflush(stderr);
    terminate(3);
}

void __assertfail(const char *expr, const char *file, int line)
{
    fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expr, file, line);
    abort();
}
