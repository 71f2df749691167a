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
        printf("Mouse factors: across %ld%s, up and down %ld%s\n", (long)mouseaxis0,
               effect(mouseaxis0), (long)mouseaxis1, effect(mouseaxis1));
        return 0;
    }
    printf("Use -scale X,Y with X and Y from -%d to %d: X%% of the configuration's\n"
           "scale across, Y%% up and down; 0 turns an axis off, a negative value reverses\n"
           "it (e.g. -scale 50,0: half the turning, no walking).\n"
           "The game was not started.\n",
           SCALE_MAX, SCALE_MAX);
    return -1;
}
}
