/* The carry's rules: what each game does with a request's axis value, so that the handler can
 * hand it whole steps only and keep the rest for the next request.  A game turns each value
 * into whole steps of its own and drops (or, in Shadow Warrior, blows up to a step) what lies
 * below one, on every request: slow motion, the reason to lower the speed, never arrived.
 *
 * Measured on the games' own demo records, a value a of the block per tic:
 *  - Duke Nukem 3D 1.3D: turning a / 64 toward zero; strafing (Strafe held) 32 * (a / 8)
 *    toward zero; moving 32 * floor(-a / 64); aiming (Mouse_Aiming) a / 186 toward zero.
 *    Axis 0 serves turning and strafing: whole steps of 64 keep both exact.
 *  - Shadow Warrior 1.2 first takes x = floor(a * v / 65536), v its MouseAnalogScale, then
 *    turns ceil(|x| / 256) with x's sign (any small value becomes a whole step), strafes and
 *    moves 32 * ceil(x / 64), aims ceil(|x| / 1024) with x's sign.  A step of 256 in x is
 *    2^24 / v of the axis, and so on: the speed goes with the square of v.
 * Moving and aiming share axis 1 with steps that do not divide each other, so while a mouse
 * button holds Mouse_Aiming (MouseAiming = 1) axis 1 takes aiming's step.  Blood and Redneck
 * Rampage were not measured: only Quillrun's own factor keeps its fraction there, which can
 * only bring the game closer to what the player moved. */
#include <stdio.h>
#include <string.h>

#include "launcher/cfgrules.h"
#include "launcher/launch.h"
#include "launcher/scales.h"

extern "C" {

/* A game's step of each rule (0 turning, 1 moving, 2 aiming) as base << shift / per units of
 * the axis; per 0 stands for the file's value v of the axis (a step of 2^shift / v). */
struct game_rules {
    const char *cfg;
    uint8_t base[CARRY_RULES];
    uint8_t shift[CARRY_RULES];
    int32_t per;
    /* 1 where the game rounds the rule's value up (moving in both): steps that are no whole
     * number of units are written rounded down then, so that each still counts whole, and
     * toward zero where the game rounds away from zero or toward it. */
    uint8_t up[CARRY_RULES];
};

static const game_rules rules_of[] = {
    {CFG_NAME_DUKE3D, {DUKE_TURN_UNIT, 64, 186}, {0, 0, 0}, 1, {0, 1, 0}},
    {CFG_NAME_SW, {1, 1, 1}, {SW_TURN_SHIFT, 22, 26}, 0, {0, 1, 0}},
};

/* ceil(n * 2^shift / d) for d > 0, in 32-bit steps (one bit of the quotient per doubling),
 * held at INT32_MAX: a step so large (Shadow Warrior's aiming at a scale below 801) that no
 * player reaches it either way.  Rounded up, a step the carry counts is never less than the
 * game's, so the game is never handed more than the mouse moved. */
static uint32_t shifted_quotient_up(uint32_t n, uint16_t shift, uint32_t d)
{
    uint32_t quotient = n / d, rest = n % d;
    while (shift-- > 0) {
        if (quotient >= 0x40000000u)
            return INT32_MAX;
        quotient <<= 1;
        if (rest >= d - rest) {
            rest -= d - rest;
            quotient |= 1;
        } else {
            rest <<= 1;
        }
    }
    return rest != 0 && quotient < INT32_MAX ? quotient + 1 : quotient;
}

/* floor(n / d) for d > 0, and in *rest what remains, without a 64-bit division (DOS has no
 * run-time support for one here). */
static uint64_t divide64(uint64_t n, uint32_t d, uint64_t *rest)
{
    uint64_t quotient = 0, left = 0;
    for (int bit = 63; bit >= 0; bit--) {
        left = left << 1 | (n >> bit & 1);
        quotient <<= 1;
        if (left >= d) {
            left -= d;
            quotient |= 1;
        }
    }
    *rest = left;
    return quotient;
}

/* |v|, for a value that may be INT32_MIN, as an unsigned number. */
static uint32_t magnitude(int32_t v)
{
    return v < 0 ? 0u - (uint32_t)v : (uint32_t)v;
}

/* n / d toward zero for d != 0, and in *rest what remains with n's sign: what IDIV gives. */
static int64_t divide_signed(int64_t n, int32_t d, int64_t *rest)
{
    uint64_t left;
    uint64_t q = divide64(n < 0 ? 0 - (uint64_t)n : (uint64_t)n, magnitude(d), &left);
    *rest = n < 0 ? -(int64_t)left : (int64_t)left;
    return (n < 0) != (d < 0) ? -(int64_t)q : (int64_t)q;
}

void CARRY_Scale(uint32_t buttons)
{
    for (int16_t a = 1; a >= 0; a--) {
        uint16_t r = a == 1 && (buttons & carry.aim) != 0 ? 2 : (uint16_t)a;
        int64_t left, unused;
        int16_t count = a == 0 ? carry.count_x : carry.count_y;
        int64_t q = divide_signed((int64_t)count * carry.per_mickey[a] + carry.rest[r],
                                  carry.divisor[r], &left);
        carry.rest[r] = (int32_t)left;
        control.axes[a] =
            (int32_t)divide_signed(q * carry.step[r] - carry.bias[r], carry.per[a], &unused);
    }
}

/* The carry units one mickey adds on an axis of file value `value` at `percent` percent, whose
 * whole factor is `whole`: the exact factor, 0 where the whole one is 0 (the file's own
 * division, or -scale, turned the axis off: the warnings say so), within CARRY_FACTOR_MAX, so
 * that no request overflows (every step is at least one unit of the axis). */
static int32_t per_mickey(int32_t value, int32_t percent, int32_t whole)
{
    if (whole == 0)
        return 0;
    const uint32_t most = (uint32_t)CARRY_FACTOR_MAX * CARRY_UNIT;
    uint32_t size = magnitude(value), times = magnitude(percent);
    uint32_t n = size > most / times ? most : size * times;
    return (value < 0) != (percent < 0) ? -(int32_t)n : (int32_t)n;
}

void CARRY_Plain(void)
{
    carry.on = 0;
    carry.aim = 0;
    for (uint16_t r = 0; r < CARRY_RULES; r++) {
        carry.divisor[r] = CARRY_UNIT;
        carry.step[r] = 1;
        carry.rest[r] = 0;
        carry.bias[r] = 0;
    }
    for (uint16_t a = 0; a < 2; a++) {
        /* The whole factor, held where no game could tell (one mickey past every game's turn
         * limit), so that the product never wraps round. */
        int32_t factor = a == 0 ? mouseaxis0 : mouseaxis1;
        if (factor > CARRY_FACTOR_MAX)
            factor = CARRY_FACTOR_MAX;
        if (factor < -CARRY_FACTOR_MAX)
            factor = -CARRY_FACTOR_MAX;
        carry.per_mickey[a] = factor * CARRY_UNIT;
        carry.per[a] = 1;
    }
}

void CARRY_Init(void)
{
    if (CheckParm("nocarry") != 0) {
        CARRY_Plain();
        return;
    }
    carry.on = 1;
    const game_rules *game = NULL;
    for (uint16_t g = 0; g < sizeof rules_of / sizeof rules_of[0]; g++) {
        if (strcmp(inifile, rules_of[g].cfg) == 0)
            game = &rules_of[g];
    }
    for (uint16_t a = 0; a < 2; a++) {
        int32_t value = scale_value[a];
        /* A dead axis carries nothing: any step will do. */
        int ruled = game != NULL && value / 256 != 0;
        int32_t per = !ruled ? 1 : game->per != 0 ? game->per : value;
        carry.per[a] = per;
        for (uint16_t r = a; r <= a * 2; r++) {
            uint32_t base = ruled ? game->base[r] : 1;
            uint16_t shift = ruled ? game->shift[r] : 0;
            /* The step of the axis, CARRY_UNIT carry units each, with per's sign. */
            uint32_t size = magnitude(per);
            int32_t divisor = (int32_t)shifted_quotient_up(base * CARRY_UNIT, shift, size);
            int32_t step = (int32_t)(base << shift);
            /* A game step finer than one unit of the axis (Shadow Warrior at a very large
             * MouseAnalogScale) is carried as one whole unit: the block holds no less, and a
             * divisor of a few hundred carry units would no longer be exact to a few parts in
             * a thousand. */
            if (divisor < CARRY_UNIT) {
                divisor = CARRY_UNIT;
                step = (int32_t)size;
            }
            carry.step[r] = step;
            /* (n - (|per| - 1)) / per toward zero is n / per rounded down for per > 0 (up for
             * per < 0, whose steps go the other way); a step of whole units needs none. */
            carry.bias[r] = ruled && game->up[r] && (uint32_t)step % size != 0 ? size - 1 : 0;
            carry.divisor[r] = per < 0 ? -divisor : divisor;
        }
        carry.per_mickey[a] = per_mickey(value, scale_percent[a], a == 0 ? mouseaxis0 : mouseaxis1);
    }
    memset(carry.rest, 0, sizeof carry.rest);
    /* Aiming while a button is held: the buttons whose held function is Mouse_Aiming, when the
     * game aims only while it is held (a toggle's state is the game's alone). */
    carry.aim = 0;
    if (game != NULL && CFG_GetNumber(CFG_KEY_AIMING, 0) == 1) {
        int16_t code = translate_gamefunc_str("Mouse_Aiming");
        for (uint16_t b = 0; b < 3 && code != GAMEFUNC_NOTFOUND; b++) {
            if (control.buttonmap[b][0] == code)
                carry.aim |= (uint8_t)(1 << b);
        }
    }
}
}
