/* Start-up warnings about the game's configuration file: the settings with which the game
 * ignores Quillrun, or a mouse button does nothing, without a word from the game.  They only
 * inform: what the game receives is not changed, and the launch asks the player before the
 * game.  Every line stays within 79 columns whatever the file says: a value is cut to fit. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "launcher/launch.h"
#include "launcher/scales.h"

/* Room for one warning's lines, the values in them cut. */
#define WARNING_SIZE 256

extern "C" {

int32_t cfg_ignored;

void WarnNOCFG(void)
{
    cfg_ignored = 1;
    WarnPLAYER("Warning: no BLOOD.CFG, REDNECK.CFG, SW.CFG or DUKE3D.CFG in this folder, so\n"
               "  Quillrun uses its defaults and the mouse buttons do nothing. Run QUILLRUN in\n"
               "  the game's folder.\n");
}

void CheckCONTROLLER(const char *value)
{
    char *end;
    char text[WARNING_SIZE];
    if (value[0] != '\0' && strtol(value, &end, 10) == 3)
        return;
    cfg_ignored = 1;
    if (value[0] == '\0')
        snprintf(text, sizeof text,
                 "Warning: %s does not set ControllerType: the game ignores Quillrun.\n", inifile);
    else
        snprintf(text, sizeof text,
                 "Warning: %s says ControllerType = %.24s, not 3:\n"
                 "  the game ignores Quillrun.\n",
                 inifile, value);
    WarnPLAYER(text);
    WarnPLAYER("  Choose \"Keyboard and External\" in the game's SETUP (ControllerType = 3).\n");
}

void CheckBUTTON(uint16_t i, const char *gamefunc, int16_t code)
{
    /* No name is the player's own choice, and "NULL" is what a missing key reads as. */
    if (code != GAMEFUNC_NOTFOUND || gamefunc[0] == '\0' || strcmp(gamefunc, "NULL") == 0)
        return;
    static const char *const labels[] = {"left", "right", "middle"};
    const char *press = i < 3 ? "" : "a double-click of ";
    /* A quoted value is cut to 24 characters, so that the line fits the screen.  A name at
     * position 64 or later is a key, but no function the game takes. */
    char text[WARNING_SIZE];
    snprintf(text, sizeof text,
             "Warning: %s = \"%.24s\"\n"
             "  is none of the game's functions (the first 64 keys of [KeyDefinitions]):\n"
             "  %sthe %s button does nothing.\n",
             buttonkeys[i], gamefunc, press, labels[i % 3]);
    WarnPLAYER(text);
}

void CheckSCALE(uint16_t axis, const char *key, int32_t value, const char *text)
{
    char warning[WARNING_SIZE];
    int32_t percent = scale_percent[axis];
    int verdict = scale_verdict(inifile, axis, value, percent);
    if (verdict == SCALE_FINE)
        return;
    strcpy(warning, "Warning: ");
    scale_warning(warning + strlen(warning), sizeof warning - strlen(warning) - 1, verdict, key,
                  text, percent);
    strcat(warning, "\n");
    WarnPLAYER(warning);
}
}
