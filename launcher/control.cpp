/* The launcher's spine: command-line options, the control block, the interrupt vector with the
 * handler's stack, and running the game. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <errno.h>
#include <dos.h>
#include <conio.h>
#include <process.h>

#include "launcher/launch.h"

extern "C" {

int myargc;
char **myargv;

ExternalControlInfo control;
int32_t control_started;
uint8_t *control_stack;
uint16_t control_stacksegment;
uint32_t control_stackpointer;
uint16_t old_stacksegment;
uint32_t old_stackpointer;
farptr_t oldcontrolvector;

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

void ResetCONTROL(void)
{
    memset(&control, 0, sizeof control);
    control.id = CONTROL_SIGNATURE;
    memset(control.buttonmap, CONTROL_UNMAPPED, sizeof control.buttonmap);
    memset(control.analogaxesmap, CONTROL_UNMAPPED, sizeof control.analogaxesmap);
    memset(control.digitalaxesmap, CONTROL_UNMAPPED, sizeof control.digitalaxesmap);
}

int32_t EmptyVECTOR(uint16_t n)
{
    uint16_t off = peek(0, (uint16_t)(4 * n));
    uint16_t seg = peek(0, (uint16_t)(4 * n + 2));
    if (off == 0 && seg == 0)
        return 1;
    return peekb(seg, off) == 0xCF;
}

/* Why vector n may not be taken whoever holds it, or null when it may: above 0xFF, the
 * processor's, the BIOS's or DOS's (0x00-0x2F), a BIOS data pointer (the video BIOS rewrites
 * 0x43 on every mode switch), the mouse driver's 0x33, which the handler itself calls, or a
 * hardware interrupt (0x70-0x77). */
static const char *reserved_vector(uint16_t n)
{
    if (n > 0xFF)
        return "there is none above 0xFF";
    if ((n >= 0x1D && n <= 0x1F) || n == 0x41 || n == 0x43 || n == 0x46)
        return "it is a BIOS data pointer, not a routine";
    if (n < 0x30)
        return "it belongs to the CPU, the BIOS or DOS";
    if (n == 0x33)
        return "it is the mouse driver's";
    if (n >= 0x70 && n <= 0x77)
        return "it is a hardware interrupt";
    return NULL;
}

/* 1 when text is "0x" and one or more hexadecimal digits, nothing else; *value is the number,
 * held at 0x100 once it is above 0xFF however many digits follow. */
static int32_t parse_vector(const char *text, uint16_t *value)
{
    const char *digits = text + 2;
    size_t n;
    long number;

    if (text[0] != '0' || text[1] != 'x')
        return 0;
    n = strspn(digits, "0123456789abcdefABCDEF");
    if (n == 0 || digits[n] != '\0')
        return 0;
    /* Digits only, so strtol reads them all; too many for a long give its maximum. */
    number = strtol(digits, NULL, 16);
    *value = number > 0xFF ? 0x100 : (uint16_t)number;
    return 1;
}

/* Reads the value after the vector option at position p into *vector; 0 with a message,
 * which quotes the argument taken for the option, when the value is missing or malformed or
 * names a vector that may not be taken: reserved, or in use (neither null nor an IRET). */
static int32_t read_vector(int16_t p, uint16_t *vector)
{
    const char *option = myargv[p];
    const char *text = p + 1 < myargc ? myargv[p + 1] : NULL;
    const char *why;
    uint16_t value;
    if (text == NULL) {
        printf("ERROR: -vector needs a value: nothing follows \"%s\".\n", option);
    } else if (!parse_vector(text, &value)) {
        printf("ERROR: \"%s\" after \"%s\" is not a vector number.\n", text, option);
    } else if ((why = reserved_vector(value)) != NULL) {
        printf("ERROR: vector %s cannot be used: %s.\n", text, why);
    } else if (!EmptyVECTOR(value)) {
        farptr_t owner = getvect(value);
        printf("ERROR: vector %s is in use: it points to %04X:%04X, neither null nor an IRET,\n"
               "so another program owns it.\n",
               text, FP_SEG(owner), FP_OFF(owner));
    } else {
        *vector = value;
        return 1;
    }
    printf("Use -vector 0x<num> with a free vector from 0x30 to 0xFF, but not 0x33, 0x41,\n"
           "0x43, 0x46 or 0x70 to 0x77; without -vector the first free one of 0x60 to 0x66\n"
           "is taken.\n"
           "The game was not started.\n");
    return 0;
}

/* The first free vector of 0x60 to 0x66; 0x66 after a warning and a key when none is free. */
static uint16_t scan_vectors(void)
{
    for (uint16_t n = 0x60; n <= 0x66; n++) {
        if (EmptyVECTOR(n))
            return n;
    }
    printf("Warning: no NULL or iret interrupt vectors were found between 0x60 and 0x65\n"
           "You can specify a vector with the -vector 0x<num> parameter.\n"
           "Press a key to continue.\n");
    fflush(stdout); /* the prompt must be on the screen before the wait */
    getch();
    printf("Using default vector 0x66\n");
    return 0x66;
}

void SetupCONTROL(void)
{
    uint16_t vector;
    int16_t p = CheckParm("vector");
    if (p != 0) {
        if (!read_vector(p, &vector))
            return;
    } else {
        vector = scan_vectors();
    }
    control.intnum = vector;

    control_stack = (uint8_t *)malloc(CONTROL_STACK_SIZE);
    if (control_stack == NULL) {
        /* The handler must never run without its stack: the game is not started. */
        printf("ERROR: could not malloc stack\n");
        return;
    }
    control_stacksegment = dos_dataseg();
    control_stackpointer = (uint32_t)(uintptr_t)(control_stack + CONTROL_STACK_TOP);

    oldcontrolvector = getvect(control.intnum);
    /* A Ctrl-C or a critical error from here to ShutdownCONTROL must not end the launcher
     * with the vector still pointing at a handler whose memory DOS is about to free. */
    guard_vector(control.intnum, oldcontrolvector, LAUNCH_FAILURE);
    setvect(control.intnum, isr_farptr(CONTROL_ISR));
    control_started = 1;
}

/* Resident: it runs after the game. */
RESIDENT void ShutdownCONTROL(void)
{
    if (!control_started)
        return;
    control_started = 0;
    setvect(control.intnum, oldcontrolvector);
    unguard_vector();
    free(control_stack);
    control_stack = NULL;
}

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
__attribute__((noinline)) static int32_t find_interpreter(const char *name, char *comspec)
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
 * when they do not fit.  (Out of line, like find_interpreter: both run only before the game,
 * and are released with the start-up code.) */
__attribute__((noinline)) static int32_t
build_newargs(char **newargs, char *comspec, const char *launchname, int16_t first, char *adrstring)
{
    int16_t passed = first < myargc ? (int16_t)(myargc - first) : 0;
    int16_t room = comspec[0] != '\0' ? CONTROL_MAXARGS - 6 : CONTROL_MAXARGS - 4;
    if (passed > room) {
        printf("ERROR: could not run %s: more than %d arguments for the game\n", launchname, room);
        return 0;
    }
    snprintf(adrstring, CONTROL_ADRSIZE, "%lu", (unsigned long)linear_address(&control));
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
    strncpy(runname, newargs[0], sizeof runname - 1);
    return spawnvp_last(newargs[0], newargs, EndGAME);
}

/* 1 when the argument at position i is one of Quillrun's options other than the launch
 * option, or the value of the vector or the wheel option. */
static int32_t known_option(int16_t i)
{
    static const char *const names[] = {"vector", "wheel", "nowheel", "?", "help"};
    int16_t vector = CheckParm("vector");
    int16_t wheel = CheckParm("wheel");
    if ((vector != 0 && i == vector + 1) || (wheel != 0 && i == wheel + 1))
        return 1;
    for (uint16_t k = 0; k < sizeof names / sizeof names[0]; k++) {
        if (is_option(myargv[i], names[k]))
            return 1;
    }
    return 0;
}

/* Says that there is no launch option, naming the first argument written as an option that
 * Quillrun does not know (a slip such as -lauch), if any. */
static void hint_no_program(void)
{
    printf("No program to launch\n");
    for (int16_t i = 1; i < myargc; i++) {
        const char *arg = myargv[i];
        size_t lead = strspn(arg, delims);
        if (lead > 0 && arg[lead] != '\0' && !known_option(i)) {
            printf("Quillrun does not know the option %s.\n", arg);
            break;
        }
    }
    printf("%sQUILLRUN /? tells more.\n", usage_line);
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
