/* Output straight to a DOS handle, without the streams of stdio.h. */
#ifndef QR_IO_H
#define QR_IO_H
#ifdef __cplusplus
extern "C" {
#endif
/* Writes the n bytes at buf to DOS handle `handle` now, as text: each LF goes out as CR LF.
 * Returns n, fewer when DOS wrote fewer (a full disk), or -1 when DOS refused the write (errno
 * is left alone: nothing is there to read it).  It
 * needs nothing of stdio, so a program may still write once its streams are released; output
 * still waiting in a stream is not written first. */
int write(int handle, const void *buf, unsigned n);
#ifdef __cplusplus
}
#endif
#endif
