/* CTLTEST's reading of the game's configuration file and its setup check.  The reading repeats
 * the launcher's rules on purpose (first file of the four names, scales divided by 256 with
 * 65554 as the default, names matched case-sensitively by their position among the
 * [KeyDefinitions] keys, positions from 64 on as 63), so that what the check says is what the
 * launcher will do; the check then adds what the game itself does with the file, as measured
 * on the real games. */
#include <dos.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include "ini/ini.h"
#include "launcher/scales.h"
#include "ctltest.h"

char cfg_name[12];
int16_t warning_count;
char warnings[MAX_WARNINGS][WARNING_SIZE];

static const char *const CFG_NAMES[] = {"BLOOD.CFG", "REDNECK.CFG", "SW.CFG", "DUKE3D.CFG"};
static const char *const BUTTON_LABELS[] = {"left", "right", "middle"};

/* What ini_gets gives for a key that is not there: no value can read back as a lone 0x01,
 * which the reader trims as a blank. */
static const char MISSING[] = "\x01";

/* The scale the launcher uses when the file has none, before the division by 256. */
static const int32_t DEFAULT_SCALE = 65554;

/* What each game does with the scales and what reverses an axis, as measured on the versions
 * named; for the others that nothing was measured. */
static const struct {
    const char *cfg;
    const char *text;
} SCALINGS[] = {
    {"DUKE3D.CFG",
     "Duke Nukem 3D 1.3D applies no scale of its own: Quillrun's factor is the whole scaling, "
     "and the Joystick keys do not matter. A negative MouseAnalogScale reverses that axis. "
     "Other versions were not measured."},
    {"SW.CFG",
     "Shadow Warrior 1.2 applies MouseAnalogScale once more: the speed goes with its square "
     "(46341 halves the turn of 65536), and a negative value reverses nothing. MouseInvert "
     "reverses only the aiming. Other versions were not measured."},
    {"BLOOD.CFG", "Blood was not measured: what it does with these scales is not known."},
    {"REDNECK.CFG",
     "Redneck Rampage was not measured: what it does with these scales is not known."},
};

bool find_cfg(void)
{
    struct find_t record;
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

const char *button_label(int b)
{
    return BUTTON_LABELS[b];
}

/* The [Controls] key named by fmt and n (e.g. "MouseButton%d", 2) into buffer; MISSING when
 * the file lacks it. */
static void controls_value(const char *fmt, int n, char *key, char *buffer)
{
    sprintf(key, fmt, n);
    ini_gets("controls", key, MISSING, buffer, NAME_SIZE, cfg_name);
}

int32_t cfg_scale(int axis)
{
    char key[24];
    sprintf(key, "MouseAnalogScale%d", axis);
    return ini_getl("controls", key, DEFAULT_SCALE, cfg_name) / 256;
}

/* The position of name among the [KeyDefinitions] keys as an exact match, or -1; *nocase gets
 * the first position that matches ignoring letter case, or -1.  Every key is looked at, also
 * those from position 64 on, which the launcher never reaches. */
static int16_t key_position(const char *name, int16_t *nocase)
{
    char key[NAME_SIZE];
    *nocase = -1;
    for (int16_t k = 0; k < 0x7FFF; k++) {
        if (ini_getkey("KeyDefinitions", k, key, NAME_SIZE, cfg_name) <= 0)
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
 * 2, then MouseButtonClicked0 to 2) into name; key gets the key's name.  False when the key is
 * missing, in which case name is the launcher's default "NULL". */
static bool button_function(int i, char *key, char *name)
{
    controls_value(i < 3 ? "MouseButton%d" : "MouseButtonClicked%d", i % 3, key, name);
    if (strcmp(name, MISSING) == 0) {
        strcpy(name, "NULL");
        return false;
    }
    return true;
}

void cfg_buttonmap(uint8_t *codes)
{
    char key[24];
    char name[NAME_SIZE];
    for (int i = 0; i < 6; i++) {
        button_function(i, key, name);
        codes[2 * (i % 3) + i / 3] = function_code(name);
    }
}

void function_name(uint8_t code, char *buffer)
{
    if (code == FUNC_UNMAPPED) {
        strcpy(buffer, "(unmapped)");
    } else if (code == FUNC_NONE) {
        strcpy(buffer, "(none)");
    } else if (ini_getkey("KeyDefinitions", code, buffer, NAME_SIZE, cfg_name) <= 0) {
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
    char value[NAME_SIZE];
    ini_gets("controls", "ControllerType", MISSING, value, NAME_SIZE, cfg_name);
    bool unset = strcmp(value, MISSING) == 0 || value[0] == '\0';
    if (!unset && ini_getl("controls", "ControllerType", -1, cfg_name) == 3)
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
    char key[24];
    char name[NAME_SIZE];
    const char *button = button_label(i % 3);
    const char *press = i < 3 ? "" : "a double-click of ";
    if (!button_function(i, key, name)) {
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
        ini_getkey("KeyDefinitions", nocase, spelled, NAME_SIZE, cfg_name);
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
 * limit, judged as the launcher judges it at start-up. */
static void check_scale(int axis)
{
    char key[24];
    char value[NAME_SIZE];
    sprintf(key, "MouseAnalogScale%d", axis);
    int verdict = scale_verdict(cfg_name, axis, ini_getl("controls", key, DEFAULT_SCALE, cfg_name));
    if (verdict == SCALE_FINE)
        return;
    controls_value("MouseAnalogScale%d", axis, key, value);
    /* The words of the launcher's own warnings, which the tests hold both to. */
    if (verdict == SCALE_DEAD)
        warn("%s = %.11s gives no motion: write 65536 instead.", key, value);
    else
        warn("%s = %.11s exceeds the game's limit: write 65536.", key, value);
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
