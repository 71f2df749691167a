/* Fault injection for the host build of modules that write files: a test arms "fail call number
 * n" for one kind of operation, and that call fails the way a full or broken disk makes it fail,
 * without doing anything.  Every other call goes to the host C library.  Calls are counted from
 * the last faults_reset, so a test can first count the calls of an operation, then fail each. */
#ifndef QR_HOST_FAULTS_H
#define QR_HOST_FAULTS_H
#include <stdio.h>

enum fault_kind {
    FAULT_CREATE, /* fopen for writing returns NULL */
    FAULT_WRITE,  /* fputs, fputc or fwrite on a stream opened for writing writes nothing */
    FAULT_CLOSE,  /* fclose of a stream opened for writing closes it but reports EOF */
    FAULT_REMOVE, /* remove returns -1 and leaves the file */
    FAULT_RENAME, /* rename returns -1 and leaves both names */
    FAULT_KINDS
};

/* Disarms every fault and sets every call count to 0. */
void faults_reset(void);
/* Makes call number `n` (from 1) of `kind` after the last reset fail; 0 disarms it. */
void faults_arm(enum fault_kind kind, int n);
/* Returns the number of calls of `kind` since the last reset. */
int faults_count(enum fault_kind kind);

FILE *host_fopen(const char *name, const char *mode);
int host_fclose(FILE *fp);
int host_fputs(const char *s, FILE *fp);
int host_fputc(int c, FILE *fp);
size_t host_fwrite(const void *buf, size_t size, size_t count, FILE *fp);
int host_remove(const char *name);
int host_rename(const char *oldname, const char *newname);
#endif
