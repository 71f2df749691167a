/* What follows the game: the line after it, or why it did not run; the vector given back and
 * the device shut down.  On DOS the start-up code and the streams have gone to
 * the game by then (launcher/quillrun.ld keeps this file resident), so it writes with write()
 * and calls only resident code. */
#include <errno.h>
#include <io.h>
#include <process.h>
#include <string.h>

#include "launcher/launch.h"

extern "C" {

char gamename[CONTROL_NAMESIZE];

/* Writes text to standard output. */
static void say(const char *text)
{
    write(1, text, strlen(text));
}

/* Why the game could not be started, in a DOS user's words, from spawnvp's error number.  A
 * chain of tests: shorter than a table of pointers, which costs the game's memory. */
__attribute__((optimize("no-jump-tables", "no-tree-switch-conversion"))) static const char *
spawn_reason(int error)
{
    switch (error) {
    case ENOENT:
        return "program not found";
    case E2BIG:
        return "its command line is longer than 126 characters";
    case ENOMEM:
        return "not enough memory";
    case ENOEXEC:
        return "not a program DOS can run";
    case EACCES:
        return "access denied";
    default:
        return "DOS refused to run it";
    }
}

int EndGAME(int result)
{
    if (result < 0) {
        /* The reason on a line of its own: a path and a reason together pass 80 columns. */
        say("ERROR: could not run ");
        say(spawn_program());
        say(":\n  ");
        say(spawn_reason(errno));
        say("\n");
    } else {
        /* Only after a run: a game that never started did not return. */
        say("\nReturned from ");
        say(gamename);
        say("\n\n");
    }
    ShutdownCONTROL();
    ShutdownDevice();
    return result >= 0 ? result : LAUNCH_FAILURE;
}
}
