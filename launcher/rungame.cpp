/* Running the game: the program and its interpreter, its arguments with the block's address,
 * and the launcher's last act, the EXEC. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <errno.h>
#include <dos.h>
#include <process.h>

#include "launcher/launch.h"

extern "C" {

/* The end of a run in which no game ran: the device shut down; LAUNCH_FAILURE. */
static int32_t no_game(void)
{
    ShutdownDevice();
    return LAUNCH_FAILURE;
}

/* The extension of the file name at the end of path, its '.' included; "" when it has none. */
static const char *extension(const char *path)
{
    const char *ext = "";
    for (const char *p = path; *p != '\0'; p++) {
        if (*p == '.')
            ext = p;
        else if (*p == '\\' || *p == '/' || *p == ':')
            ext = "";
    }
    return ext;
}

/* Into comspec (CONTROL_PATHSIZE bytes) the command interpreter that runs name when it is a
 * batch file, from COMSPEC; "" for a program, which DOS loads itself.  0 with a message when a
 * batch file has no interpreter, or when the name's extension is that of no program: DOS would
 * load a batch file or any other file (a .CFG, a .TXT) as machine code and hang. */
static int32_t find_interpreter(const char *name, char *comspec)
{
    const char *ext = extension(name);
    size_t len;
    comspec[0] = '\0';
    /* Without an extension the name is tried as typed, and not found unless such a file is. */
    if (ext[0] == '\0' || stricmp(ext, ".EXE") == 0 || stricmp(ext, ".COM") == 0)
        return 1;
    if (stricmp(ext, ".BAT") != 0) {
        printf("ERROR: %s is not a program (a .COM, .EXE or .BAT file).\n"
               "The game was not started.\n",
               name);
        return 0;
    }
    if (getenv_s(&len, comspec, CONTROL_PATHSIZE, "COMSPEC") == 0 && len > 0)
        return 1;
    printf("ERROR: %s is a batch file, which runs through the command interpreter that\n"
           "COMSPEC names, but COMSPEC is not set to a program (e.g. C:\\COMMAND.COM).\n"
           "The game was not started.\n",
           name);
    return 0;
}

/* Fills newargs: the interpreter and "/C" when comspec is not "", launchname, the arguments
 * from position `first` on, "-control" and adrstring, the block's address; 0 with a message
 * when they do not fit. */
static int32_t build_newargs(char **newargs, char *comspec, const char *launchname, int16_t first,
                             char *adrstring)
{
    int16_t passed = first < myargc ? (int16_t)(myargc - first) : 0;
    int16_t room = comspec[0] != '\0' ? CONTROL_MAXARGS - 6 : CONTROL_MAXARGS - 4;
    if (passed > room) {
        printf("ERROR: could not run %s: more than %d arguments for the game\n", launchname, room);
        return 0;
    }
    snprintf(adrstring, CONTROL_ADRSIZE, "%lu", (unsigned long)resident_linear_address(&control));
    int16_t n = 0;
    if (comspec[0] != '\0') {
        newargs[n++] = comspec;
        newargs[n++] = (char *)"/C";
    }
    newargs[n++] = (char *)launchname;
    for (int16_t i = 0; i < passed; i++)
        newargs[n++] = myargv[first + i];
    newargs[n++] = (char *)"-control";
    newargs[n++] = adrstring;
    newargs[n] = NULL;
    return 1;
}

/* Runs `launchname` (through comspec when that is not "") with the arguments from position
 * `first` on, then "-control" and the block's address, as the launcher's last act: EndGAME
 * follows it.  Returns EndGAME's status, the game's exit code or LAUNCH_FAILURE, or, when the
 * arguments do not fit, LAUNCH_FAILURE after a message and ShutdownCONTROL. */
static int32_t run_game(const char *launchname, char *comspec, int16_t first)
{
    char *newargs[CONTROL_MAXARGS];
    char adrstring[CONTROL_ADRSIZE];
    if (!build_newargs(newargs, comspec, launchname, first, adrstring)) {
        ShutdownCONTROL();
        return no_game();
    }
    /* What follows the game names them: kept where the start-up code's release leaves them. */
    strncpy(gamename, launchname, sizeof gamename - 1);
    return spawnvp_last(newargs[0], newargs, EndGAME);
}

int32_t LaunchGAME(void)
{
    char comspec[CONTROL_PATHSIZE];
    int16_t p = CheckParm("launch");
    if (p == 0) {
        hint_no_program();
        return no_game();
    }
    if (p + 1 >= myargc) {
        printf("ERROR: -launch needs the game's program, e.g. -launch DUKE3D.EXE\n");
        return no_game();
    }
    const char *launchname = myargv[p + 1];
    if (!find_interpreter(launchname, comspec))
        return no_game();

    SetupCONTROL();
    if (!control_started)
        return no_game();
    return run_game(launchname, comspec, (int16_t)(p + 2));
}
}
