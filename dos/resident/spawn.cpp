/* The EXEC of a prepared child and what follows it: the transient part is gone by then. */
#include <errno.h>
#include <stdlib.h>
#include "../rt.h"
#include "spawn.h"
#include "upper.h"

extern "C" {

struct spawn_plan plan;

/* The child's exit code (INT 21h 4Dh, AL).  Straight INT 21h, as in all that runs after the
 * release: int86 goes with the transient part. */
static int child_exit_code(void)
{
    uint16_t ax = 0x4D00;
    asm volatile("int $0x21" : "+a"(ax) : : "memory", "cc");
    return ax & 0xFF;
}

/* Paragraphs of what stays while a child runs (dos/com.ld): all of the image, unless the
 * program has a transient part. */
extern char __resident_paragraphs[];

/* Gives the program's transient part back to DOS, for the child; from here on only resident
 * code may run.  Shrinking a block to its own size changes nothing, so a program without a
 * transient part loses nothing; one whose resident part has moved to upper memory keeps only
 * its PSP low.  Out of line under a plain name: the check of the resident part finds the
 * point after which the transient part is gone by its calls. */
__attribute__((noinline)) void dos_release_transient(void)
{
    /* The block is the PSP's, where DOS loaded the program (recorded as the plan was made). */
    uint16_t ax = 0x4A00;
    asm volatile("pushw %%es\n\t"
                 "movw %w2, %%es\n\t"
                 "int $0x21\n\t"
                 "popw %%es"
                 : "+a"(ax)
                 : "b"(upper_home != 0 ? 0x10 : (uint16_t)(uintptr_t)__resident_paragraphs),
                   "r"(upper_psp)
                 : "memory", "cc");
}

/* The errno of an EXEC error code, as dos_set_error gives it for these, which are all EXEC
 * returns: without dos_set_error's table, since EXEC fails after the release. */
static int exec_errno(int code)
{
    if (code == 2 || code == 3)
        return ENOENT;
    if (code == 5)
        return EACCES;
    if (code == 8)
        return ENOMEM;
    if (code == 10)
        return E2BIG;
    return code == 11 ? ENOEXEC : EINVAL;
}

const char *spawn_program(void)
{
    return plan.path;
}

int spawn_run_plan(void)
{
    dos_release_transient();
    dos_memory_for_child();
    int code = dos_exec(plan.path, &plan.block);
    /* The child may have changed them too: what follows finds them as the program did. */
    dos_memory_as_found();
    if (code != 0) {
        _doserrno = code;
        errno = exec_errno(code);
        return -1;
    }
    return child_exit_code();
}

void spawn_run_plan_last(void)
{
    int result = -1;
    if (plan.ready)
        result = spawn_run_plan();
    else
        dos_release_transient();
    _exit(plan.after(result));
}
}
