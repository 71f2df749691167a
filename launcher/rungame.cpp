/* Running the game: the program and its interpreter, its arguments with the block's address,
 * and the launcher's last act, the EXEC. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <errno.h>
#include <dos.h>
#include <process.h>

#include "launcher/commit.h"
#include "launcher/launch.h"

extern "C" {

/* The end of a run in which no game ran: the device shut down; LAUNCH_FAILURE. */
static int32_t no_game(void)
{
    ShutdownDevice();
    return LAUNCH_FAILURE;
}

/* The file name at the end of path: what follows its last '\', '/' or ':'. */
static const char *file_name(const char *path)
{
    const char *base = path;
    for (const char *p = path; *p != '\0'; p++) {
        if (*p == '\\' || *p == '/' || *p == ':')
            base = p + 1;
    }
    return base;
}

/* 1 when name holds a drive or a directory, not a file name alone. */
static int32_t has_directory(const char *name)
{
    return file_name(name) != name;
}

/* The extension of the file name at the end of path, its '.' included; "" when it has none. */
static const char *extension(const char *path)
{
    const char *ext = strrchr(file_name(path), '.');
    return ext != NULL ? ext : "";
}

/* 1 when the file name at the end of path, whatever its extension, is one of DOS's character
 * devices: DOS opens the device for it, and running NUL or CON hangs the machine. */
static int32_t is_device(const char *path)
{
    static const char *const devices[] = {"NUL", "CON", "AUX", "PRN", "CLOCK$"};
    const char *base = file_name(path);
    size_t len = strcspn(base, ".");
    for (uint16_t i = 0; i < sizeof devices / sizeof devices[0]; i++) {
        if (len == strlen(devices[i]) && strnicmp(base, devices[i], len) == 0)
            return 1;
    }
    /* COM1 to COM9, LPT1 to LPT9 */
    return len == 4 && (strnicmp(base, "COM", 3) == 0 || strnicmp(base, "LPT", 3) == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

/* Into program (CONTROL_PATHSIZE bytes) the first of NAME.COM, NAME.EXE and NAME.BAT for a name
 * without an extension, as COMMAND.COM looks for them: all three where the name points (the
 * current directory unless it holds a path), then, for a name without a path, all three in
 * each directory of PATH in turn.  1 when one is there. */
static int32_t find_by_extension(const char *name, char *program)
{
    static const char *const extensions[] = {".COM", ".EXE", ".BAT"};
    char path[512]; /* PATH, longer than a DOS command line can set it */
    size_t len;
    struct find_t found;
    const char *dir = "";
    size_t dirlen = 0;
    if (has_directory(name) || getenv_s(&len, path, sizeof path, "PATH") != 0)
        path[0] = '\0';
    for (const char *next = path;;) {
        size_t sep = dirlen > 0 && strchr("\\/:", dir[dirlen - 1]) == NULL;
        /* A directory too long for the name and its extension holds no program DOS can run. */
        if (dirlen + sep + strlen(name) + 4 < CONTROL_PATHSIZE) {
            memcpy(program, dir, dirlen);
            program[dirlen] = '\\';
            strcpy(program + dirlen + sep, name);
            char *end = program + strlen(program);
            for (uint16_t i = 0; i < 3; i++) {
                strcpy(end, extensions[i]);
                if (_dos_findfirst(program, _A_RDONLY | _A_HIDDEN | _A_SYSTEM, &found) == 0)
                    return 1;
            }
        }
        if (*next == '\0')
            return 0;
        dir = next;
        dirlen = strcspn(next, ";");
        next += dirlen + (next[dirlen] == ';');
    }
}

/* Into program (CONTROL_PATHSIZE bytes) what runs for name, the game as typed: the name itself,
 * or for a name without an extension the program that COMMAND.COM would find for it; into
 * comspec the command interpreter that runs it when it is a batch file, from COMSPEC, or "" for
 * a program, which DOS loads itself.  0 with a message when name is a device, has no program
 * behind it, is a batch file without an interpreter, or has the extension of no program: DOS
 * would load a batch file or any other file (a .CFG, a .TXT) as machine code and hang. */
static int32_t find_interpreter(const char *name, char *program, char *comspec)
{
    const char *ext = extension(name);
    size_t len;
    comspec[0] = '\0';
    if (is_device(name)) {
        printf("ERROR: %.40s is a DOS device, not a program.\n" GAME_NOT_STARTED, name);
        return 0;
    }
    if (ext[0] == '\0') {
        if (!find_by_extension(name, program)) {
            printf("ERROR: found no program for %.48s:\n", name);
            printf("%s", has_directory(name)
                             ? "  no .COM, .EXE or .BAT file of that name in its folder.\n"
                             : "  no .COM, .EXE or .BAT file of that name here or along "
                               "PATH.\n");
            printf(GAME_NOT_STARTED);
            return 0;
        }
        ext = extension(program);
    } else {
        strncpy(program, name, CONTROL_PATHSIZE - 1);
        program[CONTROL_PATHSIZE - 1] = '\0';
    }
    if (stricmp(ext, ".EXE") == 0 || stricmp(ext, ".COM") == 0)
        return 1;
    if (stricmp(ext, ".BAT") != 0) {
        printf("ERROR: %.24s is not a program (a .COM, .EXE or .BAT file).\n" GAME_NOT_STARTED,
               name);
        return 0;
    }
    if (getenv_s(&len, comspec, CONTROL_PATHSIZE, "COMSPEC") == 0 && len > 0)
        return 1;
    printf("ERROR: %.48s is a batch file,\n"
           "which runs through the command interpreter that COMSPEC names, but COMSPEC\n"
           "is not set to a program (e.g. C:\\COMMAND.COM).\n" GAME_NOT_STARTED,
           program);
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
        printf("ERROR: could not run %.48s:\n  more than %d arguments for the game\n", launchname,
               room);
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

/* 0 with a message when program is COMMIT and the command tail of newargs leaves no room for
 * what COMMIT appends to it for the game, else 1: COMMIT itself would fail for want of memory,
 * without a word about the line. */
static int32_t commit_room(const char *program, char *const *newargs)
{
    size_t tail = 0;
    if (stricmp(file_name(program), COMMIT_PROGRAM) != 0)
        return 1;
    for (int16_t i = 1; newargs[i] != NULL; i++)
        tail += 1 + strlen(newargs[i]);
    if (tail + COMMIT_NET_ROOM <= COMMIT_TAIL_MAX)
        return 1;
    printf("ERROR: could not run %s:\n"
           "  its command line would be %u characters: COMMIT adds up to %d more (-net\n"
           "  and an address) for the game, and DOS passes at most %d, so %d is the most.\n"
           "  Leave out some of the game's arguments.\n" GAME_NOT_STARTED,
           program, (unsigned)tail, COMMIT_NET_ROOM, COMMIT_TAIL_MAX,
           COMMIT_TAIL_MAX - COMMIT_NET_ROOM);
    return 0;
}

/* Runs `program`, what was found for `launchname` (through comspec when that is not ""), with
 * the arguments from position `first` on, then "-control" and the block's address, as the
 * launcher's last act: EndGAME follows it.  Returns EndGAME's status, the game's exit code or
 * LAUNCH_FAILURE, or, when the arguments do not fit, LAUNCH_FAILURE after a message and
 * ShutdownCONTROL. */
static int32_t run_game(const char *launchname, const char *program, char *comspec, int16_t first)
{
    char *newargs[CONTROL_MAXARGS];
    char adrstring[CONTROL_ADRSIZE];
    if (!build_newargs(newargs, comspec, program, first, adrstring) ||
        !commit_room(program, newargs)) {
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
    char program[CONTROL_PATHSIZE];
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
    if (!find_interpreter(launchname, program, comspec))
        return no_game();
    /* A warning would scroll away under the game's screen: the player reads it first. */
    if ((cfg_ignored &&
         !AskKEY("",
                 "The game will ignore Quillrun: Esc stops, any other key starts it anyway.\n")) ||
        (!cfg_ignored && warned && !AskKEY("", "Esc stops, any other key starts the game.\n"))) {
        TellPLAYER(GAME_NOT_STARTED);
        return no_game();
    }

    SetupCONTROL();
    if (!control_started)
        return no_game();
    return run_game(launchname, program, comspec, (int16_t)(p + 2));
}
}
