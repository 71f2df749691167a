/* Running a child program and waiting for it, with the search along PATH. */
#include <errno.h>
#include <process.h>
#include <stdio.h>
#include <string.h>
#include "rt.h"

/* Longest path that a PATH directory and the name may make together, with the NUL. */
#define PATH_MAX 128

/* The EXEC parameter block of INT 21h 4B00h. */
struct exec_block {
    uint16_t env; /* 0: the child gets a copy of our environment */
    farptr_t tail;
    farptr_t fcb1;
    farptr_t fcb2;
} __attribute__((packed));

/* DOS copies the two FCBs into the child's PSP; an unopened one takes 37 bytes. */
struct exec_fcbs {
    char fcb1[37];
    char fcb2[37];
};

/* Builds the command tail from argv[1..], each preceded by one blank; 0 when it would hold
 * more than TAIL_MAX characters. */
static int build_tail(char *tail, char *const argv[])
{
    uint16_t len = 0;
    for (int i = 1; argv != 0 && argv[0] != 0 && argv[i] != 0; i++) {
        size_t n = strlen(argv[i]);
        if (n + 1 > (size_t)(TAIL_MAX - len))
            return 0;
        tail[1 + len++] = ' ';
        memcpy(tail + 1 + len, argv[i], n);
        len = (uint16_t)(len + n);
    }
    tail[0] = (char)len;
    tail[1 + len] = '\r';
    return 1;
}

/* Lets DOS parse the first two words of the tail into FCBs, as COMMAND.COM does for the
 * programs it starts. */
static void parse_fcbs(const char *tail, struct exec_fcbs *fcbs)
{
    union REGS r;
    r.x.ax = 0x2901;
    r.x.si = near_off(tail + 1);
    r.x.di = near_off(fcbs->fcb1);
    int86(0x21, &r, &r);
    r.x.ax = 0x2901;
    r.x.di = near_off(fcbs->fcb2);
    int86(0x21, &r, &r);
}

/* Whether a DOS error code from EXEC means "no such program here": the search goes on. */
static int not_found(int code)
{
    return code == 2 || code == 3;
}

/* Puts into path the PATH entry at env:at (up to the next ';' or the end), one '\' when it
 * needs one, and name; path is "" when the entry is empty or the whole would not fit
 * PATH_MAX.  Returns where the next entry starts, or 0 after the last. */
static uint16_t path_entry(char *path, uint16_t env, uint16_t at, const char *name)
{
    size_t n = strlen(name);
    uint16_t d = 0;
    uint8_t c;
    while ((c = peekb(env, at)) != 0 && c != ';') {
        if (d < PATH_MAX)
            path[d] = (char)c;
        d++;
        at++;
    }
    int sep =
        d > 0 && d < PATH_MAX && path[d - 1] != '\\' && path[d - 1] != '/' && path[d - 1] != ':';
    if (d == 0 || d + sep + n + 1 > PATH_MAX) {
        path[0] = 0;
    } else {
        if (sep)
            path[d++] = '\\';
        memcpy(path + d, name, n + 1);
    }
    return c == ';' ? (uint16_t)(at + 1) : 0;
}

/* Tries name as typed and then in each PATH directory, the whole PATH however long; 0 when a
 * child ran, else the DOS error code of the first failure that was not "not found" (2 when
 * nothing was found). */
static int run_along_path(const char *name, struct exec_block *block)
{
    int code = dos_exec(name, block);
    uint16_t env = env_segment();
    int32_t at = env_find(env, "PATH");
    char path[PATH_MAX];
    if (!not_found(code) || at < 0)
        return code;
    for (uint16_t next = (uint16_t)at; next != 0;) {
        next = path_entry(path, env, next, name);
        if (path[0] != 0) {
            code = dos_exec(path, block);
            if (!not_found(code))
                return code;
        }
    }
    return 2;
}

/* The child's exit code (INT 21h 4Dh, AL). */
static int child_exit_code(void)
{
    union REGS r;
    r.x.ax = 0x4D00;
    int86(0x21, &r, &r);
    return r.h.al;
}

/* Paragraphs of what stays while a child runs (dos/com.ld): all of the image, unless the
 * program has a transient part. */
extern "C" char __resident_paragraphs[];

/* Gives the program's transient part back to DOS, for the child; from here on only resident
 * code may run.  Shrinking a block to its own size changes nothing, so a program without a
 * transient part loses nothing.  Out of line under a plain name: a test finds the point
 * after which the transient part is gone by its calls. */
extern "C" __attribute__((noinline)) void dos_release_transient(void)
{
    union REGS r;
    r.h.ah = 0x4A;
    r.x.bx = (uint16_t)(uintptr_t)__resident_paragraphs;
    dos_int21(&r);
}

int spawnvp(int mode, const char *path, char *const argv[])
{
    char tail[TAIL_MAX + 2];
    struct exec_fcbs fcbs;
    struct exec_block block;
    if (mode != P_WAIT) {
        errno = EINVAL;
        return -1;
    }
    if (path == 0 || path[0] == 0) {
        dos_set_error(2);
        return -1;
    }
    if (!build_tail(tail, argv)) {
        errno = E2BIG;
        return -1;
    }
    memset(&fcbs, 0, sizeof fcbs);
    parse_fcbs(tail, &fcbs);
    uint16_t seg = dos_dataseg();
    block.env = 0;
    block.tail = MK_FP(seg, near_off(tail));
    block.fcb1 = MK_FP(seg, near_off(fcbs.fcb1));
    block.fcb2 = MK_FP(seg, near_off(fcbs.fcb2));
    streams_flush_all();
    dos_release_transient();
    int code = run_along_path(path, &block);
    if (code != 0) {
        dos_set_error(code);
        return -1;
    }
    return child_exit_code();
}
