/* The environment block that DOS gave the program, read in place in its own segment. */
#include <dos.h>
#include <stdlib.h>
#include <string.h>
#include "rt.h"

/* The copy that getenv returned last; the next call frees it. */
static char *env_value;

uint16_t env_segment(void)
{
    return peek(dos_psp(), 0x2C);
}

uint16_t far_strlen(uint16_t seg, uint16_t off)
{
    uint32_t left;
    asm volatile("pushw %%es\n\t"
                 "movw %w2, %%es\n\t"
                 "repne scasb\n\t"
                 "popw %%es"
                 : "=c"(left), "+D"(off)
                 : "r"(seg), "a"(0), "0"(0xFFFF)
                 : "memory", "cc");
    return (uint16_t)(0xFFFE - (uint16_t)left);
}

void far_copy(void *dst, uint16_t seg, uint16_t off, uint16_t n)
{
    asm volatile("pushw %%ds\n\t"
                 "movw %w3, %%ds\n\t"
                 "rep movsb\n\t"
                 "popw %%ds"
                 : "+D"(dst), "+S"(off), "+c"(n)
                 : "r"(seg)
                 : "memory");
}

/* Whether the string at env:i starts with name followed by '='. */
static int env_name_matches(uint16_t env, uint16_t i, const char *name)
{
    while (*name != 0) {
        if (peekb(env, i++) != (uint8_t)*name++)
            return 0;
    }
    return peekb(env, i) == '=';
}

int32_t env_find(uint16_t env, const char *name)
{
    uint16_t i = 0;
    if (env == 0)
        return -1;
    while (peekb(env, i) != 0) {
        if (env_name_matches(env, i, name))
            return i + strlen(name) + 1;
        i = (uint16_t)(i + far_strlen(env, i) + 1);
    }
    return -1;
}

/* The value is copied out of the environment segment into a heap block, which stays valid
 * until the next call; null when the variable is not set or the heap is full. */
char *getenv(const char *name)
{
    uint16_t env = env_segment();
    int32_t at = env_find(env, name);
    free(env_value);
    env_value = 0;
    if (at < 0)
        return 0;
    uint16_t len = far_strlen(env, (uint16_t)at);
    env_value = (char *)malloc(len + 1);
    if (env_value != 0)
        far_copy(env_value, env, (uint16_t)at, (uint16_t)(len + 1));
    return env_value;
}

int getenv_s(size_t *len, char *value, size_t maxsize, const char *name)
{
    uint16_t env = env_segment();
    int32_t at = env_find(env, name);
    uint16_t n = at < 0 ? 0 : far_strlen(env, (uint16_t)at);
    *len = 0;
    if (maxsize > 0)
        value[0] = 0;
    if (at < 0 || n >= maxsize)
        return 1;
    far_copy(value, env, (uint16_t)at, (uint16_t)(n + 1));
    *len = n;
    return 0;
}
