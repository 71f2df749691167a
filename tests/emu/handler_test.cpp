/* The input handler of the built QUILLRUN.COM as the game meets it: one INT from a caller in
 * another segment, the mouse driver played by the harness.  What the game relies on is checked
 * on the machine code itself: every register back in full width, 36 bytes of the caller's stack,
 * the driver calls and nothing else, the sampled fields and nothing else, and a private stack
 * that the handler stays inside. */
#include "case_name.h"
#include "machine.h"
#include "carry_cases.h"
#include "wheel_cases.h"

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>
#include <random>

namespace
{

const uint16_t VECTOR = 0x60;
const uint32_t FLAG_IF = 0x200;
const uint32_t FLAG_DF = 0x400;

/* Loads QUILLRUN.COM once for the whole run and puts it in its state before the game starts,
 * with a driver that has no wheel (wheel 0) or one whose directions `wheel` are mapped. */
void open_machine(int32_t scale0 = 256, int32_t scale1 = 256, uint8_t wheel = 0)
{
    static bool opened = false;
    if (!opened) {
        std::string error;
        if (!emu_open(QR_QUILLRUN_COM, QR_QUILLRUN_ELF, &error)) {
            fprintf(stderr, "%s\n", error.c_str());
            abort();
        }
        opened = true;
    }
    emu_setup_control(VECTOR, scale0, scale1);
    emu_set_wheel(wheel);
}

/* A fixed, plain caller: even SP in the middle of its segment, flags as a C program has them. */
CpuState plain_state(void)
{
    CpuState s = {};
    s.esp = 0x8000;
    s.eflags = 0x0202;
    s.ss = CALLER_SS_FIRST;
    return s;
}

void set_command(uint16_t command)
{
    uint8_t block[BLOCK_SIZE];
    emu_read_block(block);
    block[BLOCK_COMMAND] = (uint8_t)command;
    block[BLOCK_COMMAND + 1] = (uint8_t)(command >> 8);
    emu_write_block(block);
}

int32_t field32(const uint8_t *block, int offset)
{
    uint32_t v = 0;
    memcpy(&v, block + offset, 4);
    return (int32_t)v;
}

/* The registers of after that differ from before, by name; empty when none does. */
std::string register_differences(const CpuState &before, const CpuState &after)
{
    std::string out;
    char text[64];
#define QR_COMPARE(field)                                                                          \
    if (before.field != after.field) {                                                             \
        snprintf(text, sizeof text, " " #field " %08X->%08X", (unsigned)before.field,              \
                 (unsigned)after.field);                                                           \
        out += text;                                                                               \
    }
    QR_COMPARE(eax)
    QR_COMPARE(ebx)
    QR_COMPARE(ecx)
    QR_COMPARE(edx)
    QR_COMPARE(esi)
    QR_COMPARE(edi)
    QR_COMPARE(ebp)
    QR_COMPARE(esp)
    QR_COMPARE(eflags)
    QR_COMPARE(ds)
    QR_COMPARE(es)
    QR_COMPARE(fs)
    QR_COMPARE(gs)
    QR_COMPARE(ss)
#undef QR_COMPARE
    return out;
}

/* Commands the game never sends but the handler must ignore: the low byte or the high byte
 * alone equal to 1 catches a byte-wide test. */
const uint16_t OTHER_COMMANDS[] = {0, 2, 0x0100, 0x0101, 0x8001, 0xFFFF};

TEST(Handler, GivesEveryRegisterBackInFullWidth)
{
    open_machine();
    std::mt19937 rng(20240601);
    int df_set = 0, if_set = 0, high_esp = 0, sampled = 0;
    const int STATES = 1200;
    for (int i = 0; i < STATES; i++) {
        /* The second half with a wheel: random counts in BH, the notches piling up. */
        if (i == STATES / 2)
            emu_set_wheel(W_BOTH);
        CpuState before = random_caller(rng);
        /* Mostly input requests; a sloppy driver on every other one. */
        uint16_t command = i % 4 == 3 ? OTHER_COMMANDS[rng() % 6] : 1;
        set_command(command);
        DriverScript driver = {(int16_t)rng(), (int16_t)rng(), (uint16_t)rng(), i % 2 == 1,
                               (uint32_t)rng()};
        RequestReport r = emu_request(before, driver);
        ASSERT_TRUE(r.returned) << "state " << i << ": " << r.error;
        ASSERT_EQ(register_differences(before, r.after), "")
            << "state " << i << ", command " << command
            << (driver.hostile ? ", sloppy driver" : "");
        ASSERT_FALSE(r.interrupts_enabled) << "state " << i << ": IF set inside the handler";
        df_set += (before.eflags & FLAG_DF) != 0;
        if_set += (before.eflags & FLAG_IF) != 0;
        high_esp += (before.esp >> 16) != 0;
        sampled += command == 1;
    }
    /* Both states of each flag and mostly a nonzero high half of ESP were really tried. */
    EXPECT_GT(df_set, STATES / 4);
    EXPECT_LT(df_set, STATES * 3 / 4);
    EXPECT_GT(if_set, STATES / 4);
    EXPECT_LT(if_set, STATES * 3 / 4);
    EXPECT_GT(high_esp, STATES * 9 / 10);
    EXPECT_GE(sampled, 900);
}

TEST(Handler, UsesExactlyThirtySixBytesOfTheCallersStack)
{
    open_machine();
    /* SP 0 and 2 wrap inside the segment; 0x24 ends exactly at its bottom. */
    const uint16_t stack_pointers[] = {0x0000, 0x0002, 0x0024, 0x1000, 0x7FFE, 0xFFFE};
    for (uint16_t sp : stack_pointers) {
        for (uint16_t command : {1, 0}) {
            for (int kind = 0; kind < 4; kind++) {
                bool hostile = kind & 1;
                uint8_t wheel = kind & 2 ? W_BOTH : 0;
                emu_set_wheel(wheel);
                CpuState before = plain_state();
                before.esp = 0xFEDC0000u | sp;
                set_command(command);
                SCOPED_TRACE(testing::Message()
                             << "SP " << std::hex << sp << ", command " << command
                             << (hostile ? ", sloppy driver" : "") << (wheel ? ", wheel" : ""));
                RequestReport r = emu_request(before, {3, -4, 0x0101, hostile, sp});
                ASSERT_TRUE(r.returned) << r.error;
                /* Distinct depths, sorted: 36 of them, the deepest 36, is every byte from
                 * SP-36 to SP-1 and nothing else. */
                ASSERT_EQ(r.caller_stack_depths.size(), 36u);
                EXPECT_EQ(r.caller_stack_depths.back(), 36u);
                EXPECT_EQ(r.after.esp, before.esp);
            }
        }
    }
}

TEST(Handler, CallsOnlyMotionThenButtonsAndOnlyForGetInput)
{
    /* The wheel's count comes with the buttons; with a wheel, 11h comes just before them,
     * which turns the wheel on again after a reset by somebody else (a DOS extender's, before
     * the game's first request) in time for the read, and nothing follows the buttons. */
    for (uint8_t wheel : {0, (int)W_UP, (int)W_BOTH}) {
        open_machine(256, 256, wheel);
        for (bool hostile : {false, true}) {
            set_command(1);
            RequestReport r = emu_request(plain_state(), {1, 2, 0xFF03, hostile, 3});
            ASSERT_TRUE(r.returned) << r.error;
            ASSERT_EQ(r.interrupts.size(), wheel ? 3u : 2u) << "wheel " << (int)wheel;
            for (const InterruptSeen &seen : r.interrupts)
                EXPECT_EQ(seen.intno, 0x33);
            EXPECT_EQ(r.interrupts[0].ax, 0x0B);
            if (wheel) {
                EXPECT_EQ(r.interrupts[1].ax, 0x11);
            }
            EXPECT_EQ(r.interrupts.back().ax, 3);
        }
    }
    RequestReport r;

    for (uint16_t command : OTHER_COMMANDS) {
        set_command(command);
        r = emu_request(plain_state(), {1, 2, 3, false, 0});
        ASSERT_TRUE(r.returned) << r.error;
        EXPECT_TRUE(r.interrupts.empty()) << "command " << command;
    }
}

/* One sample: the driver's answer, the scales, and what the game must read. */
struct ScaleCase {
    int16_t x, y;
    uint16_t bx;
    int32_t scale0, scale1;
    int32_t axis0, axis1;
    uint32_t buttons;
};

TEST(Handler, ScalesTheMotionAndKeepsOnlyTheButtonByte)
{
    const ScaleCase cases[] = {
        {-3, 7, 0x0001, 256, 256, -768, 1792, 1},
        {0, 0, 0x0000, 256, 256, 0, 0, 0},
        /* Negative scales reverse an axis. */
        {5, -5, 0x0002, -2, -1, -10, 5, 2},
        {-32768, 32767, 0x0004, -1, -256, 32768, -8388352, 4},
        /* -nocarry holds a factor past 32767 (one mickey past every game's turn limit)
         * there: the product never wraps round. */
        {32767, -32768, 0x0003, 0x20000, 0x10000, 1073676289, -1073709056, 3},
        {-32768, -32768, 0x0007, -65536, 65536, 1073709056, -1073709056, 7},
        {-1, 3, 0x0000, INT32_MIN, INT32_MAX, 32767, 98301, 0},
        /* BH is a wheel driver's wheel count: dropped. */
        {1, 1, 0x0105, 256, 256, 256, 256, 5},
        {1, 1, 0xFF00, 256, 256, 256, 256, 0},
        {1, 1, 0x80FF, 1, 1, 1, 1, 0xFF},
    };
    for (const ScaleCase &c : cases) {
        open_machine(c.scale0, c.scale1);
        uint8_t before[BLOCK_SIZE];
        emu_read_block(before);
        /* Stale values from an earlier request must be replaced, not added to. */
        memset(before + BLOCK_AXES, 0x5A, 8);
        memset(before + BLOCK_BUTTONSTATE, 0xA5, 4);
        before[BLOCK_COMMAND] = 1;
        emu_write_block(before);
        for (bool hostile : {false, true}) {
            RequestReport r = emu_request(plain_state(), {c.x, c.y, c.bx, hostile, 7});
            ASSERT_TRUE(r.returned) << r.error;
            uint8_t after[BLOCK_SIZE];
            emu_read_block(after);
            SCOPED_TRACE(testing::Message() << "motion " << c.x << "," << c.y << " scales "
                                            << c.scale0 << "," << c.scale1 << " BX " << std::hex
                                            << c.bx << (hostile ? ", sloppy driver" : ""));
            EXPECT_EQ(field32(after, BLOCK_AXES), c.axis0);
            EXPECT_EQ(field32(after, BLOCK_AXES + 4), c.axis1);
            EXPECT_EQ((uint32_t)field32(after, BLOCK_BUTTONSTATE), c.buttons);
            EXPECT_EQ(memcmp(after + BLOCK_AXES + 8, before + BLOCK_AXES + 8,
                             BLOCK_BUTTONSTATE - BLOCK_AXES - 8),
                      0)
                << "axes[2] to axes[5] changed";
            EXPECT_EQ((uint32_t)emu_read32("mouseaxis0"), (uint32_t)c.scale0);
            EXPECT_EQ((uint32_t)emu_read32("mouseaxis1"), (uint32_t)c.scale1);
        }
    }
}

/* Offsets of the bytes a request with command 1 may change. */
bool sampled_byte(int offset)
{
    return (offset >= BLOCK_AXES && offset < BLOCK_AXES + 8) ||
           (offset >= BLOCK_BUTTONSTATE && offset < BLOCK_BUTTONSTATE + 4);
}

TEST(Handler, WritesOnlyTheSampledFieldsAndItsOwnVariables)
{
    open_machine(3, -7);
    std::mt19937 rng(7);
    for (int i = 0; i < 300; i++) {
        if (i % 100 == 0)
            emu_set_wheel(i / 100 % 2 ? W_BOTH : 0);
        /* Any block content at all: the game owns it and may have written anything. */
        uint8_t before[BLOCK_SIZE];
        for (uint8_t &b : before)
            b = (uint8_t)rng();
        before[BLOCK_INTNUM] = (uint8_t)VECTOR;
        before[BLOCK_INTNUM + 1] = 0;
        uint16_t command = i % 2 ? OTHER_COMMANDS[i / 2 % 6] : 1;
        before[BLOCK_COMMAND] = (uint8_t)command;
        before[BLOCK_COMMAND + 1] = (uint8_t)(command >> 8);
        emu_write_block(before);
        DriverScript driver = {(int16_t)rng(), (int16_t)rng(), (uint16_t)rng(), i % 4 < 2,
                               (uint32_t)rng()};
        RequestReport r = emu_request(random_caller(rng), driver);
        ASSERT_TRUE(r.returned) << r.error;
        uint8_t after[BLOCK_SIZE];
        emu_read_block(after);
        for (int k = 0; k < BLOCK_SIZE; k++) {
            if (command != 1 || !sampled_byte(k)) {
                ASSERT_EQ(after[k], before[k]) << "block byte " << k << ", command " << command;
            }
        }
        ASSERT_TRUE(r.stray_writes.empty())
            << "command " << command << ": write of " << r.stray_writes[0].size
            << " bytes at linear " << std::hex << r.stray_writes[0].address;
    }
}

TEST(Handler, StaysWithinItsPrivateStack)
{
    open_machine();
    std::mt19937 rng(99);
    uint32_t deepest = 0;
    for (int i = 0; i < 200; i++) {
        if (i % 100 == 0)
            emu_set_wheel(i ? W_BOTH : 0);
        set_command(1);
        DriverScript driver = {(int16_t)rng(), (int16_t)rng(), (uint16_t)rng(), i % 2 == 1,
                               (uint32_t)rng()};
        RequestReport r = emu_request(random_caller(rng), driver);
        ASSERT_TRUE(r.returned) << r.error;
        EXPECT_FALSE(r.private_stack_top_written) << "the top 8 bytes of the block were written";
        deepest = std::max(deepest, r.private_stack_used);
    }
    /* At least the driver's interrupt frame went there, and nothing on the caller's side. */
    EXPECT_GE(deepest, 6u);
    EXPECT_LE(deepest, (uint32_t)PRIVATE_STACK_TOP);
    RecordProperty("private_stack_high_water", (int)deepest);
}

class HandlerCarry : public ::testing::TestWithParam<CarryCase>
{
};

/* What the game gets of each request with the carry, and what waits after the last, whatever
 * registers the game calls with and whatever the driver leaves behind. */
TEST_P(HandlerCarry, GivesWholeStepsAndKeepsTheRest)
{
    const CarryCase &c = GetParam();
    open_machine();
    const CarryCaseRules &k = c.rules;
    emu_set_carry({{k.per_mickey[0], k.per_mickey[1]},
                   {k.divisor[0], k.divisor[1], k.divisor[2]},
                   {k.step[0], k.step[1], k.step[2]},
                   {k.per[0], k.per[1]},
                   k.aim,
                   {k.bias[0], k.bias[1], k.bias[2]}});
    std::mt19937 rng(11);
    for (size_t i = 0; i < c.requests.size(); i++) {
        const CarryRequest &q = c.requests[i];
        set_command(1);
        RequestReport r =
            emu_request(random_caller(rng), {q.dx, q.dy, q.buttons, i % 2 == 1, (uint32_t)i});
        ASSERT_TRUE(r.returned) << r.error;
        ASSERT_TRUE(r.stray_writes.empty()) << "request " << i;
        uint8_t block[BLOCK_SIZE];
        emu_read_block(block);
        EXPECT_EQ(field32(block, BLOCK_AXES), q.axis0) << "request " << i;
        EXPECT_EQ(field32(block, BLOCK_AXES + 4), q.axis1) << "request " << i;
        EXPECT_EQ((uint32_t)field32(block, BLOCK_BUTTONSTATE), q.buttons) << "request " << i;
    }
    for (int r = 0; r < 3; r++)
        EXPECT_EQ(emu_carry_rest(r), c.rest[r]) << "rule " << r;
}

INSTANTIATE_TEST_SUITE_P(Sequences, HandlerCarry, ::testing::ValuesIn(carry_cases()),
                         [](const testing::TestParamInfo<CarryCase> &info) {
                             return std::string(info.param.name);
                         });

class HandlerWheel : public ::testing::TestWithParam<WheelCase>
{
};

/* What the game sees of the notches, request by request, whatever the driver leaves behind
 * and whatever registers the game calls with. */
TEST_P(HandlerWheel, MakesEachNotchAPressOfOneRequest)
{
    const WheelCase &c = GetParam();
    open_machine(256, 256, c.mask);
    std::mt19937 rng(5);
    for (size_t i = 0; i < c.presses.size(); i++) {
        set_command(1);
        uint16_t bx = (uint16_t)((uint8_t)c.notches[i] << 8 | 0x05);
        RequestReport r = emu_request(random_caller(rng), {1, -1, bx, i % 2 == 1, (uint32_t)i});
        ASSERT_TRUE(r.returned) << r.error;
        uint8_t block[BLOCK_SIZE];
        emu_read_block(block);
        EXPECT_EQ((uint32_t)field32(block, BLOCK_BUTTONSTATE), 5u | (uint32_t)c.presses[i] << 8)
            << "request " << i;
        EXPECT_EQ(field32(block, BLOCK_AXES), 256);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, HandlerWheel, ::testing::ValuesIn(wheel_cases()), CaseName());

} // namespace
