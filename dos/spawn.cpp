/* Running a child program and waiting for it, with the search along PATH: everything is
 * worked out first, the release and EXEC come last (spawnvp_last: the program's last act). */
#include <errno.h>
#include <process.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "rt.h"
#include "resident/spawn.h"

/* Where the child's command tail and FCBs are made: in our PSP, as COMMAND.COM makes them in
 * its own.  Start-up has copied our own tail out of it by then, and nothing after EXEC needs
 * them, so they cost no memory of their own while the child runs. */
#define PSP_FCB1 0x5C
#define PSP_FCB2 0x6C
#define PSP_TAIL 0x80
#define PSP_END  0x100

/* A near pointer to byte `off` of our PSP (tiny model: offset `off` of our segment). */
static char *psp_byte(uint16_t off)
{
    /* Through a register: the compiler takes a constant address this low for no object. */
    uintptr_t p = off;
    asm("" : "+r"(p));
    return (char *)p;
}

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

/* Lets DOS parse the first two words of the tail into the FCBs, as COMMAND.COM does for the
 * programs it starts; the rest of both FCBs is zero. */
static void parse_fcbs(const char *tail)
{
    union REGS r;
    memset(psp_byte(PSP_FCB1), 0, PSP_TAIL - PSP_FCB1);
    r.x.ax = 0x2901;
    r.x.si = near_off(tail + 1);
    r.x.di = PSP_FCB1;
    int86(0x21, &r, &r);
    r.x.ax = 0x2901;
    r.x.di = PSP_FCB2;
    int86(0x21, &r, &r);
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

/* 1 when path names a file that EXEC can open: find-first matches it with any attributes but
 * a directory's or a volume label's.  A wildcard matches nothing here, as it does for EXEC. */
static int is_program(const char *path)
{
    struct find_t found;
    if (strchr(path, '*') != 0 || strchr(path, '?') != 0)
        return 0;
    return _dos_findfirst(path, _A_RDONLY | _A_HIDDEN | _A_SYSTEM, &found) == 0;
}

/* Puts into plan.path the name as typed when it names a program, else the first directory's of
 * the whole PATH, however long, that does; 0 when one was found. */
static int find_program(const char *name)
{
    uint16_t env = env_segment();
    int32_t at = env_find(env, "PATH");
    if (strlen(name) < PATH_MAX) {
        strcpy(plan.path, name);
        if (is_program(plan.path))
            return 0;
    }
    for (uint16_t next = at < 0 ? 0 : (uint16_t)at; next != 0;) {
        next = path_entry(plan.path, env, next, name);
        if (plan.path[0] != 0 && is_program(plan.path))
            return 0;
    }
    return -1;
}

/* Makes the plan for running path with argv: the program found along PATH, its tail and
 * FCBs; 0 when it may run, else -1 with errno set (ENOENT not found, E2BIG tail too long). */
static int prepare(const char *path, char *const argv[])
{
    char *tail = psp_byte(PSP_TAIL);
    plan.ready = 0;
    dos_memory_record();
    /* The name as typed, until a file is found for it. */
    strncpy(plan.path, path != 0 ? path : "", PATH_MAX - 1);
    if (path == 0 || path[0] == 0) {
        dos_set_error(2);
        return -1;
    }
    if (!build_tail(tail, argv)) {
        errno = E2BIG;
        return -1;
    }
    if (find_program(path) != 0) {
        strncpy(plan.path, path, PATH_MAX - 1);
        dos_set_error(2);
        return -1;
    }
    parse_fcbs(tail);
    uint16_t seg = dos_dataseg();
    plan.block.env = 0;
    plan.block.tail = MK_FP(seg, PSP_TAIL);
    plan.block.fcb1 = MK_FP(seg, PSP_FCB1);
    plan.block.fcb2 = MK_FP(seg, PSP_FCB2);
    plan.ready = 1;
    return 0;
}

int spawnvp(int mode, const char *path, char *const argv[])
{
    if (mode != P_WAIT) {
        errno = EINVAL;
        return -1;
    }
    if (prepare(path, argv) != 0)
        return -1;
    streams_flush_all();
    return spawn_run_plan();
}

int spawnvp_last(const char *path, char *const argv[], int (*after)(int result))
{
    plan.after = after;
    prepare(path, argv);
    streams_flush_all();
    dos_run_resident(spawn_run_plan_last);
}
