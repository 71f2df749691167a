/* Ending the program: normally, by abort, and on a failed assertion (_exit is resident). */
#include <assert.h>
#include <stdio.h>
#include <stdlib.h>
#include "rt.h"

/* Output still buffered is written first; DOS closes the handles. */
void exit(int status)
{
    streams_flush_all();
    dos_terminate(status);
}

/* No message and no flush of standard output, as DOS compilers' abort; exit status 3. */
void abort(void)
{
    fflush(stderr);
    dos_terminate(3);
}

void __assertfail(const char *expr, const char *file, int line)
{
    fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expr, file, line);
    abort();
}
