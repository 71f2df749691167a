// What the game must see of the mouse wheel, request by request: shared by the host tests of
// the launcher's logic and the emulator tests of its machine code, so that both answer to one
// table.
#ifndef QR_TESTS_WHEEL_CASES_H
#define QR_TESTS_WHEEL_CASES_H
#include <stdint.h>

#include <vector>

// The wheel bits of buttonstate, shifted down by 8: bit 8 is wheel up, bit 9 wheel down.
enum : uint8_t { W_UP = 1, W_DOWN = 2, W_BOTH = 3 };

struct WheelCase {
    const char *name;
    uint8_t mask;                 // the rows that are mapped (W_UP, W_DOWN)
    std::vector<int8_t> notches;  // the driver's BH in each request: positive is down
    std::vector<uint8_t> presses; // buttonstate >> 8 the game gets in each request
};

inline const std::vector<WheelCase> &wheel_cases(void)
{
    static const std::vector<WheelCase> cases = {
        {"Quiet", W_BOTH, {0, 0, 0}, {0, 0, 0}},
        {"OneNotchDown", W_BOTH, {1, 0, 0}, {W_DOWN, 0, 0}},
        {"OneNotchUp", W_BOTH, {-1, 0, 0}, {W_UP, 0, 0}},
        // Two notches in one request are two presses, a release between them.
        {"TwoNotchesAtOnce", W_BOTH, {2, 0, 0, 0}, {W_DOWN, 0, W_DOWN, 0}},
        // A notch in every request: the releases push the later presses back, none is lost.
        {"ANotchEachRequest", W_BOTH, {-1, -1, -1, 0, 0, 0, 0}, {W_UP, 0, W_UP, 0, W_UP, 0, 0}},
        // A burst beyond the backlog gives WHEEL_BACKLOG presses; the rest is dropped.
        {"BurstDown",
         W_BOTH,
         {10, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {W_DOWN, 0, W_DOWN, 0, W_DOWN, 0, W_DOWN, 0, 0, 0}},
        {"LargestBurstUp",
         W_BOTH,
         {-128, 0, 0, 0, 0, 0, 0, 0, 0},
         {W_UP, 0, W_UP, 0, W_UP, 0, W_UP, 0, 0}},
        {"LargestBurstDown",
         W_BOTH,
         {127, 127, 0, 0, 0, 0, 0, 0, 0, 0},
         {W_DOWN, 0, W_DOWN, 0, W_DOWN, 0, W_DOWN, 0, W_DOWN, 0}},
        // Notches waiting for their press net out against the other way.
        {"BackBeforeThePress", W_BOTH, {3, -2, 0, 0, 0}, {W_DOWN, 0, 0, 0, 0}},
        {"BackAfterThePress", W_BOTH, {1, -1, 0, 0}, {W_DOWN, 0, W_UP, 0}},
        {"FarBack", W_BOTH, {2, -4, 0, 0, 0, 0, 0, 0}, {W_DOWN, 0, W_UP, 0, W_UP, 0, W_UP, 0}},
        // An unmapped direction presses nothing the game can see.
        {"OnlyDownMapped", W_DOWN, {-1, 0, 1, 0, 0}, {0, 0, W_DOWN, 0, 0}},
        {"OnlyUpMapped", W_UP, {1, -2, 0, 0, 0}, {0, 0, W_UP, 0, W_UP}},
    };
    return cases;
}

#endif
