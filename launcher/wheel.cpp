/* The mouse wheel as two buttons of the control block, set up before the game starts.  No Build
 * game reads a wheel, but each maps every button row of the block, so wheel up and wheel down
 * become buttons whose presses the game sees (the presses themselves: WHEEL_Step). */
#include <stdio.h>
#include <string.h>

#include "launcher/launch.h"

extern "C" {

/* The functions the wheel gets when no -wheel option names others. */
extern const char *const wheel_defaults[];
const char *const wheel_defaults[] = {"Previous_Weapon", "Next_Weapon"};

/* Splits text, "UP,DOWN", into its two names (each cut to CFG_NAMESIZE - 1 characters, as a
 * function name is compared); 1 when it is two names that are not empty, else 0. */
static int32_t split_names(const char *text, char names[2][CFG_NAMESIZE])
{
    const char *comma = strchr(text, ',');
    if (comma == NULL || comma == text || comma[1] == '\0' || strchr(comma + 1, ',') != NULL)
        return 0;
    size_t up = (size_t)(comma - text);
    if (up > CFG_NAMESIZE - 1)
        up = CFG_NAMESIZE - 1;
    memcpy(names[0], text, up);
    names[0][up] = '\0';
    strncpy(names[1], comma + 1, CFG_NAMESIZE - 1);
    names[1][CFG_NAMESIZE - 1] = '\0';
    return 1;
}

/* Reads -wheel and -nowheel into names (the defaults without -wheel); 1 when the wheel is
 * wanted, 0 when -nowheel turns it off, -1 after a message when the options are wrong. */
static int32_t read_options(char names[2][CFG_NAMESIZE])
{
    int16_t p = CheckParm("wheel");
    int16_t off = CheckParm("nowheel");
    strcpy(names[0], wheel_defaults[0]);
    strcpy(names[1], wheel_defaults[1]);
    if (p != 0 && off != 0) {
        printf("ERROR: -wheel and -nowheel cannot both be given.\n");
    } else if (p != 0 && p + 1 >= myargc) {
        printf("ERROR: -wheel needs a value.\n");
    } else if (p != 0 && !split_names(myargv[p + 1], names)) {
        printf("ERROR: \"%.40s\" is not two function names.\n", myargv[p + 1]);
    } else {
        return off == 0;
    }
    printf("Use -wheel UP,DOWN with two names from [KeyDefinitions],\n"
           "e.g. -wheel Previous_Weapon,Next_Weapon.\n" GAME_NOT_STARTED);
    return -1;
}

/* Maps wheel direction bit (WHEEL_UP or WHEEL_DOWN, called `way` for players) to function
 * `name` on its row: the name's code held, nothing on a double-click (so that two quick
 * notches are two plain presses, and the game's own double-click setting of that button stays
 * out).  A name the configuration does not list leaves the row unmapped, says so, and keeps
 * that direction's presses from the game, which would otherwise act on its own setting of that
 * button. */
static void map_direction(uint8_t bit, int16_t row, const char *name, const char *way)
{
    int16_t code = translate_gamefunc_str(name);
    if (code == GAMEFUNC_NOTFOUND) {
        /* The name cut so that the line fits the screen. */
        char text[2 * CFG_NAMESIZE];
        snprintf(text, sizeof text,
                 "Warning: \"%.32s\" is not a key of [KeyDefinitions]:\n"
                 "  wheel %s does nothing.\n",
                 name, way);
        WarnPLAYER(text);
        return;
    }
    control.buttonmap[row][0] = (uint8_t)code;
    control.buttonmap[row][1] = GAMEFUNC_NOTFOUND;
    wheel_mask |= bit;
}

int32_t WHEEL_Init(void)
{
    char names[2][CFG_NAMESIZE];
    int32_t wanted = read_options(names);
    if (wanted <= 0)
        return wanted;
    if (!MOUSE_InitWheel()) {
        if (CheckParm("wheel") != 0)
            WarnPLAYER("Warning: the mouse driver reports no wheel, so -wheel does nothing.\n");
        return 0;
    }
    /* A warning about a name comes first: the line it qualifies closes the wheel's part. */
    map_direction(WHEEL_UP, WHEEL_UP_ROW, names[0], "up");
    map_direction(WHEEL_DOWN, WHEEL_DOWN_ROW, names[1], "down");
    printf("Mouse wheel: up %.28s, down %.28s\n", names[0], names[1]);
    return 0;
}
}
