/*
 * GAME.COM: a stand-in game that speaks the external-control protocol, for the end-to-end
 * tests: it checks everything a game can see of the launcher.  (Players have CTLTEST.COM.)
 *
 *   GAME [options] [other arguments] -control ADDRESS
 *
 * Options (the last two arguments never count as options; everything else is only printed):
 *   -polls N   raise the interrupt N times (0 to 1000, default 1) with command 1, printing
 *              the fresh axes and buttons after each
 *   -cmds      before the polls, raise it once with each of the commands 0, 2, 0101h and FFFFh
 *              and check that the block stays exactly as it was
 *   -mem       print the largest free block of conventional memory and the program's segment
 *   -wheelapi  print what the mouse driver answers to the wheel extension's question (INT 33h
 *              AX=11h: AX=574Dh and CX bit 0 for a wheel), as the launcher asked it before
 *   -reset     reset the mouse driver (INT 33h AX=0) before the first poll, as the stand-alone
 *              DOS/4GW does at its start, and print its answer
 *   -exit N    the exit status when every check passes (0 to 255, default 0)
 *   -wait      before each poll, show "GAME: poll N?" on the screen and wait for a key: a
 *              host that plays a real mouse (a machine emulator) sends the poll's motion, then
 *              the key
 *
 * Every interrupt is raised with all registers at known values (high halves, segment
 * registers, DF and IF included; IF alternately set and clear), and all of them must come back
 * unchanged.  A poll may change only axes[0], axes[1] and buttonstate.  The wheel's buttons
 * (8 up, 9 down) must be released in the poll after each press and pressed only while their
 * row is mapped; their presses are counted and printed when the rows are mapped or a press
 * came.  Each failed check prints a line beginning "FAIL:".
 *
 * Exit status: N from -exit when every check passes; 98 when the last two arguments are not
 * "-control" and a decimal address; 99 when any other check failed.
 */
#include <dos.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "gameside/gameside.h"
#include "regcheck.h"

static const int STATUS_NO_BLOCK = 98;
static const int STATUS_FAILED = 99;

/* The caller's side of each interrupt: a stack of its own in a segment of its own. */
static const uint16_t CANARY_BYTES = 128;
static const uint8_t CANARY = 0xA5;
static uint8_t pattern_stack[1024];

static int failures;
static int interrupts_raised;
static int stack_used_max = -1;

/* Prints one "FAIL:" line and counts it. */
static void fail(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    fputs("FAIL: ", stdout);
    vfprintf(stdout, fmt, ap);
    fputs("\n", stdout);
    va_end(ap);
    failures++;
}

/* Prints every argument, then the raw command tail from the PSP, where the blanks show. */
static void print_arguments(int argc, char **argv)
{
    uint16_t psp = dos_dataseg();
    uint8_t length = peekb(psp, 0x80);
    printf("GAME: %d arguments\n", argc - 1);
    for (int i = 1; i < argc; i++) {
        printf("  argv[%d] = \"%s\"\n", i, argv[i]);
    }
    fputs("  command tail = \"", stdout);
    for (uint16_t i = 0; i < length && i < 127; i++) {
        putchar(peekb(psp, 0x81 + i));
    }
    fputs("\"\n", stdout);
}

/* Finds the block from the last two arguments; false after a message when they are wrong. */
static bool find_block(int argc, char **argv)
{
    if (!has_control_args(argc, argv)) {
        printf("FAIL: the last two arguments are not \"-control\" and an address\n");
        return false;
    }
    uint32_t linear = parse_address(argv[argc - 1]);
    if (linear == 0) {
        printf("FAIL: \"%s\" is not a decimal linear address below 1 MB\n", argv[argc - 1]);
        return false;
    }
    block_at(linear);
    printf("Control block at %lu = %04X:%04X\n", (unsigned long)linear, block_seg, block_off);
    return true;
}

/* Prints count bytes from offset of a block copy in hexadecimal, a space between pairs. */
static void print_bytes(const char *label, const uint8_t *copy, uint16_t offset, int count)
{
    printf("  %-15s", label);
    for (int i = 0; i < count; i++) {
        printf(i % 2 == 0 && i > 0 ? "  %02X" : " %02X", copy[offset + i]);
    }
    putchar('\n');
}

/* Prints the six axes and the button state of a block copy on the current line. */
static void print_input(const uint8_t *copy)
{
    printf("axes");
    for (int i = 0; i < 6; i++) {
        printf(" %ld", (long)(int32_t)field32(copy, (uint16_t)(BLOCK_AXES + 4 * i)));
    }
    printf("  buttons %08lX\n", (unsigned long)field32(copy, BLOCK_BUTTONSTATE));
}

/* Prints every field of a block copy. */
static void print_block(const uint8_t *copy)
{
    printf("  %-15s %04X\n", "id", field16(copy, BLOCK_ID));
    printf("  %-15s %04X\n", "intnum", field16(copy, BLOCK_INTNUM));
    printf("  %-15s ", "input");
    print_input(copy);
    print_bytes("buttonmap 0-15", copy, BLOCK_BUTTONMAP, 32);
    print_bytes("buttonmap 16-31", copy, BLOCK_BUTTONMAP + 32, 32);
    print_bytes("analogaxesmap", copy, BLOCK_ANALOGAXESMAP, 6);
    printf("  %-15s %04X\n", "command", field16(copy, BLOCK_COMMAND));
    print_bytes("digitalaxesmap", copy, BLOCK_DIGITALAXESMAP, 12);
}

/* The caller's stack top for every interrupt, as a near pointer: with SS one paragraph above
 * DS, SS:SP addresses this byte when SP is its offset minus 16. */
static uint8_t *pattern_top(void)
{
    return pattern_stack + sizeof pattern_stack - 32;
}

/* The processor's current FLAGS word. */
static uint16_t current_flags(void)
{
    uint16_t flags;
    asm volatile("pushfw\n\tpopw %0" : "=r"(flags));
    return flags;
}

/* Fills rc_before with values that differ from call to call, have nonzero high halves and
 * contain no canary byte; odd calls set every status flag and IF, even ones clear them and IF.
 * DF is always set, which the launcher's compiled code could not stand. */
static void load_patterns(int call)
{
    uint32_t tag = (uint32_t)(call & 0xFF) << 16;
    uint16_t sp = (uint16_t)((uintptr_t)pattern_top() - 16);
    rc_before.eax = 0x81000000 | tag | 0x1A2B;
    rc_before.ebx = 0x82000000 | tag | 0x3C4D;
    rc_before.ecx = 0x83000000 | tag | 0x5E6F;
    rc_before.edx = 0x84000000 | tag | 0x7081;
    rc_before.esi = 0x85000000 | tag | 0x92B3;
    rc_before.edi = 0x86000000 | tag | 0xC4D5;
    rc_before.ebp = 0x87000000 | tag | 0xE6F7;
    rc_before.esp = 0x9A000000 | tag | sp;
    rc_before.flags = (uint16_t)((current_flags() & 0xF000) | (call % 2 ? 0x0ED7 : 0x0402));
    rc_before.ds = 0x1357;
    rc_before.es = 0x2468;
    rc_before.fs = 0x369C;
    rc_before.gs = 0x48BD;
    /* One paragraph above our own segment: the same memory under another SS value. */
    rc_before.ss = (uint16_t)(dos_dataseg() + 1);
}

/* Reports a 32-bit register that did not come back as it went in. */
static void check_reg(int call, const char *name, uint32_t before, uint32_t after)
{
    if (before != after) {
        fail("interrupt %d: %s went in as %08lX, came back as %08lX", call, name,
             (unsigned long)before, (unsigned long)after);
    }
}

/* Compares rc_after with rc_before, field by field. */
static void check_registers(int call)
{
    check_reg(call, "EAX", rc_before.eax, rc_after.eax);
    check_reg(call, "EBX", rc_before.ebx, rc_after.ebx);
    check_reg(call, "ECX", rc_before.ecx, rc_after.ecx);
    check_reg(call, "EDX", rc_before.edx, rc_after.edx);
    check_reg(call, "ESI", rc_before.esi, rc_after.esi);
    check_reg(call, "EDI", rc_before.edi, rc_after.edi);
    check_reg(call, "EBP", rc_before.ebp, rc_after.ebp);
    check_reg(call, "ESP", rc_before.esp, rc_after.esp);
    check_reg(call, "FLAGS", rc_before.flags, rc_after.flags);
    check_reg(call, "DS", rc_before.ds, rc_after.ds);
    check_reg(call, "ES", rc_before.es, rc_after.es);
    check_reg(call, "FS", rc_before.fs, rc_after.fs);
    check_reg(call, "GS", rc_before.gs, rc_after.gs);
    check_reg(call, "SS", rc_before.ss, rc_after.ss);
}

/* The bytes below the caller's stack pointer that the interrupt overwrote. */
static int stack_bytes_used(const uint8_t *top)
{
    int used = CANARY_BYTES;
    for (const uint8_t *p = top - CANARY_BYTES; p < top && *p == CANARY; p++) {
        used--;
    }
    return used;
}

/* Raises vector once with patterned registers and checks that all of them come back; with IF
 * clear no hardware interrupt shares the stack, so those calls measure the routine's use of
 * the caller's stack. */
static void raise_checked(uint8_t vector)
{
    int call = ++interrupts_raised;
    load_patterns(call);
    uint8_t *top = pattern_top();
    memset(top - CANARY_BYTES, CANARY, CANARY_BYTES);
    rc_raise(vector);
    check_registers(call);
    if ((rc_before.flags & 0x0200) == 0) {
        int used = stack_bytes_used(top);
        if (used > stack_used_max) {
            stack_used_max = used;
        }
    }
}

/* Reports every byte of the block that changed although it should not have; the bytes in
 * [keep_from, keep_to) and [keep2_from, keep2_to) may change. */
static void check_unchanged(const char *what, const uint8_t *before, const uint8_t *after,
                            uint16_t keep_from, uint16_t keep_to, uint16_t keep2_from,
                            uint16_t keep2_to)
{
    for (uint16_t i = 0; i < BLOCK_SIZE; i++) {
        bool may_change = (i >= keep_from && i < keep_to) || (i >= keep2_from && i < keep2_to);
        if (!may_change && before[i] != after[i]) {
            fail("%s changed block byte %u from %02X to %02X", what, i, before[i], after[i]);
        }
    }
}

/* Raises the interrupt with commands other than 1; none of them may touch the block. */
static void run_other_commands(uint8_t vector)
{
    static const uint16_t commands[] = {0, 2, 0x0101, 0xFFFF};
    uint8_t before[BLOCK_SIZE];
    uint8_t after[BLOCK_SIZE];
    for (size_t i = 0; i < sizeof commands / sizeof commands[0]; i++) {
        char what[24];
        sprintf(what, "command %04X", commands[i]);
        set_command(commands[i]);
        read_block(before);
        raise_checked(vector);
        read_block(after);
        check_unchanged(what, before, after, 0, 0, 0, 0);
        printf("Command %04X: %s\n", commands[i],
               memcmp(before, after, BLOCK_SIZE) == 0 ? "block unchanged" : "block CHANGED");
    }
}

static int wheel_presses[2];

/* Checks the wheel's buttons (index 0 up, 1 down) of one poll against the one before and
 * counts their presses: a press lasts one poll, and only a mapped row may be pressed. */
static void check_wheel(int poll, const uint8_t *copy, uint32_t previous)
{
    static const uint16_t buttons[2] = {WHEEL_UP_BUTTON, WHEEL_DOWN_BUTTON};
    uint32_t state = field32(copy, BLOCK_BUTTONSTATE);
    for (int w = 0; w < 2; w++) {
        uint32_t bit = 1ul << buttons[w];
        if ((state & bit) == 0) {
            continue;
        }
        wheel_presses[w]++;
        if (previous & bit) {
            fail("poll %d: wheel button %u held from the poll before", poll, buttons[w]);
        }
        if (copy[BLOCK_BUTTONMAP + 2 * buttons[w]] == 0x7F) {
            fail("poll %d: wheel button %u pressed on an unmapped row", poll, buttons[w]);
        }
    }
}

/* Shows "GAME: poll N?" through the BIOS (standard output may be a file), waits for a key and
 * then lets at least two whole timer ticks pass with interrupts on: mouse bytes sent before
 * the key may still wait behind it in the keyboard controller, and the driver takes them
 * then. */
static void wait_for_poll(int poll)
{
    char line[24];
    sprintf(line, "GAME: poll %d?\r\n", poll);
    union REGS r;
    for (const char *p = line; *p != '\0'; p++) {
        memset(&r, 0, sizeof r);
        r.h.ah = 0x0E;
        r.h.al = (uint8_t)*p;
        int86(0x10, &r, &r);
    }
    memset(&r, 0, sizeof r);
    int86(0x16, &r, &r);
    asm volatile("sti");
    for (int ticks = 0; ticks < 3; ticks++) {
        uint16_t now = peek(0x40, 0x6C);
        while (peek(0x40, 0x6C) == now) {
        }
    }
}

static bool wait_before_polls;

/* Polls the launcher count times the way a game does, printing what each poll brought. */
static void run_polls(uint8_t vector, int count)
{
    uint8_t before[BLOCK_SIZE];
    uint8_t after[BLOCK_SIZE];
    for (int i = 1; i <= count; i++) {
        if (wait_before_polls) {
            wait_for_poll(i);
        }
        set_command(1);
        read_block(before);
        raise_checked(vector);
        read_block(after);
        check_unchanged("a poll", before, after, BLOCK_AXES, BLOCK_AXES + 8, BLOCK_BUTTONSTATE,
                        BLOCK_BUTTONSTATE + 4);
        printf("Poll %d: ", i);
        print_input(after);
        check_wheel(i, after, field32(before, BLOCK_BUTTONSTATE));
    }
    if (count == 0) {
        return;
    }
    bool mapped = field16(after, BLOCK_BUTTONMAP + 2 * WHEEL_UP_BUTTON) != 0x7F7F ||
                  field16(after, BLOCK_BUTTONMAP + 2 * WHEEL_DOWN_BUTTON) != 0x7F7F;
    if (mapped || wheel_presses[0] + wheel_presses[1] > 0) {
        printf("Wheel: %d presses up, %d down\n", wheel_presses[0], wheel_presses[1]);
    }
}

/* Prints the largest block that DOS could still allocate (INT 21h 48h with BX = FFFFh), and
 * where this program was loaded: its PSP's segment. */
static void print_free_memory(void)
{
    printf("Program at %04X:0000\n", dos_dataseg());
    union REGS r;
    memset(&r, 0, sizeof r);
    r.h.ah = 0x48;
    r.x.bx = 0xFFFF;
    int86(0x21, &r, &r);
    printf("Largest free block: %u paragraphs = %lu bytes\n", r.x.bx, (unsigned long)r.x.bx * 16);
}

/* Prints the driver's answer to INT 33h AX=11h: AX and CX. */
static void print_wheel_api(void)
{
    union REGS r;
    memset(&r, 0, sizeof r);
    r.x.ax = 0x11;
    int86(0x33, &r, &r);
    printf("Mouse driver, INT 33h AX=0011h: AX=%04X CX=%04X\n", r.x.ax, r.x.cx);
}

/* Reads a whole decimal argument in lo..hi; -1 when it is not one. */
static long parse_number(const char *text, long lo, long hi)
{
    char *end;
    long v = strtol(text, &end, 10);
    return (end == text || *end != '\0' || v < lo || v > hi) ? -1 : v;
}

/* Resets the mouse driver (INT 33h AX=0) and prints its answer: AX and BX. */
static void reset_mouse(void)
{
    union REGS r;
    memset(&r, 0, sizeof r);
    int86(0x33, &r, &r);
    printf("Mouse driver, INT 33h AX=0000h: AX=%04X BX=%04X\n", r.x.ax, r.x.bx);
}

static int polls = 1;
static int exit_status;
static bool other_commands;
static bool show_memory;
static bool show_wheel_api;
static bool reset_driver;

/* Reads the options among argv[1] to argv[last - 1]; false after a message when one is bad. */
static bool parse_options(int last, char **argv)
{
    for (int i = 1; i < last; i++) {
        if (strcmp(argv[i], "-cmds") == 0) {
            other_commands = true;
        } else if (strcmp(argv[i], "-mem") == 0) {
            show_memory = true;
        } else if (strcmp(argv[i], "-wheelapi") == 0) {
            show_wheel_api = true;
        } else if (strcmp(argv[i], "-reset") == 0) {
            reset_driver = true;
        } else if (strcmp(argv[i], "-wait") == 0) {
            wait_before_polls = true;
        } else if (strcmp(argv[i], "-polls") == 0 || strcmp(argv[i], "-exit") == 0) {
            bool is_polls = argv[i][1] == 'p';
            long v = i + 1 < last ? parse_number(argv[i + 1], 0, is_polls ? 1000 : 255) : -1;
            if (v < 0) {
                printf("FAIL: %s needs a number (%s)\n", argv[i], is_polls ? "0-1000" : "0-255");
                return false;
            }
            *(is_polls ? &polls : &exit_status) = (int)v;
            i++;
        }
    }
    return true;
}

/* Checks the block's signature and vector; true when the game may raise the interrupt. */
static bool check_block(const uint8_t *copy)
{
    uint16_t intnum = field16(copy, BLOCK_INTNUM);
    if (field16(copy, BLOCK_ID) != BLOCK_SIGNATURE) {
        fail("id is %04X, not %04X", field16(copy, BLOCK_ID), BLOCK_SIGNATURE);
        return false;
    }
    if (intnum == 0 || intnum > 0xFF) {
        fail("intnum %04X is not an interrupt a game can raise", intnum);
        return false;
    }
    farptr_t owner = getvect(intnum);
    printf("  vector %02X -> %04X:%04X\n", intnum, FP_SEG(owner), FP_OFF(owner));
    if (owner == 0) {
        fail("vector %02X is null", intnum);
        return false;
    }
    return true;
}

int main(int argc, char **argv)
{
    uint8_t copy[BLOCK_SIZE];
    bool has_control = has_control_args(argc, argv);
    print_arguments(argc, argv);
    if (!parse_options(has_control ? argc - 2 : argc, argv)) {
        return STATUS_FAILED;
    }
    if (show_wheel_api) {
        print_wheel_api();
    }
    if (show_memory) {
        print_free_memory();
    }
    if (!find_block(argc, argv)) {
        return STATUS_NO_BLOCK;
    }
    read_block(copy);
    print_block(copy);
    if (check_block(copy)) {
        uint8_t vector = (uint8_t)field16(copy, BLOCK_INTNUM);
        if (other_commands) {
            run_other_commands(vector);
        }
        if (reset_driver) {
            reset_mouse();
        }
        run_polls(vector, polls);
        printf("Registers: %d interrupts", interrupts_raised);
        if (stack_used_max >= 0) {
            printf(", at most %d bytes of the caller's stack used", stack_used_max);
        }
        putchar('\n');
    }
    if (failures > 0) {
        printf("Result: %d checks failed\n", failures);
        return STATUS_FAILED;
    }
    printf("Result: all checks passed, exit status %d\n", exit_status);
    return exit_status;
}
