/* The run of a child that spawnvp and spawnvp_last prepare: what the EXEC needs, made before
 * the transient part is released, since nothing after the release may have to compute it. */
#ifndef QR_DOS_SPAWN_H
#define QR_DOS_SPAWN_H
#include <dos.h>
#include <stdint.h>

/* Longest path that a PATH directory and the name may make together, with the NUL. */
#define PATH_MAX 128

/* The EXEC parameter block of INT 21h 4B00h. */
struct exec_block {
    uint16_t env; /* 0: the child gets a copy of our environment */
    farptr_t tail;
    farptr_t fcb1;
    farptr_t fcb2;
} __attribute__((packed));

struct spawn_plan {
    char path[PATH_MAX]; /* the program found */
    struct exec_block block;
    int ready; /* 0 when the preparation failed, errno saying why */
    int (*after)(int result);
};

extern "C" {
extern struct spawn_plan plan;

/* Runs the plan: the transient part released, then EXEC; the child's exit code, or -1 with
 * errno and _doserrno set from DOS's error code. */
int spawn_run_plan(void);

/* spawnvp_last's end, on the resident stack: the plan run (or not, when it failed), then the
 * program ended with the status that `after` makes of the result. */
void spawn_run_plan_last(void) __attribute__((noreturn));
}

#endif
