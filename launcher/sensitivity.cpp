/* The -scale option: the player's sensitivity of each axis, as percentages of the factors that
 * the configuration file gives, without SETUP or an editor.  It changes Quillrun's own factor
 * only, so it acts the same in every game: 0 turns an axis off, a negative value reverses it. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "launcher/launch.h"
#include "launcher/scales.h"

extern "C" {

int32_t scale_percent[2] = {SCALE_WHOLE, SCALE_WHOLE};

/* What an axis with this factor does, as the start-up line tells it. */
static const char *effect(int32_t factor)
{
    return factor == 0 ? " (off)" : factor < 0 ? " (reversed)" : "";
}

/* Axis a's factor as the handler uses it and what it does, into text (32 bytes): with the
 * carry the file's value times the percentage exactly, to two decimals where it has a
 * fraction (51.2 for 20% of 65536); with -nocarry, or where the whole factor `factor` is 0
 * (off, as the carry has it too), the whole factor. */
static void factor_text(uint16_t a, int32_t factor, char *text)
{
    int32_t value = scale_value[a], percent = scale_percent[a];
    int n;
    if (CheckParm("nocarry") != 0 || factor == 0 || factor > 99999 || factor < -99999) {
        n = sprintf(text, "%ld", (long)factor);
    } else {
        /* |value * percent| in 1/CARRY_UNIT of a unit: below 2^32 for a factor of at most
         * 99999. */
        uint32_t size = (value < 0 ? 0u - (uint32_t)value : (uint32_t)value) *
                        (uint32_t)(percent < 0 ? -percent : percent);
        scale_hundredths_text(text, 32 - sizeof " (reversed)", factor < 0,
                              size / (CARRY_UNIT / 100));
        n = (int)strlen(text);
    }
    strcpy(text + n, effect(factor));
}

int32_t SCALE_Init(void)
{
    int16_t p = CheckParm("scale");
    if (p == 0)
        return 0;
    const char *option = myargv[p];
    const char *text = p + 1 < myargc ? myargv[p + 1] : NULL;
    int32_t percent[2];
    if (text == NULL) {
        printf("ERROR: -scale needs a value: nothing follows \"%.40s\".\n", option);
    } else if (!scale_parse(text, percent)) {
        printf("ERROR: \"%.20s\" after \"%.20s\" is not two percentages.\n", text, option);
    } else {
        scale_percent[0] = percent[0];
        scale_percent[1] = percent[1];
        mouseaxis0 = scale_apply(mouseaxis0, percent[0]);
        mouseaxis1 = scale_apply(mouseaxis1, percent[1]);
        char across[32], upward[32];
        factor_text(0, mouseaxis0, across);
        factor_text(1, mouseaxis1, upward);
        printf("Mouse factors: across %s, up and down %s\n", across, upward);
        return 0;
    }
    printf("Use -scale X,Y with X and Y from -%d to %d: X%% of the configuration's\n"
           "scale across, Y%% up and down; 0 turns an axis off, a negative value reverses\n"
           "it (e.g. -scale 50,0: half the turning, no walking).\n" GAME_NOT_STARTED,
           SCALE_MAX, SCALE_MAX);
    return -1;
}
}
