/* What a MouseAnalogScale value of the game's file does to one mickey, for the launcher's
 * start-up warnings and CTLTEST's check alike, so that both judge a scale the same way.
 *
 * Quillrun's factor is the value divided by 256 toward zero, so from -255 to 255 one mickey
 * gives 0 and the axis is dead in every game.  What the game makes of the factor was measured
 * on its own demo records, for the turning axis (axis 0) of two versions:
 *  - Duke Nukem 3D 1.3D applies no scale of its own: one mickey turns factor / 64, truncated
 *    toward zero (4 at the factor 256 of 65536), and the game clamps the turn at 127;
 *  - Shadow Warrior 1.2 applies the value once more: one mickey turns factor * value / 2^24
 *    (1 at 65536, a quarter at 32768, the sign of the value cancelling the factor's), and the
 *    game clamps the turn at 100.
 * A factor with which one mickey already turns further than the clamp makes every motion a
 * full-speed turn.  The factor judged is the one the game gets: the file's, times -scale.  No other
 * game or version, and no up-down axis, was measured: for those only a dead axis is judged. */
#ifndef QR_LAUNCHER_SCALES_H
#define QR_LAUNCHER_SCALES_H
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "cfgrules.h"

#define SCALE_NORMAL    65536 /* one to one in every game measured */
#define SCALE_DIVISOR   256   /* Quillrun's factor is the value divided by this */
#define DUKE_TURN_LIMIT 127   /* Duke Nukem 3D 1.3D: the largest turn of a tic */
#define DUKE_TURN_UNIT  64    /* ... and one mickey turns factor / 64, toward zero */
#define SW_TURN_LIMIT   100   /* Shadow Warrior 1.2: the largest turn of a tic */
#define SW_TURN_SHIFT   24    /* ... and one mickey turns factor * value >> 24 */

/* -scale X,Y: percentages of the configuration's factors, from -SCALE_MAX to SCALE_MAX;
 * SCALE_WHOLE is the factor as the file gives it. */
#define SCALE_MAX   1000
#define SCALE_WHOLE 100

/* The verdicts.  SCALE_DEAD and SCALE_PAST_LIMIT are the file's own doing (its value is wrong
 * at any -scale but 0), the _SCALED ones that of -scale on a value that is right without it. */
enum { SCALE_FINE, SCALE_DEAD, SCALE_PAST_LIMIT, SCALE_DEAD_SCALED, SCALE_PAST_SCALED };

/* Reads one percentage from text up to `end` (a ',' or the terminator): an optional sign and
 * decimal digits, leading zeros among them, nothing else; 1 when it is one within the range,
 * else 0. */
static inline int scale_parse_percent(const char *text, const char *end, int32_t *value)
{
    const char *digits = text + (text[0] == '-' || text[0] == '+');
    size_t n = strspn(digits, "0123456789");
    if (n == 0 || digits + n != end)
        return 0;
    /* Leading zeros say nothing; five digits or more after them are out of range whatever they
     * say, and never overflow here. */
    const char *first = digits + strspn(digits, "0");
    if (end - first > 4)
        return 0;
    int32_t v = (int32_t)strtol(first, NULL, 10);
    *value = text[0] == '-' ? -v : v;
    return v <= SCALE_MAX;
}

/* Reads "X,Y", the value of -scale, into percent[0] and percent[1]; 1 when it is two
 * percentages within the range, else 0 (percent then means nothing). */
static inline int scale_parse(const char *text, int32_t percent[2])
{
    const char *comma = strchr(text, ',');
    return comma != NULL && scale_parse_percent(text, comma, &percent[0]) &&
           scale_parse_percent(comma + 1, comma + 1 + strlen(comma + 1), &percent[1]);
}

/* factor * percent / 100, truncated toward zero like the file's own division, without the
 * 32-bit overflow of the plain product (a factor may be as large as 2^23). */
static inline int32_t scale_apply(int32_t factor, int32_t percent)
{
    return factor / 100 * percent + factor % 100 * percent / 100;
}

/* The verdict on Quillrun's factor `factor` on `axis` (0 turning, 1 up-down) in the game whose
 * configuration file is `cfgname`, whose value is `value`: SCALE_FINE, SCALE_DEAD or
 * SCALE_PAST_LIMIT. */
static inline int scale_judge(const char *cfgname, int axis, int32_t value, int32_t factor)
{
    if (factor == 0)
        return SCALE_DEAD;
    if (axis != 0)
        return SCALE_FINE;
    int64_t turn = 0, limit = 0;
    if (strcmp(cfgname, CFG_NAME_DUKE3D) == 0) {
        turn = factor / DUKE_TURN_UNIT;
        limit = DUKE_TURN_LIMIT;
    } else if (strcmp(cfgname, CFG_NAME_SW) == 0) {
        /* The game's own second scaling is the file's value, whatever -scale says. */
        turn = (int64_t)factor * value;
        limit = (int64_t)SW_TURN_LIMIT << SW_TURN_SHIFT;
    } else {
        return SCALE_FINE;
    }
    return turn > limit || turn < -limit ? SCALE_PAST_LIMIT : SCALE_FINE;
}

/* The verdict on `value` (as read, the file's default for a missing key) on `axis` at -scale's
 * `percent` for that axis (SCALE_WHOLE without the option), that is on the factor the game
 * gets.  0 % is the player's own "off": fine. */
static inline int scale_verdict(const char *cfgname, int axis, int32_t value, int32_t percent)
{
    if (percent == 0)
        return SCALE_FINE;
    int scaled = scale_judge(cfgname, axis, value, scale_apply(value / SCALE_DIVISOR, percent));
    if (scaled == SCALE_FINE || scaled == scale_judge(cfgname, axis, value, value / SCALE_DIVISOR))
        return scaled;
    return scaled == SCALE_DEAD ? SCALE_DEAD_SCALED : SCALE_PAST_SCALED;
}

/* `hundredths` hundredths as text into buffer: the whole number, then the decimals that are
 * not 0 ("256", "51.2", "0.05"); `negative` puts a '-' before a value of at least 0.01. */
static inline void scale_hundredths_text(char *buffer, size_t size, int negative,
                                         uint32_t hundredths)
{
    const char *sign = negative && hundredths != 0 ? "-" : "";
    unsigned long whole = hundredths / 100, part = hundredths % 100;
    if (part == 0)
        snprintf(buffer, size, "%s%lu", sign, whole);
    else if (part % 10 == 0)
        snprintf(buffer, size, "%s%lu.%lu", sign, whole, part / 10);
    else
        snprintf(buffer, size, "%s%lu.%02lu", sign, whole, part);
}

/* The warning for `verdict` about key `key`, whose value the file writes as `text` (cut to 11
 * characters, the longest 32-bit number), at `percent`, without "Warning: ", into buffer:
 * the _SCALED ones as two lines, the second indented ("\n  "), so that each line, after
 * "Warning: ", has at most 79 characters; "" when fine. */
static inline void scale_warning(char *buffer, size_t size, int verdict, const char *key,
                                 const char *text, int32_t percent)
{
    buffer[0] = '\0';
    if (verdict == SCALE_DEAD)
        snprintf(buffer, size, "%s = %.11s gives no motion: write 65536 instead.", key, text);
    else if (verdict == SCALE_PAST_LIMIT)
        snprintf(buffer, size, "%s = %.11s exceeds the game's limit: write 65536.", key, text);
    else if (verdict == SCALE_DEAD_SCALED)
        snprintf(buffer, size,
                 "%s = %.11s at -scale %ld%%\n  gives no motion: choose a larger -scale.", key,
                 text, (long)percent);
    else if (verdict == SCALE_PAST_SCALED)
        snprintf(buffer, size,
                 "%s = %.11s at -scale %ld%%\n  exceeds the game's limit: choose a smaller "
                 "-scale.",
                 key, text, (long)percent);
}

#endif
