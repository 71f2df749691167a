/* CTLTEST's reading of the game's configuration file and its setup check.  The reading follows
 * the launcher's rules (the first file of the four names, the keys and the default scale of
 * launcher/cfgrules.h, scales divided by 256, names matched case-sensitively by their position
 * among the [KeyDefinitions] keys, positions from 64 on as 63), so that what the check says is
 * what the launcher will do; the check then adds what the game itself does with the file, as
 * measured on the real games. */
#include <dos.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "ini/ini.h"
#include "launcher/cfgrules.h"
#include "launcher/scales.h"
#include "ctltest.h"

char cfg_name[12];
int16_t warning_count;
char warnings[MAX_WARNINGS][WARNING_SIZE];
int32_t check_percent[2] = {SCALE_WHOLE, SCALE_WHOLE};

static const char *const CFG_NAMES[] = {CFG_SEARCH_ORDER};
static const char *const BUTTON_LABELS[] = {"left", "right", "middle"};

/* ini_getl reads a number's text into this many bytes. */
static const int16_t NUMBER_SIZE = 64;

/* The [Controls] keys read, and where each stands in them: the six button keys first, in the
 * launcher's order (MouseButton0 to 2, then MouseButtonClicked0 to 2). */
static const char *const CONTROL_KEYS[] = {CFG_KEYS_BUTTON, CFG_KEYS_SCALE, CFG_KEY_CONTROLLER};
static const int KEY_SCALE0 = 6;
static const int KEY_CONTROLLER = 8;
static const int CONTROL_COUNT = sizeof CONTROL_KEYS / sizeof CONTROL_KEYS[0];

/* [KeyDefinitions]' names are kept one after the other in a pool: room for every name of a
 * game's file many times over.  A file with more keeps what fits and reads the rest from the
 * file when they are asked for. */
static const int16_t MAX_KEYS = 256;
static const uint16_t POOL_SIZE = 8192;

/* What the one pass over the file found (read_cfg). */
static bool cfg_read;
static char control_values[CONTROL_COUNT][NAME_SIZE]; /* as ini_gets gives them */
static bool control_found[CONTROL_COUNT];
static char name_pool[POOL_SIZE];
static uint16_t name_at[MAX_KEYS]; /* where position k's name starts in the pool */
static int16_t names_kept;         /* the positions from 0 whose names are in the pool */
static bool names_closed;          /* an empty name has ended the positions */
static bool names_full;            /* positions follow that the pool had no room for */

static cfg_sections sections_at; /* where the pass stands in [Controls] and [KeyDefinitions] */

/* What each game does with the scales and what reverses an axis, as measured on the versions
 * named; for the others that nothing was measured. */
static const struct {
    const char *cfg;
    const char *text;
} SCALINGS[] = {
    {CFG_NAME_DUKE3D,
     "Duke Nukem 3D 1.3D applies no scale of its own: Quillrun's factor is the whole scaling, "
     "and the Joystick keys do not matter. A negative MouseAnalogScale reverses that axis. "
     "Other versions were not measured."},
    {CFG_NAME_SW,
     "Shadow Warrior 1.2 applies MouseAnalogScale once more: the speed goes with its square "
     "(46341 halves the turn of 65536), and a negative value reverses nothing. MouseInvert "
     "reverses only the aiming. Other versions were not measured."},
    {CFG_NAME_BLOOD, "Blood was not measured: what it does with these scales is not known."},
    {CFG_NAME_REDNECK,
     "Redneck Rampage was not measured: what it does with these scales is not known."},
};

bool find_cfg(void)
{
    struct find_t record;
    cfg_read = false;
    for (size_t i = 0; i < sizeof CFG_NAMES / sizeof CFG_NAMES[0]; i++) {
        /* A system file is passed over, as the launcher passes it over (DOSBox-X's find-first
         * returns one for the hidden bit as well, DOS does not). */
        if (_dos_findfirst(CFG_NAMES[i], _A_HIDDEN, &record) == 0 && !(record.attrib & _A_SYSTEM)) {
            strcpy(cfg_name, CFG_NAMES[i]);
            return true;
        }
    }
    cfg_name[0] = '\0';
    return false;
}

bool set_check_scale(const char *text)
{
    int32_t percent[2];
    if (!scale_parse(text, percent))
        return false;
    check_percent[0] = percent[0];
    check_percent[1] = percent[1];
    return true;
}

const char *button_label(int b)
{
    return BUTTON_LABELS[b];
}

/* Keeps the value of a [Controls] entry whose key is one read, unless an entry before it had
 * that key: the first one counts, as for ini_gets. */
static void take_control(const char *key, const char *value)
{
    for (int i = 0; i < CONTROL_COUNT; i++) {
        if (control_found[i] || stricmp(key, CONTROL_KEYS[i]) != 0)
            continue;
        strncpy(control_values[i], value, NAME_SIZE - 1);
        control_values[i][NAME_SIZE - 1] = '\0';
        control_found[i] = true;
        return;
    }
}

/* Keeps the name of the next [KeyDefinitions] position, cut as ini_getkey cuts it, while it
 * fits; an empty name ends the positions. */
static void take_name(const char *key)
{
    if (names_closed || names_full)
        return;
    if (key[0] == '\0') {
        names_closed = true;
        return;
    }
    size_t len = strlen(key);
    if (len > (size_t)NAME_SIZE - 1)
        len = NAME_SIZE - 1;
    uint16_t at = 0;
    if (names_kept > 0)
        at = (uint16_t)(name_at[names_kept - 1] + strlen(name_pool + name_at[names_kept - 1]) + 1);
    if (names_kept == MAX_KEYS || at + len + 1 > POOL_SIZE) {
        names_full = true; /* the rest is read from the file when asked for (key_name) */
        return;
    }
    memcpy(name_pool + at, key, len);
    name_pool[at + len] = '\0';
    name_at[names_kept++] = at;
}

/* The pass's callback: a header moves both sections on, an entry goes to the section it is
 * in; the pass ends once both are past. */
static int take_entry(const char *section, const char *key, const char *value, void *)
{
    if (key == NULL)
        return cfg_sections_header(&sections_at, section);
    if (sections_at.controls == CFG_SECTION_INSIDE)
        take_control(key, value);
    else if (sections_at.keys == CFG_SECTION_INSIDE)
        take_name(key);
    return 1;
}

/* Reads cfg_name in one pass, once: every value and key name that the check and the screens
 * ask for.  A file that does not open leaves every key absent. */
static void read_cfg(void)
{
    if (cfg_read)
        return;
    cfg_read = true;
    memset(control_found, 0, sizeof control_found);
    names_kept = 0;
    names_closed = names_full = false;
    sections_at.controls = sections_at.keys = CFG_SECTION_AHEAD;
    if (cfg_name[0] != '\0')
        ini_pass(take_entry, NULL, cfg_name);
}

/* The value of [Controls] key i of CONTROL_KEYS as ini_gets gives it with a NAME_SIZE buffer;
 * NULL when the file lacks the key. */
static const char *control_value(int i)
{
    read_cfg();
    return control_found[i] ? control_values[i] : NULL;
}

/* [Controls] key i read as ini_getl reads it, or `missing` when it is absent or empty. */
static int32_t control_number(int i, int32_t missing)
{
    char text[NUMBER_SIZE];
    const char *value = control_value(i);
    if (value == NULL || value[0] == '\0')
        return missing;
    strncpy(text, value, NUMBER_SIZE - 1);
    text[NUMBER_SIZE - 1] = '\0';
    return (int32_t)strtol(text, NULL, 10);
}

/* The name of the [KeyDefinitions] key at position k into buffer (NAME_SIZE bytes) and its
 * length; 0 and "" when there is none. */
static int16_t key_name(int16_t k, char *buffer)
{
    read_cfg();
    if (k < names_kept) {
        strcpy(buffer, name_pool + name_at[k]);
        return (int16_t)strlen(buffer);
    }
    if (names_full)
        return ini_getkey(CFG_SECTION_KEYS, k, buffer, NAME_SIZE, cfg_name);
    buffer[0] = '\0';
    return 0;
}

int32_t cfg_scale(int axis)
{
    int32_t factor = control_number(KEY_SCALE0 + axis, CFG_SCALE_DEFAULT) / 256;
    return scale_apply(factor, check_percent[axis]);
}

/* The position of name among the [KeyDefinitions] keys as an exact match, or -1; *nocase gets
 * the first position that matches ignoring letter case, or -1.  Every key is looked at, also
 * those from position 64 on, which the launcher never reaches. */
static int16_t key_position(const char *name, int16_t *nocase)
{
    char key[NAME_SIZE];
    *nocase = -1;
    for (int16_t k = 0; k < 0x7FFF; k++) {
        if (key_name(k, key) <= 0)
            break;
        if (strcmp(key, name) == 0)
            return k;
        if (*nocase < 0 && stricmp(key, name) == 0)
            *nocase = k;
    }
    return -1;
}

/* The code the launcher gives the function name: its position when below 64, else 63. */
static uint8_t function_code(const char *name)
{
    int16_t nocase;
    int16_t k = key_position(name, &nocase);
    return k >= 0 && k < FUNC_CODES ? (uint8_t)k : FUNC_NONE;
}

/* The function name the launcher reads for button key i (0 to 5, in the order MouseButton0 to
 * 2, then MouseButtonClicked0 to 2) into name.  False when the key is missing, in which case
 * name is the launcher's default "NULL". */
static bool button_function(int i, char *name)
{
    const char *value = control_value(i);
    strcpy(name, value != NULL ? value : "NULL");
    return value != NULL;
}

void cfg_buttonmap(uint8_t *codes)
{
    char name[NAME_SIZE];
    for (int i = 0; i < 6; i++) {
        button_function(i, name);
        codes[2 * (i % 3) + i / 3] = function_code(name);
    }
}

void function_name(uint8_t code, char *buffer)
{
    if (code == FUNC_UNMAPPED) {
        strcpy(buffer, "(unmapped)");
    } else if (code == FUNC_NONE) {
        strcpy(buffer, "(none)");
    } else if (key_name(code, buffer) <= 0) {
        strcpy(buffer, "(no such key)");
    }
}

/* Adds one warning; the text is cut to WARNING_SIZE - 1 characters. */
static void warn(const char *fmt, ...)
{
    if (warning_count >= MAX_WARNINGS)
        return;
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(warnings[warning_count++], WARNING_SIZE, fmt, ap);
    va_end(ap);
}

/* The game reads the block only in its "Keyboard and External" mode. */
static void check_controller_type(void)
{
    const char *value = control_value(KEY_CONTROLLER);
    bool unset = value == NULL || value[0] == '\0';
    if (!unset && control_number(KEY_CONTROLLER, -1) == 3)
        return;
    char what[NAME_SIZE + 16];
    if (unset)
        strcpy(what, "ControllerType is not set");
    else
        snprintf(what, sizeof what, "ControllerType is %s, not 3", value);
    warn("%s: the game ignores Quillrun. Choose \"Keyboard and External\" in the game's SETUP "
         "(ControllerType = 3).",
         what);
}

/* Button key i whose function name the launcher cannot turn into a function does nothing. */
static void check_button(int i)
{
    const char *key = CONTROL_KEYS[i];
    char name[NAME_SIZE];
    const char *button = button_label(i % 3);
    const char *press = i < 3 ? "" : "a double-click of ";
    if (!button_function(i, name)) {
        warn("%s is not in [Controls]: %sthe %s button does nothing.", key, press, button);
        return;
    }
    if (name[0] == '\0')
        return; /* the player's own choice: no function */
    int16_t nocase;
    int16_t k = key_position(name, &nocase);
    if (k >= FUNC_CODES) {
        warn("%s = \"%s\" is key number %d of [KeyDefinitions], but the game takes only the "
             "first %d: %sthe %s button does nothing.",
             key, name, k + 1, FUNC_CODES, press, button);
    } else if (k < 0 && nocase >= 0) {
        char spelled[NAME_SIZE];
        key_name(nocase, spelled);
        warn("%s = \"%s\" is not a key of [KeyDefinitions], which has \"%s\" (the letter case "
             "must match): %sthe %s button does nothing.",
             key, name, spelled, press, button);
    } else if (k < 0) {
        warn("%s = \"%s\" is not a key of [KeyDefinitions]: %sthe %s button does nothing.", key,
             name, press, button);
    }
}

const char *game_scaling(void)
{
    for (size_t i = 0; i < sizeof SCALINGS / sizeof SCALINGS[0]; i++) {
        if (strcmp(cfg_name, SCALINGS[i].cfg) == 0)
            return SCALINGS[i].text;
    }
    return NULL;
}

/* A scale that leaves the axis dead, or with which one mickey turns further than the game's
 * limit, judged on the factor the game gets (with -scale's percentage), as the launcher judges
 * it at start-up and in its words. */
static void check_scale(int axis)
{
    char text[WARNING_SIZE];
    int32_t value = control_number(KEY_SCALE0 + axis, CFG_SCALE_DEFAULT);
    int verdict = scale_verdict(cfg_name, axis, value, check_percent[axis]);
    if (verdict == SCALE_FINE)
        return;
    const char *written = control_value(KEY_SCALE0 + axis);
    scale_warning(text, sizeof text, verdict, CONTROL_KEYS[KEY_SCALE0 + axis],
                  written != NULL ? written : "", check_percent[axis]);
    /* One text, which the check wraps to the screen itself: of "\n  " one blank stays. */
    char *joint = strstr(text, "\n  ");
    if (joint != NULL)
        memmove(joint, joint + 2, strlen(joint + 2) + 1);
    warn("%s", text);
}

int16_t check_setup(void)
{
    warning_count = 0;
    if (cfg_name[0] == '\0') {
        warn("There is no BLOOD.CFG, REDNECK.CFG, SW.CFG or DUKE3D.CFG in this folder, so "
             "Quillrun uses its defaults and the mouse buttons do nothing. Run QUILLRUN and "
             "CTLTEST in the game's folder.");
        return warning_count;
    }
    check_controller_type();
    for (int i = 0; i < 6; i++)
        check_button(i);
    check_scale(0);
    check_scale(1);
    return warning_count;
}
