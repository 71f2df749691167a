/*
 * Declares errno and the values that dos_set_error derives from DOS's codes.
 */
#ifndef QR_ERRNO_H
#define QR_ERRNO_H
#ifdef __cplusplus
extern "C" {
#endif
extern int errno;
/* Error numbers as DOS compilers number them. */
#define ENOENT  2
#define ENOMEM  8
#define E2BIG   20
#define ENOEXEC 21
#define EACCES  5
/* Also errno_of's result for a DOS code without a case. */
#define EINVAL  19
#define EMFILE  4
#define EEXIST  35
#define EBADF   6
#define EXDEV   22
#define ENOSPC  28
#define ERANGE  34
#ifdef __cplusplus
}
#endif
#endif
