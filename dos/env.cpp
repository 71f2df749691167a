/* The environment block that DOS gave the program, read in place in its own segment. */
#include <dos.h>
#include <stdlib.h>
#include <string.h>
#include "rt.h"

/* An environment block is at most 32 KB. */
#define ENV_LIMIT 0x8000

/* The copy that getenv returned last; the next call frees it. */
static char *env_value;

uint16_t env_segment(void)
{
    return peek(dos_psp(), 0x2C);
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
    if (env == 0 || *name == 0)
        return -1;
    while (i < ENV_LIMIT && peekb(env, i) != 0) {
        if (env_name_matches(env, i, name))
            return i + strlen(name) + 1;
        while (i < ENV_LIMIT && peekb(env, i) != 0)
            i++;
        i++;
    }
    return -1;
}

/* The value is copied out of the environment segment into a heap block, which stays valid
 * until the next call; null when the variable is not set or the heap is full. */
char *getenv(const char *name)
{
    uint16_t env = env_segment();
    int32_t at = env_find(env, name);
    uint16_t len = 0;
    free(env_value);
    env_value = 0;
    if (at < 0)
        return 0;
    while (at + len < ENV_LIMIT && peekb(env, (uint16_t)(at + len)) != 0)
        len++;
    env_value = (char *)malloc(len + 1);
    if (env_value == 0)
        return 0;
    for (uint16_t n = 0; n < len; n++)
        env_value[n] = (char)peekb(env, (uint16_t)(at + n));
    env_value[len] = 0;
    return env_value;
}
