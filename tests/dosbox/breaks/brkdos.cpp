/*
 * BRKDOS.COM: stays resident and, at one chosen INT 21h call, does what MS-DOS does when it
 * sees a Ctrl-C or meets a critical error (see brkdos_resident.S), so that the break and
 * critical-error handling of a real program can be tried in DOSBox, which raises neither.
 *
 *   BRKDOS break FUNC [N [WHOSE]]
 *   BRKDOS criterr FUNC [N [WHOSE [AH]]]
 *   BRKDOS -remove
 *
 * FUNC is the INT 21h function (AH, hexadecimal); the event comes at its Nth call (default
 * 1) among the calls of WHOSE: "any" (default: every program's started from now on, not the
 * shell's), "exec" (the program that makes the next EXEC, from that EXEC on) or "child"
 * (every other program's, after that EXEC).  AH (hexadecimal, default 39h: a write, fail, retry and
 * ignore allowed) is what INT 24h gets in AH.
 *
 * -remove takes the resident copy out again and prints whether the event came and, if so,
 * the handler's answer ("answer 3" for INT 24h's AL; for INT 23h "answer 0" when the call went
 * on, "answer 1" when the handler asked DOS to end the program; "answer 255" when the program
 * ended inside the handler).  Exit status: 0 installed or removed, 1 on a bad command line,
 * 2 when no resident copy was found.
 */
#include <dos.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

extern "C" {
void brk_hook21(void);
extern char brk_signature[];
extern farptr_t brk_old21;
extern uint16_t brk_countdown;
extern uint8_t brk_armed, brk_event, brk_func, brk_mode, brk_crit_ah, brk_fired, brk_answer;
extern char brk_resident_end[];
}

static const uint16_t PSP_ENVIRONMENT = 0x2C;

/* The number in hexadecimal text, or -1 when text is not 1 to 4 hexadecimal digits. */
static long hex_value(const char *text)
{
    char *end;
    long v = strtol(text, &end, 16);
    if (text[0] == '\0' || *end != '\0' || strlen(text) > 4 || v < 0)
        return -1;
    return v;
}

/* Fills the resident variables from the command line; 0 after a message when it is bad. */
static int configure(int argc, char **argv)
{
    static const char *const whose[] = {"any", "exec", "child"};
    if (argc < 3 || argc > 6)
        return 0;
    if (stricmp(argv[1], "break") == 0)
        brk_event = 0;
    else if (stricmp(argv[1], "criterr") == 0)
        brk_event = 1;
    else
        return 0;
    long func = hex_value(argv[2]);
    long n = argc > 3 ? strtol(argv[3], 0, 10) : 1;
    long ah = argc > 5 ? hex_value(argv[5]) : 0x39;
    if (func < 0 || func > 0xFF || n < 1 || n > 1000 || ah < 0 || ah > 0xFF)
        return 0;
    brk_mode = 0xFF;
    for (uint8_t m = 0; m < 3; m++) {
        if (stricmp(argc > 4 ? argv[4] : "any", whose[m]) == 0)
            brk_mode = m;
    }
    if (brk_mode == 0xFF)
        return 0;
    brk_func = (uint8_t)func;
    brk_countdown = (uint16_t)n;
    brk_crit_ah = (uint8_t)ah;
    return 1;
}

/* The segment of the resident copy that INT 21h leads to, or 0 when it leads elsewhere. */
static uint16_t resident_copy(void)
{
    farptr_t v = getvect(0x21);
    uint16_t seg = FP_SEG(v);
    if (FP_OFF(v) != (uint16_t)(uintptr_t)brk_hook21)
        return 0;
    for (uint16_t i = 0; i < 8; i++) {
        if (peekb(seg, (uint16_t)((uintptr_t)brk_signature + i)) != (uint8_t)brk_signature[i])
            return 0;
    }
    return seg;
}

/* The word of the resident copy at seg that lies where `var` lies in ours. */
static uint16_t far_word(uint16_t seg, const void *var)
{
    return peek(seg, (uint16_t)(uintptr_t)var);
}

/* Frees the memory block whose segment is seg (INT 21h 49h). */
static void free_block(uint16_t seg)
{
    asm volatile("pushw %%es\n\t"
                 "movw %0, %%es\n\t"
                 "movb $0x49, %%ah\n\t"
                 "int $0x21\n\t"
                 "popw %%es"
                 :
                 : "r"(seg)
                 : "ax", "cc", "memory");
}

/* Reports and removes the resident copy; the exit status. */
static int remove_copy(void)
{
    uint16_t seg = resident_copy();
    if (seg == 0) {
        printf("BRKDOS: no resident copy\n");
        return 2;
    }
    if (peekb(seg, (uint16_t)(uintptr_t)&brk_fired))
        printf("BRKDOS: fired, answer %u\n", peekb(seg, (uint16_t)(uintptr_t)&brk_answer));
    else
        printf("BRKDOS: not fired\n");
    farptr_t old = MK_FP(far_word(seg, (const char *)&brk_old21 + 2), far_word(seg, &brk_old21));
    setvect(0x21, old);
    free_block(seg); /* tiny model: the code's segment is the PSP's */
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 2 && stricmp(argv[1], "-remove") == 0)
        return remove_copy();
    if (!configure(argc, argv)) {
        printf("usage: BRKDOS break|criterr FUNC [N [any|exec|child [AH]]] | BRKDOS -remove\n");
        return 1;
    }
    brk_fired = 0;
    brk_answer = 0xFF;
    brk_old21 = getvect(0x21);
    brk_armed = 1;
    setvect(0x21, isr_farptr(brk_hook21));

    uint16_t psp = dos_dataseg();
    if (peek(psp, PSP_ENVIRONMENT) != 0)
        free_block(peek(psp, PSP_ENVIRONMENT));
    poke(psp, PSP_ENVIRONMENT, 0);
    fflush(stdout);
    uint16_t paragraphs = (uint16_t)(((uintptr_t)brk_resident_end + 15u) / 16u);
    asm volatile("int $0x21" : : "a"((uint16_t)0x3100), "d"(paragraphs) : "memory");
    __builtin_unreachable();
}
