/* The error variables: a failed EXEC sets them after the child's memory is given out. */
#include <dos.h>
#include <errno.h>

int errno;
int _doserrno;
