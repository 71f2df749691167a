/* From crt0 to main: the argument vector from the PSP and the environment, then exit. */
#include <dos.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include "rt.h"

int main(int argc, char **argv);

extern "C" {
extern void (*__init_array_start[])(void);
extern void (*__init_array_end[])(void);
void dos_start(void) __attribute__((noreturn));
}

/* Words of a full tail, split at single blanks, plus argv[0] and the null entry. */
#define ARGV_MAX (TAIL_BYTES / 2 + 3)
#define NAME_MAX 128

/* Offset of the program's path that DOS 3 and later store after the environment strings, or
 * -1 when there is none. */
static int32_t env_program_name(uint16_t env)
{
    uint16_t i = 0;
    if (env == 0)
        return -1;
    while (peekb(env, i) != 0)
        i = (uint16_t)(i + far_strlen(env, i) + 1);
    /* The terminating empty string, then a word count that DOS 3 and later set to 1. */
    return peek(env, (uint16_t)(i + 1)) == 0 ? -1 : i + 3;
}

/* Copies the program's path, which DOS 3 and later store after the environment strings, into
 * name (size bytes, cut to fit); leaves name empty when DOS gives none. */
static void copy_program_name(char *name, uint16_t size)
{
    uint16_t env = env_segment();
    int32_t at = env_program_name(env);
    uint16_t len = at < 0 ? 0 : far_strlen(env, (uint16_t)at);
    if (len >= size)
        len = (uint16_t)(size - 1);
    far_copy(name, env, (uint16_t)at, len);
    name[len] = 0;
}

/* Copies the PSP command tail into tail (TAIL_BYTES + 1 bytes), NUL-terminated; all TAIL_BYTES
 * when the count byte claims more. */
static void copy_tail(char *tail)
{
    uint16_t psp = dos_psp();
    uint16_t len = peekb(psp, 0x80);
    if (len > TAIL_BYTES)
        len = TAIL_BYTES;
    far_copy(tail, psp, 0x81, len);
    tail[len] = 0;
    char *cr = strchr(tail, '\r');
    if (cr != 0)
        *cr = 0;
}

/* Splits tail in place at blanks and tabs into argv from position 1; returns argc. */
static int split_tail(char *tail, char **argv)
{
    int argc = 1;
    char *p = tail;
    for (;;) {
        while (*p == ' ' || *p == '\t')
            p++;
        if (*p == 0)
            break;
        argv[argc++] = p;
        while (*p != 0 && *p != ' ' && *p != '\t')
            p++;
        if (*p == 0)
            break;
        *p++ = 0;
    }
    argv[argc] = 0;
    return argc;
}

/* Fills argv from the program's path (copied into name, NAME_MAX bytes) and its command tail
 * (copied into tail, TAIL_BYTES + 1 bytes); returns argc. */
static int dos_build_argv(char *name, char *tail, char **argv)
{
    copy_program_name(name, NAME_MAX);
    copy_tail(tail);
    argv[0] = name;
    return split_tail(tail, argv);
}

void dos_start(void)
{
    /* On the main stack, not in BSS: they live as long as main does. */
    char tail[TAIL_BYTES + 1];
    char name[NAME_MAX];
    char *argv[ARGV_MAX];

    for (void (**ctor)(void) = __init_array_start; ctor != __init_array_end; ctor++)
        (*ctor)();
    int argc = dos_build_argv(name, tail, argv);
    exit(main(argc, argv));
}
