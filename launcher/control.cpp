/* The control block, the interrupt vector it names and the handler's private stack: choosing
 * the vector, installing CONTROL_ISR on it and putting the vector back. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <dos.h>

#include "ini/ini.h"
#include "launcher/commit.h"
#include "launcher/launch.h"

extern "C" {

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

/* The vector that COMMIT.DAT in the current folder gives COMMIT, or 0 when there is none: when
 * Quillrun starts COMMIT, COMMIT hooks that vector after Quillrun, whoever holds it, and the
 * game's requests would go to COMMIT's network driver instead. */
static uint16_t commit_vector(void)
{
    char value[COMMIT_VALUE];
    ini_gets(COMMIT_SECTION, "VECTOR", "", value, (int16_t)sizeof value, COMMIT_FILE);
    return commit_vector_value(value);
}

/* 1 when text is "0x" and one or more hexadecimal digits, nothing else; *value is the number,
 * held at 0x100 once it is above 0xFF however many digits follow. */
static int32_t parse_vector(const char *text, uint16_t *value)
{
    int16_t n = text[0] == '0' && text[1] == 'x' ? vector_digits(text + 2) : -1;
    if (n < 0)
        return 0;
    *value = (uint16_t)n;
    return 1;
}

/* The vector `value` (0 to 0xFF) as `text` typed it, or as 0x and two digits when leading
 * zeros make it longer, so that a line naming it fits the screen; in shown, 8 bytes. */
static const char *shown_vector(const char *text, uint16_t value, char *shown)
{
    if (strlen(text) <= 4)
        return text;
    snprintf(shown, 8, "0x%02X", value);
    return shown;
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
    char shown[8];
    if (text == NULL) {
        printf("ERROR: -vector needs a value: nothing follows \"%.30s\".\n", option);
    } else if (!parse_vector(text, &value)) {
        printf("ERROR: \"%.16s\" after \"%.16s\" is not a vector number.\n", text, option);
        /* 60 for 0x60 is the likeliest slip: the number is read as hexadecimal only after 0x. */
        if (text[0] != '\0' && text[strspn(text, "0123456789abcdefABCDEF")] == '\0')
            printf("  Write it in hexadecimal after 0x: -vector 0x%.16s\n", text);
    } else if ((why = reserved_vector(value)) != NULL) {
        printf("ERROR: vector %.23s cannot be used: %s.\n",
               value > 0xFF ? text : shown_vector(text, value, shown), why);
    } else if (value == commit_vector()) {
        printf("ERROR: vector %s is COMMIT's: %s gives it VECTOR = 0x%02X,\n"
               "and COMMIT takes it for its network driver, so the game's requests would go\n"
               "to COMMIT. Give COMMIT VECTOR = ~ in %s, or choose another vector.\n",
               shown_vector(text, value, shown), COMMIT_FILE, value, COMMIT_FILE);
    } else if (!EmptyVECTOR(value)) {
        farptr_t owner = getvect(value);
        printf("ERROR: vector %s is in use: it points to %04X:%04X, neither null nor an IRET,\n"
               "so another program owns it.\n",
               shown_vector(text, value, shown), FP_SEG(owner), FP_OFF(owner));
    } else {
        *vector = value;
        return 1;
    }
    printf("Use -vector 0x<num> with a free vector from 0x30 to 0xFF, but not 0x33, 0x41,\n"
           "0x43, 0x46 or 0x70 to 0x77; without -vector the first free one of 0x60 to 0x66\n"
           "is taken.\n" GAME_NOT_STARTED);
    return 0;
}

/* The first free vector of 0x60 to 0x66 but COMMIT's, saying so when COMMIT's is passed over
 * free; 0x66 after a warning and a key when none is free, or 0 when the player stops there or
 * 0x66 is COMMIT's. */
static uint16_t scan_vectors(void)
{
    uint16_t commit = commit_vector();
    for (uint16_t n = 0x60; n <= 0x66; n++) {
        if (!EmptyVECTOR(n))
            continue;
        if (n != commit)
            return n;
        printf("Vector 0x%02X is left to COMMIT: %s gives it VECTOR = 0x%02X.\n", n, COMMIT_FILE,
               n);
    }
    if (commit == 0x66) {
        printf("ERROR: no vector of 0x60 to 0x66 is free for Quillrun, and 0x66 is COMMIT's.\n"
               "You can specify a vector with the -vector 0x<num> parameter.\n" GAME_NOT_STARTED);
        return 0;
    }
    if (!AskKEY("Warning: no NULL or iret interrupt vectors were found between 0x60 and 0x65\n"
                "You can specify a vector with the -vector 0x<num> parameter.\n",
                "Press a key to continue, Esc to stop.\n")) {
        TellPLAYER(GAME_NOT_STARTED);
        return 0;
    }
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
    } else if ((vector = scan_vectors()) == 0) {
        return;
    }
    control.intnum = vector;

    control_stack = (uint8_t *)malloc(CONTROL_STACK_SIZE);
    if (control_stack == NULL) {
        /* The handler must never run without its stack: the game is not started. */
        printf("ERROR: could not malloc stack\n");
        return;
    }
    control_stackpointer = (uint32_t)(uintptr_t)(control_stack + CONTROL_STACK_TOP);

    oldcontrolvector = getvect(control.intnum);
    /* A Ctrl-C or a critical error from here to ShutdownCONTROL must not end the launcher
     * with the vector still pointing at a handler whose memory DOS is about to free. */
    guard_vector(control.intnum, oldcontrolvector, LAUNCH_FAILURE);
    /* Under the guard, so that a break frees the upper memory block as well: with one, the
     * handler, its stack and the block go there before the game is loaded. */
    if (CheckParm("noumb") == 0)
        dos_upper_reserve();
    control_stacksegment = dos_resident_seg();
    setvect(control.intnum, isr_farptr(CONTROL_ISR));
    control_started = 1;
}
}
