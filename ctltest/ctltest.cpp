/*
 * CTLTEST.COM: the players' diagnostic.  Started through Quillrun like a game, it shows what a
 * game receives: the control block's address and vector, the scales, the button map with the
 * function names, and the live axes and buttons; it also checks the game's configuration file
 * for settings that keep the mouse from working.
 *
 *   QUILLRUN -launch CTLTEST.COM         live screen, refreshed until a key is pressed
 *   QUILLRUN -launch CTLTEST.COM -once   polls a few times, prints the same once and ends
 *   CTLTEST -check                       only the configuration file check, no Quillrun
 *   CTLTEST -check -scale X,Y            the same, judged with QUILLRUN's -scale X,Y
 *   CTLTEST /?                           usage
 *
 * Options may be written with '-', '/' or '\' and in any letter case.  Exit status: 0 when
 * the check found nothing to warn about, 1 when it printed warnings, 2 when it could not look
 * (not started through Quillrun, a block that is not Quillrun's, or a bad option).
 */
#include <conio.h>
#include <dos.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "ctltest.h"
#include "gameside/gameside.h"
#include "ini/ini.h"
#include "launcher/commit.h"
#include "launcher/scales.h"

static const int STATUS_WARNINGS = 1;
static const int STATUS_CANNOT = 2;
static const int ONCE_POLLS = 3;

/* The live screen: 80 columns, the block's part at the top, the warnings below it. */
static const int SCREEN_COLUMNS = 80;
static const int ROW_BLOCK = 1;
static const int ROW_INPUT = 9;
static const int ROW_WARNINGS = 14;
static const int ROW_LAST = 22; /* the rows after it stay free for the launcher's last lines */
static const int LINE_SIZE = 100;

static bool live_screen;
static int next_row;
static uint32_t block_linear;
static int32_t moved[2];
static uint32_t polls_done;
static uint32_t notches[2]; /* wheel presses seen: up, down */
static uint32_t last_buttons;
/* What the block's part last showed, for the input part, which is redrawn at every poll:
 * the scales and the function each button has while it is held. */
static int32_t shown_scale[2];
static char held_name[3][NAME_SIZE];

/* The games' analog functions by code, as their control library numbers them. */
static const char *const ANALOG_NAMES[] = {"turning",   "strafing", "looking up and down",
                                           "elevation", "rolling",  "moving"};

/* True when arg is option name after any leading '-', '/' or '\', ignoring letter case. */
static bool is_option(const char *arg, const char *name)
{
    return stricmp(arg + strspn(arg, "-/\\"), name) == 0;
}

/* Puts the cursor at column 0 of row on page 0 (INT 10h function 02h). */
static void cursor_to(int row)
{
    union REGS r;
    memset(&r, 0, sizeof r);
    fflush(stdout);
    r.h.ah = 0x02;
    r.h.dh = (uint8_t)row;
    int86(0x10, &r, &r);
}

/* Blanks the whole 80x25 text screen (INT 10h function 06h) and homes the cursor. */
static void clear_screen(void)
{
    union REGS r;
    memset(&r, 0, sizeof r);
    r.h.ah = 0x06;
    r.h.bh = 0x07;
    r.x.dx = 0x184F;
    int86(0x10, &r, &r);
    cursor_to(0);
}

/* Writes one line: on the live screen over row, padded to erase what was there, the cursor
 * never leaving the row; otherwise as a plain line. */
static void put_row(int row, const char *text)
{
    if (live_screen) {
        cursor_to(row);
        printf("%-79.79s", text);
    } else {
        printf("%s\n", text);
    }
}

/* Writes the next line of the running layout (see put_row). */
static void put_line(const char *text)
{
    put_row(next_row++, text);
}

/* Writes text as lines of at most 79 characters, broken at spaces, the first after prefix and
 * the others indented; stops before row stop on the live screen.  False when it had to stop. */
static bool put_wrapped(const char *prefix, const char *text, int stop)
{
    char line[SCREEN_COLUMNS];
    size_t indent = strlen(prefix);
    strcpy(line, prefix);
    while (*text != '\0') {
        if (live_screen && next_row >= stop)
            return false;
        size_t room = SCREEN_COLUMNS - 1 - indent;
        size_t take = strlen(text);
        if (take > room) {
            take = room;
            while (take > 0 && text[take] != ' ')
                take--;
            if (take == 0)
                take = room; /* a word longer than the line is cut */
        }
        memcpy(line + indent, text, take);
        line[indent + take] = '\0';
        put_line(line);
        text += take;
        while (*text == ' ')
            text++;
        indent = 2;
        memset(line, ' ', indent);
    }
    return true;
}

/* Quillrun's carry record as the last poll left it, and whether it was found. */
static uint8_t carry_copy[CARRY_SIZE];
static bool carry_found;

/* Copies Quillrun's carry record from the segment of the routine on vector intnum (the word
 * before the routine is its offset); true when its signature and version are Quillrun's. */
static bool read_carry(uint16_t intnum)
{
    farptr_t routine = getvect(intnum);
    uint16_t seg = FP_SEG(routine);
    uint16_t at = peek(seg, (uint16_t)(FP_OFF(routine) - 2));
    for (uint16_t i = 0; i < CARRY_SIZE; i++)
        carry_copy[i] = peekb(seg, (uint16_t)(at + i));
    carry_found = field16(carry_copy, 0) == CARRY_SIGNATURE && carry_copy[2] == CARRY_VERSION;
    return carry_found;
}

/* value / CARRY_UNIT as text, to two decimals where it has a fraction ("51.2", "-0.5"). */
static void units_text(char *text, size_t size, int32_t value)
{
    uint32_t magnitude = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
    scale_hundredths_text(text, size, value < 0, magnitude / (CARRY_UNIT / 100));
}

/* The scales line: what the launcher multiplies the mouse's counts by, as its record says
 * when it was found (its own factors, -scale and fractions included), else from the file. */
static void put_scales(void)
{
    char line[LINE_SIZE];
    char factor[2][16];
    for (int a = 0; a < 2; a++) {
        if (carry_found) {
            int32_t per = (int32_t)field32(carry_copy, (uint16_t)(CARRY_PER_MICKEY + 4 * a));
            shown_scale[a] = per / CARRY_UNIT;
            units_text(factor[a], sizeof factor[a], per);
        } else {
            shown_scale[a] = cfg_scale(a);
            snprintf(factor[a], sizeof factor[a], "%ld", (long)shown_scale[a]);
        }
    }
    snprintf(line, sizeof line, "Configuration file: %s   Scales: %s left-right, %s up-down",
             cfg_name[0] ? cfg_name : "none", factor[0], factor[1]);
    put_line(line);
}

/* The button map: for each of the three buttons its held and double-clicked function codes
 * (entries 2b and 2b + 1 of codes) with their [KeyDefinitions] names. */
static void put_buttonmap(const uint8_t *codes)
{
    char line[LINE_SIZE];
    char held[NAME_SIZE];
    char clicked[NAME_SIZE];
    put_line("Button   held                          double-click");
    for (int b = 0; b < 3; b++) {
        function_name(codes[2 * b], held);
        function_name(codes[2 * b + 1], clicked);
        strcpy(held_name[b], held);
        snprintf(line, sizeof line, "%-7s %3u %-25.25s %3u %.36s", button_label(b), codes[2 * b],
                 held, codes[2 * b + 1], clicked);
        put_line(line);
    }
}

/* True when the block maps a row of the wheel: the launcher found a wheel. */
static bool wheel_mapped(const uint8_t *copy)
{
    return field16(copy, BLOCK_BUTTONMAP + 2 * WHEEL_UP_BUTTON) != 0x7F7F ||
           field16(copy, BLOCK_BUTTONMAP + 2 * WHEEL_DOWN_BUTTON) != 0x7F7F;
}

/* The wheel's line: the functions of its two rows, or why there are none. */
static void put_wheel(const uint8_t *copy)
{
    char line[LINE_SIZE];
    char up[NAME_SIZE];
    char down[NAME_SIZE];
    if (!wheel_mapped(copy)) {
        put_line("Wheel   none (the mouse driver has no wheel, or -nowheel)");
        return;
    }
    uint8_t up_code = copy[BLOCK_BUTTONMAP + 2 * WHEEL_UP_BUTTON];
    uint8_t down_code = copy[BLOCK_BUTTONMAP + 2 * WHEEL_DOWN_BUTTON];
    function_name(up_code, up);
    function_name(down_code, down);
    snprintf(line, sizeof line, "Wheel   up %3u %-25.25s down %3u %.30s", up_code, up, down_code,
             down);
    put_line(line);
}

/* The name of analog function code, e.g. "turning"; a text in parentheses when it has none. */
static const char *analog_name(uint8_t code)
{
    if (code == FUNC_UNMAPPED)
        return "(unmapped)";
    return code < sizeof ANALOG_NAMES / sizeof ANALOG_NAMES[0] ? ANALOG_NAMES[code] : "(other)";
}

/* The block's address, its vector and the routine on it, and the analog axes' functions. */
static void put_block_part(const uint8_t *copy)
{
    char line[LINE_SIZE];
    uint16_t intnum = field16(copy, BLOCK_INTNUM);
    farptr_t owner = getvect(intnum);
    /* Where it lives: Quillrun moves it to upper memory where DOS has some. */
    snprintf(line, sizeof line,
             "Control block at %lu = %04X:%04X %s 640K   Vector 0x%02X -> %04X:%04X",
             (unsigned long)block_linear, block_seg, block_off,
             block_linear >= 0xA0000ul ? "above" : "below", intnum, FP_SEG(owner), FP_OFF(owner));
    put_line(line);
    put_scales();
    put_buttonmap(copy + BLOCK_BUTTONMAP);
    uint8_t turn = copy[BLOCK_ANALOGAXESMAP];
    uint8_t move = copy[BLOCK_ANALOGAXESMAP + 1];
    snprintf(line, sizeof line, "Axes    left-right -> analog function %u (%s), up-down -> %u (%s)",
             turn, analog_name(turn), move, analog_name(move));
    put_line(line);
    put_wheel(copy);
}

/* Axis a's value as the last poll gave it, "<scaled> (<count> x <factor>)": the mouse's count
 * beside what the launcher made of it, both from its record; without one the count worked
 * back from the file's scale ("?" when the scale is 0). */
static void axis_text(char *text, size_t size, int32_t value, int a)
{
    char count[16] = "?";
    char factor[16];
    if (carry_found) {
        int16_t raw = (int16_t)field16(carry_copy, (uint16_t)(CARRY_COUNT + 4 * a));
        snprintf(count, sizeof count, "%d", raw);
        units_text(factor, sizeof factor,
                   (int32_t)field32(carry_copy, (uint16_t)(CARRY_PER_MICKEY + 4 * a)));
    } else {
        if (shown_scale[a] != 0)
            snprintf(count, sizeof count, "%ld", (long)(value / shown_scale[a]));
        snprintf(factor, sizeof factor, "%ld", (long)shown_scale[a]);
    }
    snprintf(text, size, "%ld (%s x %s)", (long)value, count, factor);
}

/* The carry's line: what waits on each axis for the next poll (on axis 1 of the rule the
 * last poll's buttons chose: aiming's while a button of the record's aim was held), or that
 * nothing is carried. */
static void put_carry(uint32_t buttons)
{
    char line[LINE_SIZE];
    char waits[2][16];
    if (!carry_found) {
        put_line("Carry   (this Quillrun keeps no record of it)");
        return;
    }
    if (carry_copy[CARRY_ON] == 0) {
        put_line("Carry   off (-nocarry): each poll's plain product, nothing waits");
        return;
    }
    for (int a = 0; a < 2; a++) {
        int rule = a == 1 && (buttons & carry_copy[CARRY_AIM]) != 0 ? 2 : a;
        units_text(waits[a], sizeof waits[a],
                   (int32_t)field32(carry_copy, (uint16_t)(CARRY_REST + 4 * rule)));
    }
    snprintf(line, sizeof line, "Carry   waiting for the next poll: %s left-right, %s up-down",
             waits[0], waits[1]);
    put_line(line);
}

/* The last poll's axes and buttons, each held button with its function, and the motion summed
 * over every poll so far. */
static void put_input_part(const uint8_t *copy)
{
    char line[LINE_SIZE];
    char axis[2][36];
    for (int a = 0; a < 2; a++) {
        axis_text(axis[a], sizeof axis[a], (int32_t)field32(copy, (uint16_t)(BLOCK_AXES + 4 * a)),
                  a);
    }
    snprintf(line, sizeof line, "Input   axes[0] = %s   axes[1] = %s", axis[0], axis[1]);
    put_line(line);
    put_carry(field32(copy, BLOCK_BUTTONSTATE));
    uint32_t buttons = field32(copy, BLOCK_BUTTONSTATE);
    snprintf(line, sizeof line, "Buttons buttonstate = %08lX", (unsigned long)buttons);
    const char *sep = " (";
    for (int b = 0; b < 3; b++) {
        if (buttons & (1u << b)) {
            size_t n = strlen(line);
            snprintf(line + n, sizeof line - n, "%s%s: %.12s", sep, button_label(b), held_name[b]);
            sep = ", ";
        }
    }
    if (buttons & 7)
        strcat(line, ")");
    line[SCREEN_COLUMNS - 1] = '\0'; /* three long names at once lose their ends */
    put_line(line);
    snprintf(line, sizeof line, "Moved   %ld left-right, %ld up-down over %lu poll%s",
             (long)moved[0], (long)moved[1], (unsigned long)polls_done, polls_done == 1 ? "" : "s");
    put_line(line);
    if (wheel_mapped(copy)) {
        /* The notch of this very poll, if any: the wheel's button is down for one poll. */
        const char *now = (buttons & (1ul << WHEEL_UP_BUTTON))     ? "   (now: up)"
                          : (buttons & (1ul << WHEEL_DOWN_BUTTON)) ? "   (now: down)"
                                                                   : "";
        snprintf(line, sizeof line, "Notches %lu up, %lu down%s", (unsigned long)notches[0],
                 (unsigned long)notches[1], now);
        put_line(line);
    }
}

/* The check's verdict and its warnings, as far as they fit above row stop on the live screen. */
static void put_warnings(int stop)
{
    char line[LINE_SIZE];
    if (warning_count == 0) {
        snprintf(line, sizeof line, "Setup check of %s: no warnings", cfg_name);
    } else {
        snprintf(line, sizeof line, "Setup check of %s: %d warning%s",
                 cfg_name[0] ? cfg_name : "this folder", warning_count,
                 warning_count == 1 ? "" : "s");
    }
    put_line(line);
    for (int16_t i = 0; i < warning_count; i++) {
        if (!put_wrapped("Warning: ", warnings[i], stop)) {
            put_row(stop, "... more than fit here: CTLTEST -check lists them all.");
            return;
        }
    }
}

/* Raises the block's vector once with the get-input command, as a game polls, and adds the
 * motion it brought to the sums. */
static void poll(uint8_t vector, uint8_t *copy)
{
    union REGS r;
    memset(&r, 0, sizeof r);
    set_command(BLOCK_GETINPUT);
    int86(vector, &r, &r);
    read_block(copy);
    read_carry(vector);
    for (int a = 0; a < 2; a++) {
        moved[a] = (int32_t)((uint32_t)moved[a] + field32(copy, (uint16_t)(BLOCK_AXES + 4 * a)));
    }
    /* Each notch is one press: a wheel bit that was clear in the poll before. */
    uint32_t buttons = field32(copy, BLOCK_BUTTONSTATE);
    uint32_t pressed = buttons & ~last_buttons;
    notches[0] += (pressed >> WHEEL_UP_BUTTON) & 1;
    notches[1] += (pressed >> WHEEL_DOWN_BUTTON) & 1;
    last_buttons = buttons;
    polls_done++;
}

/* True when the block's parts that only the launcher sets (what a game reads once, at its
 * start: the signature, the vector and the maps) are the same in a and b. */
static bool same_setup(const uint8_t *a, const uint8_t *b)
{
    return memcmp(a, b, BLOCK_AXES) == 0 &&
           memcmp(a + BLOCK_BUTTONMAP, b + BLOCK_BUTTONMAP, BLOCK_COMMAND - BLOCK_BUTTONMAP) == 0 &&
           memcmp(a + BLOCK_DIGITALAXESMAP, b + BLOCK_DIGITALAXESMAP,
                  BLOCK_SIZE - BLOCK_DIGITALAXESMAP) == 0;
}

/* Waits for the BIOS timer to tick (about 18 times a second) or for a key; true for a key. */
static bool wait_tick_or_key(void)
{
    uint16_t tick = peek(0x40, 0x6C);
    while (peek(0x40, 0x6C) == tick) {
        if (kbhit())
            return true;
    }
    return kbhit() != 0;
}

/* The live screen: the block's part redrawn whenever the block's setup changes, the input
 * part after every poll, until a key is pressed (and taken, an extended key's second byte
 * too). */
static void run_live(uint8_t vector, uint8_t *copy)
{
    uint8_t drawn[BLOCK_SIZE];
    live_screen = true;
    clear_screen();
    put_row(0, "CTLTEST - what the game receives from Quillrun. Press a key to end.");
    next_row = ROW_BLOCK;
    put_block_part(copy);
    memcpy(drawn, copy, BLOCK_SIZE);
    next_row = ROW_WARNINGS;
    put_warnings(ROW_LAST);
    do {
        poll(vector, copy);
        if (!same_setup(copy, drawn)) {
            next_row = ROW_BLOCK;
            put_block_part(copy);
            memcpy(drawn, copy, BLOCK_SIZE);
        }
        next_row = ROW_INPUT;
        put_input_part(copy);
    } while (!wait_tick_or_key());
    if (getch() == 0)
        getch();
    cursor_to(ROW_LAST + 1);
    putchar('\n');
}

/* What the game does with the scales, after the scales line of the plain modes. */
static void put_scaling(void)
{
    const char *text = game_scaling();
    if (text != NULL)
        put_wrapped("Scaling: ", text, 0);
}

/* The one-shot mode: a few polls, then everything the live screen shows, as plain lines. */
static void run_once(uint8_t vector, uint8_t *copy)
{
    for (int i = 0; i < ONCE_POLLS; i++)
        poll(vector, copy);
    char line[LINE_SIZE];
    snprintf(line, sizeof line, "CTLTEST - what the game receives from Quillrun, after %d polls",
             ONCE_POLLS);
    put_line(line);
    put_block_part(copy);
    put_scaling();
    put_input_part(copy);
    put_warnings(0);
}

/* A COMMIT.DAT in this folder, the games' network launcher's settings: its vector and the
 * program it starts, and what each order of COMMIT and Quillrun needs; nothing without one. */
static void put_commit(void)
{
    char vector[COMMIT_VALUE];
    char launch[NAME_SIZE];
    char text[WARNING_SIZE];
    struct find_t record;
    if (_dos_findfirst(COMMIT_FILE, _A_HIDDEN, &record) != 0)
        return;
    ini_gets(COMMIT_SECTION, "VECTOR", "", vector, (int16_t)sizeof vector, COMMIT_FILE);
    ini_gets(COMMIT_SECTION, "LAUNCHNAME", "", launch, (int16_t)sizeof launch, COMMIT_FILE);
    uint16_t fixed = commit_vector_value(vector);
    snprintf(text, sizeof text, "%s gives COMMIT VECTOR = %s and LAUNCHNAME = \"%s\".", COMMIT_FILE,
             vector[0] != '\0' ? vector : "(none)", launch);
    put_wrapped("Network games: ", text, 0);
    const char *dot = strrchr(launch, '.');
    if (dot != NULL && stricmp(dot, ".BAT") == 0)
        put_wrapped("  ",
                    "COMMIT cannot start a batch file: it waits for ever once both players "
                    "are found. Name a program.",
                    0);
    if (fixed != 0)
        snprintf(text, sizeof text,
                 "QUILLRUN -launch COMMIT.EXE and the game's arguments, LAUNCHNAME the game: "
                 "Quillrun leaves vector 0x%02X to COMMIT (so no -vector 0x%02X) and keeps %d "
                 "characters of the line free for COMMIT's -net.",
                 fixed, fixed, COMMIT_NET_ROOM);
    else
        snprintf(text, sizeof text,
                 "QUILLRUN -launch COMMIT.EXE and the game's arguments, LAUNCHNAME the game: "
                 "COMMIT finds a free vector after Quillrun's, and Quillrun keeps %d "
                 "characters of the line free for COMMIT's -net.",
                 COMMIT_NET_ROOM);
    put_wrapped("  Quillrun first: ", text, 0);
    put_wrapped("  COMMIT first: ",
                "COMMIT.EXE -launch GAME.EXE and the game's arguments, LAUNCHNAME = QUILLRUN "
                "(a launch from SETUP writes the game's name back): any VECTOR; Quillrun takes "
                "a free one after COMMIT's.",
                0);
}

/* The file check alone: what the launcher will put into the block, then the warnings. */
static void run_check(void)
{
    uint8_t codes[6];
    put_line("CTLTEST - setup check of the game's configuration file for Quillrun");
    put_scales();
    if (check_percent[0] != 100 || check_percent[1] != 100) {
        char line[LINE_SIZE];
        snprintf(line, sizeof line,
                 "  with -scale %ld,%ld: the file's scales times these percentages",
                 (long)check_percent[0], (long)check_percent[1]);
        put_line(line);
    }
    put_scaling();
    if (cfg_name[0] != '\0') {
        cfg_buttonmap(codes);
        put_buttonmap(codes);
    }
    put_warnings(0);
    put_commit();
}

/* Finds the block from the launcher's last two arguments and checks that it is Quillrun's;
 * false after a message when it is not there or not usable. */
static bool find_block(int argc, char **argv, uint8_t *copy)
{
    block_linear = parse_address(argv[argc - 1]);
    if (block_linear == 0) {
        printf("CTLTEST: \"%s\" is not a control block address.\n", argv[argc - 1]);
        return false;
    }
    block_at(block_linear);
    read_block(copy);
    uint16_t intnum = field16(copy, BLOCK_INTNUM);
    if (field16(copy, BLOCK_ID) != BLOCK_SIGNATURE || intnum == 0 || intnum > 0xFF ||
        getvect(intnum) == 0) {
        printf("CTLTEST: the block at %lu is not Quillrun's (id %04X, vector %04X).\n",
               (unsigned long)block_linear, field16(copy, BLOCK_ID), intnum);
        return false;
    }
    return true;
}

/* The usage text. */
static void usage(void)
{
    printf("CTLTEST - checks a game's mouse setup for Quillrun and shows what the game gets.\n"
           "  QUILLRUN -launch CTLTEST.COM        live values until a key is pressed\n"
           "  QUILLRUN -launch CTLTEST.COM -once  the same, once, as plain lines\n"
           "  CTLTEST -check                      only the check of the configuration file\n"
           "  CTLTEST -check -scale X,Y           the same for QUILLRUN -scale X,Y\n"
           "Run it in the game's folder. Exit status: 0 no warnings, 1 warnings, 2 it could\n"
           "not look (not started through Quillrun, or a bad option).\n");
}

int main(int argc, char **argv)
{
    uint8_t copy[BLOCK_SIZE];
    bool through_launcher = has_control_args(argc, argv);
    int last = through_launcher ? argc - 2 : argc;
    bool check_only = false;
    bool once = false;
    for (int i = 1; i < last; i++) {
        if (is_option(argv[i], "check")) {
            check_only = true;
        } else if (is_option(argv[i], "once")) {
            once = true;
        } else if (is_option(argv[i], "scale")) {
            /* QUILLRUN's own -scale: the check judges the factors the game will get. */
            if (i + 1 >= last || !set_check_scale(argv[i + 1])) {
                printf("CTLTEST: -scale needs X,Y, two percentages from -1000 to 1000, as\n"
                       "QUILLRUN takes them (e.g. -scale 50,0).\n");
                return STATUS_CANNOT;
            }
            i++;
        } else if (is_option(argv[i], "?") || is_option(argv[i], "help")) {
            usage();
            return 0;
        } else {
            printf("CTLTEST: unknown option %.40s\n", argv[i]);
            usage();
            return STATUS_CANNOT;
        }
    }
    find_cfg();
    if (check_only) {
        check_setup();
        run_check();
    } else if (!through_launcher) {
        printf("CTLTEST was not started through Quillrun, so there is no control block.\n");
        usage();
        return STATUS_CANNOT;
    } else {
        if (!find_block(argc, argv, copy))
            return STATUS_CANNOT;
        check_setup();
        uint8_t vector = (uint8_t)field16(copy, BLOCK_INTNUM);
        read_carry(vector);
        if (once)
            run_once(vector, copy);
        else
            run_live(vector, copy);
    }
    return warning_count > 0 ? STATUS_WARNINGS : 0;
}
