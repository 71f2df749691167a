/* The -scale option: the player's sensitivity of each axis, as percentages of the factors that
 * the configuration file gives, without SETUP or an editor.  It changes Quillrun's own factor
 * only, so it acts the same in every game: 0 turns an axis off, a negative value reverses it. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "launcher/launch.h"

extern "C" {

/* Reads one percentage from text up to `end` (a ',' or the terminator): an optional sign and
 * one to four digits, nothing else; 1 when it is one within the range, else 0. */
static int32_t parse_percent(const char *text, const char *end, int32_t *value)
{
    const char *digits = text + (text[0] == '-' || text[0] == '+');
    size_t n = strspn(digits, "0123456789");
    /* Five digits or more are out of range whatever they say, and never overflow here. */
    if (n == 0 || n > 4 || digits + n != end)
        return 0;
    int32_t v = (int32_t)strtol(digits, NULL, 10);
    *value = text[0] == '-' ? -v : v;
    return v <= SCALE_MAX;
}

/* factor * percent / 100, truncated toward zero like the file's own division, without the
 * 32-bit overflow of the plain product (a factor may be as large as 2^23). */
static int32_t scaled_factor(int32_t factor, int32_t percent)
{
    return factor / 100 * percent + factor % 100 * percent / 100;
}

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
    const char *comma = text != NULL ? strchr(text, ',') : NULL;
    int32_t x, y;
    if (text == NULL) {
        printf("ERROR: -scale needs a value: nothing follows \"%s\".\n", option);
    } else if (comma == NULL || !parse_percent(text, comma, &x) ||
               !parse_percent(comma + 1, comma + 1 + strlen(comma + 1), &y)) {
        printf("ERROR: \"%s\" after \"%s\" is not two percentages.\n", text, option);
    } else {
        mouseaxis0 = scaled_factor(mouseaxis0, x);
        mouseaxis1 = scaled_factor(mouseaxis1, y);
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
