// What the game must get of slow and fast motion with the carry, request by request: shared by
// the host tests of the launcher's logic and the emulator tests of its machine code, so that
// both answer to one table.  The rules are those CARRY_Init gives each game (launcher/carry.cpp):
// a factor of per_mickey / 25600 axis units per mickey, whole steps of divisor carry units
// written as step / per axis units, rule 2 for axis 1 while a button of aim is held.
#ifndef QR_TESTS_CARRY_CASES_H
#define QR_TESTS_CARRY_CASES_H
#include <stdint.h>

#include <vector>

#include "carry_rules.h"

struct CarryRequest {
    int16_t dx, dy;  // the driver's counts
    uint8_t buttons; // its button byte
    int32_t axis0, axis1;
};

struct CarryCase {
    const char *name;
    CarryCaseRules rules;
    std::vector<CarryRequest> requests;
    int64_t rest[3]; // what waits of each rule after the last request, in carry units
};

// Duke Nukem 3D 1.3D's steps (64 turning and moving, 186 aiming) at factors f0 and f1 (in 1/25600
// of an axis unit per mickey); Shadow Warrior 1.2's for the file's values v0, v1 at p0, p1 percent.
inline CarryCaseRules duke_rules(int32_t f0, int32_t f1, uint8_t aim = 0)
{
    return {{f0, f1}, {64 * 25600, 64 * 25600, 186 * 25600}, {64, 64, 186}, {1, 1}, aim, {0, 0, 0}};
}

inline const std::vector<CarryCase> &carry_cases(void)
{
    const int32_t SW_STEP[3] = {1 << 24, 1 << 22, 1 << 26};
    // Moving is rounded up by the game: a step that is no whole number of units is written
    // rounded down, by a bias of |v| - 1.
    auto sw = [&](int32_t v, int32_t p, int32_t d0, int32_t d1, int32_t d2, int32_t bias) {
        return CarryCaseRules{
            {v * p, v * p}, {d0, d1, d2}, {SW_STEP[0], SW_STEP[1], SW_STEP[2]}, {v, v}, 0,
            {0, bias, 0}};
    };
    static const std::vector<CarryCase> cases = {
        // -scale 20 in Duke: 51.2 a mickey, a step every 1.25 mickeys, none lost.
        {"DukeSlowTurn",
         duke_rules(65536 * 20, 65536 * 100),
         {{1, 0, 0, 0, 0},
          {1, 0, 0, 64, 0},
          {1, 0, 0, 64, 0},
          {1, 0, 0, 64, 0},
          {1, 0, 0, 64, 0},
          {1, 0, 0, 0, 0},
          {1, 0, 0, 64, 0},
          {1, 0, 0, 64, 0},
          {1, 0, 0, 64, 0},
          {1, 0, 0, 64, 0}},
         {0, 0, 0}},
        // What waits goes back with the motion: turning back undoes it before a step is given.
        {"ReversalMidSweep",
         duke_rules(65536 * 20, 65536 * 20),
         {{3, -3, 0, 128, -128},
          {3, -3, 0, 128, -128},
          {-2, 2, 0, 0, 0},
          {-5, 5, 0, -256, 256},
          {1, -1, 0, 0, 0},
          {1, -1, 0, 0, 0}},
         {1310720, -1310720, 0}},
        // A request without motion leaves what waits as it is.
        {"ZeroRequestsKeepTheRest",
         duke_rules(65536 * 30, 65536 * 30),
         {{1, 1, 0, 64, 64}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 1, 0, 64, 64}, {0, 0, 0, 0, 0}},
         {655360, 655360, 0}},
        // What the game cuts at its limit stays cut: nothing follows once the mouse stops.
        {"ClampNotCarried",
         duke_rules(65536 * 100, 65536 * 100),
         {{100, -100, 0, 25600, -25600}, {0, 0, 0, 0, 0}, {1, 1, 0, 256, 256}},
         {0, 0, 0}},
        // The largest counts at the largest factor: every product held in 32 bits.
        {"LargestCounts",
         duke_rules(32767 * 25600, -32767 * 25600),
         {{-32768, 32767, 0, -1073709056, -1073676288},
          {32767, -32768, 0, 1073676288, 1073708992},
          {0, 0, 0, 0, 0}},
         {25600, 1612800, 0}},
        // MouseAnalogScale 50000: 195.3 a mickey, its fraction carried as well.
        {"FactorsFraction",
         duke_rules(50000 * 100, 50000 * 100),
         {{1, 1, 0, 192, 192},
          {1, 1, 0, 192, 192},
          {1, 1, 0, 192, 192},
          {1, 1, 0, 192, 192},
          {1, 1, 0, 192, 192},
          {1, 1, 0, 192, 192}},
         {508800, 508800, 0}},
        // Duke aims in steps of 186 while the middle button holds Mouse_Aiming; let go, axis 1
        // moves in steps of 64 from what moving left, and what aiming left waits for aiming.
        {"AimWhileHeld",
         duke_rules(65536 * 100, 65536 * 20, 4),
         {{0, 1, 4, 0, 0},
          {0, 1, 4, 0, 0},
          {0, 1, 4, 0, 0},
          {0, 1, 4, 0, 186},
          {0, 1, 0, 0, 0},
          {0, 1, 0, 0, 64},
          {0, -3, 4, 0, 0}},
         {0, 983040, -3450880}},
        // Shadow Warrior at its 65536 and -scale 10: one turn step (256) every ten mickeys,
        // where the game alone turns 1 for every mickey.
        {"SwSlowTurn",
         sw(65536, 10, 6553600, 1638400, 26214400, 0),
         {{1, 0, 0, 0, 0},
          {1, 0, 0, 0, 0},
          {1, 0, 0, 0, 0},
          {1, 0, 0, 0, 0},
          {1, 0, 0, 0, 0},
          {1, 0, 0, 0, 0},
          {1, 0, 0, 0, 0},
          {1, 0, 0, 0, 0},
          {1, 0, 0, 0, 0},
          {1, 0, 0, 256, 0},
          {1, 0, 0, 0, 0},
          {1, 0, 0, 0, 0}},
         {1310720, 0, 0}},
        // A step of 2^24 / 100000 = 167.8 units (counted rounded up to whole carry units): written
        // as the whole units of whole steps, toward zero for turning, rounded down for moving
        // (-168 for 4 steps of 41.9).
        {"SwFractionalStep",
         sw(100000, 10, 4294968, 1073742, 17179870, 99999),
         {{5, -5, 0, 167, -168},
          {5, -5, 0, 167, -210},
          {5, -5, 0, 167, -168},
          {-20, 20, 0, -671, 712},
          {0, 0, 0, 0, 0}},
         {-705032, 705032, 0}},
        // A negative scale: the factor and the step both reversed, the steps the game counts not.
        {"SwNegativeScale",
         sw(-65536, 50, -6553600, -1638400, -26214400, 0),
         {{1, 1, 0, 0, -128}, {1, 1, 0, -256, -128}, {1, 1, 0, 0, -128}, {-2, -2, 0, 0, 256}},
         {3276800, 0, 0}},
        // -nocarry: every step one unit, the plain product of each request.
        {"Plain",
         {{51 * 25600, -3 * 25600}, {25600, 25600, 25600}, {1, 1, 1}, {1, 1}, 0, {0, 0, 0}},
         {{1, 1, 0, 51, -3}, {-7, 2, 0, -357, -6}, {0, 0, 0, 0, 0}},
         {0, 0, 0}},
    };
    return cases;
}

#endif
