// Fault injection behind host/simdos/stdio.h: counts the calls of each kind and fails the
// armed one.  Streams opened for writing are remembered so that reads and their closes are
// neither counted nor failed.
#include <stdio.h>
#include "faults.h"

#define MAX_WRITERS 8

static int calls[FAULT_KINDS];
static int armed[FAULT_KINDS];
static FILE *writers[MAX_WRITERS];

void faults_reset(void)
{
    for (int k = 0; k < FAULT_KINDS; k++)
        calls[k] = armed[k] = 0;
}

void faults_arm(enum fault_kind kind, int n)
{
    armed[kind] = n;
}

int faults_count(enum fault_kind kind)
{
    return calls[kind];
}

/* Counts a call of `kind`; returns 1 when it is the one that must fail. */
static int hit(enum fault_kind kind)
{
    return ++calls[kind] == armed[kind];
}

/* Returns the slot of `fp` among the writing streams, or -1. */
static int writer_slot(FILE *fp)
{
    for (int i = 0; i < MAX_WRITERS; i++)
        if (writers[i] == fp && fp != NULL)
            return i;
    return -1;
}

FILE *host_fopen(const char *name, const char *mode)
{
    if (mode[0] != 'w' && mode[0] != 'a')
        return fopen(name, mode);
    if (hit(FAULT_CREATE))
        return NULL;
    FILE *fp = fopen(name, mode);
    for (int i = 0; fp != NULL && i < MAX_WRITERS; i++)
        if (writers[i] == NULL) {
            writers[i] = fp;
            break;
        }
    return fp;
}

int host_fclose(FILE *fp)
{
    int slot = writer_slot(fp);
    if (slot < 0)
        return fclose(fp);
    writers[slot] = NULL;
    int failed = hit(FAULT_CLOSE);
    int rc = fclose(fp);
    return failed ? EOF : rc;
}

int host_fputs(const char *s, FILE *fp)
{
    if (writer_slot(fp) >= 0 && hit(FAULT_WRITE))
        return EOF;
    return fputs(s, fp);
}

int host_fputc(int c, FILE *fp)
{
    if (writer_slot(fp) >= 0 && hit(FAULT_WRITE))
        return EOF;
    return fputc(c, fp);
}

size_t host_fwrite(const void *buf, size_t size, size_t count, FILE *fp)
{
    if (writer_slot(fp) >= 0 && hit(FAULT_WRITE))
        return 0;
    return fwrite(buf, size, count, fp);
}

int host_remove(const char *name)
{
    if (hit(FAULT_REMOVE))
        return -1;
    return remove(name);
}

int host_rename(const char *oldname, const char *newname)
{
    if (hit(FAULT_RENAME))
        return -1;
    return rename(oldname, newname);
}
