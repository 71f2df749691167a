/* CTLTEST's reading of the game's configuration file and its setup check.  The reading repeats
 * the launcher's rules on purpose (first file of the four names, scales divided by 256 with
 * 65554 as the default, names matched case-sensitively by their position among the
 * [KeyDefinitions] keys, positions from 64 on as 63), so that what the check says is what the
 * launcher will do; the check then adds what the game itself does with the file. */
#include <dos.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include "ini/ini.h"
#include "ctltest.h"

char cfg_name[12];
int16_t warning_count;
char warnings[MAX_WARNINGS][WARNING_SIZE];

static const char *const CFG_NAMES[] = {"BLOOD.CFG", "REDNECK.CFG", "SW.CFG", "DUKE3D.CFG"};
static const char *const BUTTON_LABELS[] = {"left", "right", "middle"};
static const char *const AXIS_MOTION[] = {"left-right mouse motion", "up-down mouse motion"};

/* What ini_gets gives for a key that is not there: no value can read back as a lone 0x01,
 * which the reader trims as a blank. */
static const char MISSING[] = "\x01";

/* The scale the launcher uses when the file has none, before the division by 256. */
static const int32_t DEFAULT_SCALE = 65554;
/* The game's own scale for an axis with none in the file: one to one. */
static const int32_t GAME_SCALE = 65536;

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

/* A scale of 0 after the launcher's division leaves that axis still. */
static void check_scale(int axis)
{
    if (cfg_scale(axis) != 0)
        return;
    char key[24];
    char value[NAME_SIZE];
    controls_value("MouseAnalogScale%d", axis, key, value);
    warn("%s = %s gives Quillrun a scale of 0 (it divides by 256): %s will not move the game. "
         "65536 is the normal speed.",
         key, value, AXIS_MOTION[axis]);
}

/* Duke Nukem 3D applies its Joystick* settings after the mouse's in external mode.  The block's
 * entries win over both (every button and axis function that the launcher writes), so the one
 * Joystick* setting that still changes what the mouse does is the scale: JoystickAnalogScale0/1
 * replaces MouseAnalogScale0/1 in the game's own (axis * scale) >> 16. */
static void check_duke_scale(int axis)
{
    char joy_key[32];
    char joy[NAME_SIZE];
    char mouse_key[32];
    controls_value("JoystickAnalogScale%d", axis, joy_key, joy);
    if (strcmp(joy, MISSING) == 0 || joy[0] == '\0')
        return;
    sprintf(mouse_key, "MouseAnalogScale%d", axis);
    int32_t joy_scale = ini_getl("controls", joy_key, GAME_SCALE, cfg_name);
    int32_t mouse_scale = ini_getl("controls", mouse_key, GAME_SCALE, cfg_name);
    if (joy_scale == mouse_scale)
        return;
    warn("%s = %ld replaces %s = %ld in Duke Nukem 3D's own scaling of the axis in external "
         "mode: %s %s.",
         joy_key, (long)joy_scale, mouse_key, (long)mouse_scale, AXIS_MOTION[axis],
         joy_scale == 0 ? "will not move the game" : "gets the joystick's scale in the game");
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
    if (strcmp(cfg_name, "DUKE3D.CFG") == 0) {
        check_duke_scale(0);
        check_duke_scale(1);
    }
    return warning_count;
}
