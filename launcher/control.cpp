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

int16_t CheckParm(const char *check)
{
    /* The first token is measured in place: no copy, so no argument is too long for it. */
    size_t checklen = strlen(check);
    for (int16_t i = 1; i < myargc; i++) {
        const char *token = myargv[i] + strspn(myargv[i], delims);
        size_t len = strcspn(token, delims);
        if (len > 0 && len == checklen && strnicmp(token, check, len) == 0)
            return i;
    }
    return 0;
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

/* Value 0 to 15 of a hexadecimal digit, or -1 for any other character. */
static int16_t hexdigit(char c)
{
    if (c >= '0' && c <= '9')
        return (int16_t)(c - '0');
    if (c >= 'a' && c <= 'f')
        return (int16_t)(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return (int16_t)(c - 'A' + 10);
    return -1;
}

/* 1 when n is a software-interrupt vector nobody else needs while the game runs: at most 0xFF,
 * not the CPU's, the BIOS's, DOS's or the hardware's (0x00-0x2F, 0x70-0x77), nor the mouse
 * driver's 0x33, which the handler itself calls. */
static int32_t usable_vector(uint16_t n)
{
    return n >= 0x30 && n <= 0xFF && n != 0x33 && (n < 0x70 || n > 0x77);
}

/* 1 when text is "0x" and one or more hexadecimal digits, nothing else; *value is the number,
 * held at 0x100 once it is above 0xFF however many digits follow. */
static int32_t parse_vector(const char *text, uint16_t *value)
{
    if (text[0] != '0' || text[1] != 'x' || text[2] == '\0')
        return 0;
    *value = 0;
    for (const char *p = text + 2; *p != '\0'; p++) {
        int16_t d = hexdigit(*p);
        if (d < 0)
            return 0;
        *value = *value > 0xFF ? 0x100 : (uint16_t)(*value * 16 + d);
    }
    return 1;
}

/* Reads the vector option's value (null when it is missing) into *vector; 0 with a message when
 * it is missing, malformed or names a vector that may not be taken. */
static int32_t read_vector(const char *text, uint16_t *vector)
{
    uint16_t value;
    if (text == NULL)
        printf("ERROR: -vector needs a value.\n");
    else if (!parse_vector(text, &value))
        printf("ERROR: \"%s\" is not a vector number.\n", text);
    else if (!usable_vector(value))
        printf("ERROR: vector %s cannot be used.\n", text);
    else {
        *vector = value;
        return 1;
    }
    printf("Use -vector 0x<num>, <num> in hexadecimal from 30 to FF but not 33 or 70 to 77.\n"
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
        if (!read_vector(p + 1 < myargc ? myargv[p + 1] : NULL, &vector))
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

void ShutdownCONTROL(void)
{
    if (!control_started)
        return;
    control_started = 0;
    setvect(control.intnum, oldcontrolvector);
    unguard_vector();
    free(control_stack);
    control_stack = NULL;
}

/* Why the game could not be started, in a DOS user's words, from spawnvp's error number. */
static const char *spawn_reason(int error)
{
    switch (error) {
    case ENOENT:
        return "program not found (give its extension, e.g. GAME.EXE)";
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

/* Runs `launchname` with the arguments from position `first` on, then "-control" and the
 * block's address; returns the game's exit code, or LAUNCH_FAILURE with a message when it could
 * not be run. */
static int32_t run_game(const char *launchname, int16_t first)
{
    char *newargs[CONTROL_MAXARGS];
    char adrstring[CONTROL_ADRSIZE];
    const char *reason = "more than 35 arguments for the game"; /* the vector's 39 less 4 */
    int16_t passed = first < myargc ? (int16_t)(myargc - first) : 0;
    if (passed <= CONTROL_MAXARGS - 4) {
        uint32_t flatadr = linear_address(&control);
        snprintf(adrstring, sizeof adrstring, "%lu", (unsigned long)flatadr);
        int16_t n = 0;
        newargs[n++] = (char *)launchname;
        for (int16_t i = 0; i < passed; i++)
            newargs[n++] = myargv[first + i];
        newargs[n++] = (char *)"-control";
        newargs[n++] = adrstring;
        newargs[n] = NULL;

        int status = spawnvp(P_WAIT, launchname, newargs);
        if (status >= 0)
            return status;
        reason = spawn_reason(errno);
    }
    /* From the first EXEC on only resident code runs: fputs, not printf, which is released. */
    fputs("ERROR: could not run ", stdout);
    fputs(launchname, stdout);
    fputs(": ", stdout);
    fputs(reason, stdout);
    fputs("\n", stdout);
    return LAUNCH_FAILURE;
}

int32_t LaunchGAME(void)
{
    int16_t p = CheckParm("launch");
    if (p == 0) {
        printf("No program to launch\n%sQUILLRUN /? tells more.\n", usage_line);
        return LAUNCH_FAILURE;
    }
    if (p + 1 >= myargc) {
        printf("ERROR: -launch needs the game's program, e.g. -launch DUKE3D.EXE\n");
        return LAUNCH_FAILURE;
    }
    const char *launchname = myargv[p + 1];

    SetupCONTROL();
    if (!control_started)
        return LAUNCH_FAILURE;
    int32_t status = run_game(launchname, (int16_t)(p + 2));
    fputs("\nReturned from ", stdout); /* printf is released with the start-up code */
    fputs(launchname, stdout);
    fputs("\n\n", stdout);
    ShutdownCONTROL();
    return status;
}
}
