// The rules of the launcher's carry record (launcher/launch.h, CarryRecord), as CARRY_Init leaves
// them: a request's count times per_mickey joins what waits, whole steps of divisor go to the
// axis as (steps * step - bias) / per; rule 0 is axis 0's, 1 axis 1's, 2 axis 1's while a button
// of aim is held.  What waits starts at 0.  One definition for the host tests' table and the
// emulator's harness (which the benchmark uses too).
#ifndef QR_TESTS_CARRY_RULES_H
#define QR_TESTS_CARRY_RULES_H
#include <stdint.h>

struct CarryCaseRules {
    int32_t per_mickey[2];
    int32_t divisor[3];
    int32_t step[3];
    int32_t per[2];
    uint8_t aim;
    int32_t bias[3];
};

#endif
