/* The mouse as the launcher's input device: the game's configuration file, the mapping of its
 * mouse settings into the control block, and the sampling done for each request of the game. */
#include <stdio.h>
#include <string.h>
#include <dos.h>

#include "ini/ini.h"
#include "launcher/cfgrules.h"
#include "launcher/launch.h"

static_assert(WHEEL_UP << 8 == 1u << WHEEL_UP_ROW && WHEEL_DOWN << 8 == 1u << WHEEL_DOWN_ROW,
              "a wheel bit is its row's bit of buttonstate");

extern "C" {

char inifile[12];
int32_t scale_value[2];

/* Searched in this order; the first one found is the game's.  (Declared extern, like the
 * other names of the module, for C linkage and plain names.) */
extern const char *const cfgnames[];
const char *const cfgnames[] = {CFG_SEARCH_ORDER};

const char *const scalekeys[] = {CFG_KEYS_SCALE};

const char *const buttonkeys[] = {CFG_KEYS_BUTTON};

void FindCFG(void)
{
    struct find_t record;
    for (uint16_t i = 0; i < sizeof cfgnames / sizeof cfgnames[0]; i++) {
        /* DOSBox-X's find-first returns system files for the hidden bit as well; DOS does
         * not, and neither does the launcher. */
        if (_dos_findfirst(cfgnames[i], _A_HIDDEN, &record) == 0 && !(record.attrib & _A_SYSTEM)) {
            printf("Configuration File: %s\n", record.name);
            strncpy(inifile, cfgnames[i], sizeof inifile - 1);
            return;
        }
    }
}

int16_t translate_gamefunc_str(const char *gamefunc)
{
    char name[CFG_NAMESIZE];
    /* A name is compared as the configuration reader gives it back: cut to 99 characters.
     * A position the game cannot take as a code would abort it at start-up, or, cut to a
     * byte, give the button another function: such a name counts as not found. */
    for (int16_t k = 0; k < GAMEFUNC_CODES; k++) {
        if (CFG_GetKeyName(k, name, sizeof name) <= 0)
            break;
        if (strncmp(name, gamefunc, sizeof name - 1) == 0)
            return k;
    }
    return GAMEFUNC_NOTFOUND;
}

int32_t InitializeDevice(void)
{
    char gamefunc[CFG_NAMESIZE];
    control.analogaxesmap[0] = 0;
    control.analogaxesmap[1] = 5;
    /* One pass over the file answers every question below as the INI reader would. */
    ReadCFG();
    int32_t scales[2];
    for (uint16_t a = 0; a < 2; a++) {
        scales[a] = CFG_GetNumber(scalekeys[a], CFG_SCALE_DEFAULT);
        /* The default stands for one to one: the carry takes no fraction from it. */
        int missing = CFG_GetNumber(scalekeys[a], 0) == 0 && CFG_GetNumber(scalekeys[a], 1) == 1;
        scale_value[a] = missing ? SCALE_ONE : scales[a];
    }
    mouseaxis0 = scales[0] / 256;
    mouseaxis1 = scales[1] / 256;
    if (inifile[0] == '\0') {
        WarnNOCFG();
    } else {
        CFG_GetString(CFG_KEY_CONTROLLER, "", gamefunc, sizeof gamefunc);
        CheckCONTROLLER(gamefunc);
    }
    for (uint16_t i = 0; i < 6; i++) {
        CFG_GetString(buttonkeys[i], "NULL", gamefunc, sizeof gamefunc);
        int16_t code = translate_gamefunc_str(gamefunc);
        control.buttonmap[i % 3][i / 3] = (uint8_t)code;
        CheckBUTTON(i, gamefunc, code);
    }
    /* The scales are judged as the game will get them, -scale applied. */
    if (SCALE_Init() != 0)
        return -1;
    for (uint16_t a = 0; a < 2 && inifile[0] != '\0'; a++) {
        CFG_GetString(scalekeys[a], "", gamefunc, sizeof gamefunc);
        CheckSCALE(a, scalekeys[a], scales[a], gamefunc);
    }
    CARRY_Init();

    int32_t status = MOUSE_Init();
    if (status != 0) {
        printf("Mouse has been initialized\n");
        return WHEEL_Init();
    }
    printf("ERROR - Mouse not found or unavailable\n");
    return -1;
}

void GetDeviceInput(void)
{
    int32_t x, y;
    MOUSE_GetDelta(&x, &y);
    carry.count_x = (int16_t)x;
    carry.count_y = (int16_t)y;
    /* A reset of the driver by anyone after our start-up (a DOS extender may make one just
     * before the game's first request) turns the wheel off until the next 11h: asked before
     * every read, it is on for each.  11h leaves the driver's count alone. */
    if (wheel_mask != 0)
        MOUSE_InitWheel();
    uint32_t buttons = (uint32_t)MOUSE_GetButtons();
    CARRY_Scale(buttons);
    /* Without a wheel the driver's BH means nothing: the button byte alone. */
    if (wheel_mask != 0)
        buttons |= WHEEL_Step(MOUSE_GetWheel());
    control.buttonstate = buttons;
}

uint32_t WHEEL_Step(int8_t count)
{
    /* Notches of both directions net out before they are pressed: what is left is where the
     * wheel went.  A burst beyond the backlog would keep switching long after the wheel has
     * stopped, so the excess is dropped. */
    int16_t pending = (int16_t)(wheel_pending + count);
    if (pending > WHEEL_BACKLOG)
        pending = WHEEL_BACKLOG;
    if (pending < -WHEEL_BACKLOG)
        pending = -WHEEL_BACKLOG;
    uint8_t press = 0;
    if (wheel_held == 0 && pending != 0) {
        press = pending > 0 ? WHEEL_DOWN : WHEEL_UP;
        pending = (int16_t)(pending > 0 ? pending - 1 : pending + 1);
    }
    wheel_held = press;
    wheel_pending = pending;
    return (uint32_t)(press & wheel_mask) << 8;
}
}
