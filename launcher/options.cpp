/* The launcher's command line: finding its options, and the hint after a run without the
 * launch option. */
#include <stdio.h>
#include <string.h>
#include <dos.h>

#include "launcher/launch.h"

extern "C" {

int myargc;
char **myargv;

/* Declared extern so that, like every name of the module, it has C linkage and a plain name. */
extern const char delims[];
const char delims[] = "\\-/";

/* 1 when the first token of arg (what follows its leading delimiters, up to the next one) is
 * name, ignoring case. */
static int32_t is_option(const char *arg, const char *name)
{
    /* The token is measured in place: no copy, so no argument is too long for it. */
    const char *token = arg + strspn(arg, delims);
    size_t len = strcspn(token, delims);
    return len > 0 && len == strlen(name) && strnicmp(token, name, len) == 0;
}

/* Position of the first argument from 1 whose first token is check, passing over position
 * skip; 0 when there is none. */
static int16_t find_option(const char *check, int16_t skip)
{
    for (int16_t i = 1; i < myargc; i++) {
        if (i != skip && is_option(myargv[i], check))
            return i;
    }
    return 0;
}

int16_t CheckParm(const char *check)
{
    /* The game's program name is never one of Quillrun's options, even when its first token
     * is one (HELP\DUKE3D.EXE, VECTOR\DUKE3D.EXE). */
    int16_t launch = find_option("launch", 0);
    return find_option(check, launch != 0 ? (int16_t)(launch + 1) : 0);
}

/* Quillrun's options that take the next argument as their value, and those that stand alone. */
static const char *const valued_options[] = {"launch", "vector", "wheel", "scale"};
static const char *const plain_options[] = {"nowheel", "noumb", "nocarry", "?", "help"};

/* 1 when the argument at position i is one of Quillrun's options or the value of one. */
static int32_t known_option(int16_t i)
{
    for (uint16_t k = 0; k < sizeof valued_options / sizeof valued_options[0]; k++) {
        int16_t p = CheckParm(valued_options[k]);
        if (is_option(myargv[i], valued_options[k]) || (p != 0 && i == p + 1))
            return 1;
    }
    for (uint16_t k = 0; k < sizeof plain_options / sizeof plain_options[0]; k++) {
        if (is_option(myargv[i], plain_options[k]))
            return 1;
    }
    return 0;
}

/* 1 when the argument at position i is written as an option (a '-', '/' or '\\' and more) that
 * is none of Quillrun's, nor the value of one. */
static int32_t unknown_option(int16_t i)
{
    const char *arg = myargv[i];
    size_t lead = strspn(arg, delims);
    return lead > 0 && arg[lead] != '\0' && !known_option(i);
}

/* Says that there is no launch option, naming the first argument written as an option that
 * Quillrun does not know (a slip such as -lauch), if any. */
void hint_no_program(void)
{
    printf("No program to launch\n");
    for (int16_t i = 1; i < myargc; i++) {
        if (unknown_option(i)) {
            printf("Quillrun does not know the option %.32s.\n", myargv[i]);
            break;
        }
    }
    printf("%sQUILLRUN /? tells more.\n", usage_line);
}

int32_t CheckFORMS(void)
{
    int16_t launch = CheckParm("launch");
    /* The game's own arguments are the game's to read. */
    int16_t end = launch != 0 ? launch : (int16_t)myargc;
    for (int16_t i = 1; i < end; i++) {
        const char *arg = myargv[i];
        const char *token = arg + strspn(arg, delims);
        for (uint16_t k = 0; k < sizeof valued_options / sizeof valued_options[0]; k++) {
            size_t len = strlen(valued_options[k]);
            if (strnicmp(token, valued_options[k], len) != 0 ||
                (token[len] != '=' && token[len] != ':'))
                continue;
            char option[CONTROL_NAMESIZE];
            size_t n = (size_t)(token + len - arg);
            if (n > sizeof option - 1)
                n = sizeof option - 1;
            memcpy(option, arg, n);
            option[n] = '\0';
            printf(
                "ERROR: Quillrun does not read \"%.40s\":\n  write %.12s %.40s\n" GAME_NOT_STARTED,
                arg, option, token + len + 1);
            return 0;
        }
    }
    /* Without the launch option the hint after "No program to launch" names a slip. */
    for (int16_t i = 1; i < end && launch != 0; i++) {
        if (!unknown_option(i))
            continue;
        /* A slip in -scale or -noumb would change nothing without a word: the game would
         * run as the player did not ask. */
        printf("ERROR: Quillrun does not know the option %.32s.\n"
               "%sQUILLRUN /? tells more.\n" GAME_NOT_STARTED,
               myargv[i], usage_line);
        return 0;
    }
    return 1;
}
}
