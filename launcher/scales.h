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
 * A value for which one mickey already turns further than the clamp makes every motion a
 * full-speed turn.  No other game or version, and no up-down axis, was measured: for those
 * only a dead axis is judged. */
#ifndef QR_LAUNCHER_SCALES_H
#define QR_LAUNCHER_SCALES_H
#include <stdint.h>
#include <string.h>

#define SCALE_NORMAL    65536 /* one to one in every game measured */
#define SCALE_DIVISOR   256   /* Quillrun's factor is the value divided by this */
#define DUKE_TURN_LIMIT 127   /* Duke Nukem 3D 1.3D: the largest turn of a tic */
#define DUKE_TURN_UNIT  64    /* ... and one mickey turns factor / 64, toward zero */
#define SW_TURN_LIMIT   100   /* Shadow Warrior 1.2: the largest turn of a tic */
#define SW_TURN_SHIFT   24    /* ... and one mickey turns factor * value >> 24 */

/* The verdicts.  Their warnings name the key and the value as the file writes it, cut to 11
 * characters (the longest 32-bit number), so that each is one line of at most 79 characters. */
enum { SCALE_FINE, SCALE_DEAD, SCALE_PAST_LIMIT };

/* The verdict on `value` (as read, the file's default for a missing key) on `axis` (0 turning,
 * 1 up-down) in the game whose configuration file is `cfgname`. */
static inline int scale_verdict(const char *cfgname, int axis, int32_t value)
{
    int32_t factor = value / SCALE_DIVISOR;
    if (factor == 0)
        return SCALE_DEAD;
    if (axis != 0)
        return SCALE_FINE;
    int64_t turn = 0, limit = 0;
    if (strcmp(cfgname, "DUKE3D.CFG") == 0) {
        turn = factor / DUKE_TURN_UNIT;
        limit = DUKE_TURN_LIMIT;
    } else if (strcmp(cfgname, "SW.CFG") == 0) {
        turn = (int64_t)factor * value;
        limit = (int64_t)SW_TURN_LIMIT << SW_TURN_SHIFT;
    } else {
        return SCALE_FINE;
    }
    return turn > limit || turn < -limit ? SCALE_PAST_LIMIT : SCALE_FINE;
}

#endif
