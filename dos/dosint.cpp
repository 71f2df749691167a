/* The one path by which the run-time calls DOS, and its errors' meaning. */
#include <dos.h>
#include <errno.h>
#include "rt.h"

/* Maps a DOS error code to the errno value DOS compilers use for it. */
static int errno_of(int code)
{
    switch (code) {
    case 2:
    case 3:
    case 18:
        return ENOENT;
    case 4:
        return EMFILE;
    case 5:
    case 16:
        return EACCES;
    case 6:
        return EBADF;
    case 8:
        return ENOMEM;
    case 10:
        return E2BIG;
    case 11:
        return ENOEXEC;
    case 17:
        return EXDEV;
    case 80:
        return EEXIST;
    default:
        return EINVAL;
    }
}

void dos_set_error(int code)
{
    _doserrno = code;
    errno = errno_of(code);
}

int32_t dos_int21(union REGS *r)
{
    int86(0x21, r, r);
    if (r->x.cflag) {
        dos_set_error(r->x.ax);
        return -1;
    }
    return r->x.ax;
}

uint16_t dos_psp(void)
{
    return dos_dataseg();
}
