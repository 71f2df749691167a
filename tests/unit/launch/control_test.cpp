// The control block's reset, the vector and its handler, and the vector option, against the
// simulated DOS.
#include "launch_fixture.h"

#include <algorithm>
#include <stdlib.h>
#include <string.h>
#include <sstream>

namespace
{

// SetupCONTROL's whole output when the scan finds no free vector; the test compares it exactly, so
// a changed space or line break fails it.
const char kWarning[] = "Warning: no NULL or iret interrupt vectors were found between 0x60 and "
                        "0x65\nYou can specify a vector with the -vector 0x<num> parameter.\n"
                        "Press a key to continue, Esc to stop.\nUsing default vector 0x66\n";
// The closing lines of each refusal of -vector. VectorOptionTable appends them to the case's own
// message, so the table holds only the part that differs.
const char kVectorForm[] =
    "Use -vector 0x<num> with a free vector from 0x30 to 0xFF, but not 0x33, 0x41,\n"
    "0x43, 0x46 or 0x70 to 0x77; without -vector the first free one of 0x60 to 0x66\n"
    "is taken.\nThe game was not started.\n";

// The block as the game finds it.
class Block : public LaunchTest
{
};

// The handler's set-up and shut-down: its vector, its stack, upper memory.
class Control : public LaunchTest
{
};

// --- The block's reset ---

TEST_F(Block, ResetLeavesTheGamesLayoutWithSignatureAndUnmappedMaps)
{
    // 0x55 is none of the values expected below (0, 0xAD, 0xDE, 0x7F), so a byte that ResetCONTROL
    // leaves unwritten fails the comparison.
    memset(&control, 0x55, sizeof control);
    ResetCONTROL();
    std::vector<uint8_t> b = block_bytes();
    // An assertion, because the offsets below mean nothing in a block of another size: the last
    // map starts at 104 and its 12 bytes end the block at 116.
    ASSERT_EQ(b.size(), 116u);
    for (size_t i = 0; i < b.size(); i++) {
        // Zero is right for the bytes between the signature and the maps, 2 to 31, and also for
        // 102 and 103, which lie between two maps and must not be filled with 0x7F.
        uint8_t want = 0;
        if (i == 0)
            want = 0xAD; // id, little-endian
        else if (i == 1)
            want = 0xDE;
        else if ((i >= 32 && i < 102) || i >= 104)
            want = 0x7F; // buttonmap, analogaxesmap, digitalaxesmap
        EXPECT_EQ(b[i], want) << "offset " << i;
    }
    // The loop checks only byte values, so these two writes tie the named maps to their offsets.
    // Each row has two one-byte entries: buttonmap[2][1] is at 32 + 2 * 2 + 1 = 37 and
    // digitalaxesmap[1][0] at 104 + 2 * 1 + 0 = 106.
    control.buttonmap[2][1] = 1;
    control.digitalaxesmap[1][0] = 2;
    EXPECT_EQ(block_bytes()[32 + 2 * 2 + 1], 1);
    EXPECT_EQ(block_bytes()[104 + 2 * 1 + 0], 2);
}

// --- Vector choice and installation ---

enum Owner { NONE, NUL, IRET, CODE, SEGONLY_CODE, SEGONLY_IRET };

// Gives vector n the owner `o`: NUL leaves it 0:0; SEGONLY_* has offset 0 and a segment.
void own(uint8_t n, Owner o)
{
    // NONE and NUL reach the default and change nothing, so the vector stays null only if nothing
    // has set it before.
    switch (o) {
    case IRET:
        dossim_iret_vector(n);
        break;
    case CODE:
        dossim_occupy_vector(n);
        break;
    // Both point the vector at offset 0 of segment 0x5000 + n, so 0x60 becomes 5060:0000. A scan
    // that looked at the offset alone would take that for null. The byte at that address then
    // decides: 0xCF is the IRET opcode and makes the vector free, 0x55 makes it owned.
    case SEGONLY_CODE:
    case SEGONLY_IRET:
        *dossim_byte(0x5000 + n, 0) = o == SEGONLY_IRET ? 0xCF : 0x55;
        dossim_set_ivt(n, MK_FP(0x5000 + n, 0));
        break;
    default:
        break;
    }
}

// One state of the vector table before SetupCONTROL and the vector that the scan must choose from
// it.
struct ScanCase {
    const char *name;
    std::vector<Owner> owners; // of 0x60, 0x61, ...; the rest stay null
    uint16_t chosen;
};

class VectorScan : public LaunchTest, public ::testing::WithParamInterface<ScanCase>
{
};

TEST_P(VectorScan, TakesTheFirstNullOrIretVectorFrom0x60)
{
    // Entry i of the list is the owner of vector 0x60 + i, so {CODE, IRET} occupies 0x60 and puts
    // 0x61 at an IRET.
    for (size_t i = 0; i < GetParam().owners.size(); i++)
        own((uint8_t)(0x60 + i), GetParam().owners[i]);
    // Taken after the owners are in place, so that the last check demands their vectors back and
    // not an empty table.
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    // Read before the set-up, which replaces this vector; oldcontrolvector must hold this value
    // for the shutdown to restore.
    farptr_t owner = vec((uint8_t)GetParam().chosen);

    testing::internal::CaptureStdout();
    SetupCONTROL();
    out = testing::internal::GetCapturedStdout();

    ASSERT_EQ(control_started, 1);
    EXPECT_EQ(control.intnum, GetParam().chosen);
    EXPECT_EQ(vec((uint8_t)GetParam().chosen), isr_farptr(CONTROL_ISR));
    EXPECT_EQ(oldcontrolvector, owner);
    // Set: the chosen vector, and the break and critical-error handlers that guard it.
    std::vector<int> changed;
    std::vector<uint8_t> now = dossim_ivt_snapshot();
    // The table has 256 vectors of 4 bytes each. Going through them in rising order leaves
    // `changed` sorted, as the expected list is: 0x23, 0x24, then a vector from 0x60 up.
    for (int n = 0; n < 256; n++) {
        if (memcmp(&now[4 * n], &before[4 * n], 4) != 0)
            changed.push_back(n);
    }
    EXPECT_EQ(changed, (std::vector<int>{0x23, 0x24, GetParam().chosen}));
    // The count adds what the snapshots cannot show: a vector set twice, or set to the value it
    // already had.
    EXPECT_EQ(dossim_setvect_calls, 3);
    EXPECT_EQ(out, "");
    EXPECT_EQ(dossim_getch_calls, 0);

    ShutdownCONTROL();
    EXPECT_EQ(dossim_ivt_snapshot(), before);
}

// In ZeroOffsetAtIret 0x60 has a segment but leads to an IRET, so it is taken ahead of the null
// 0x61. In LastOne six owned vectors push the scan to 0x66, which it takes as a free one, without
// the warning.
INSTANTIATE_TEST_SUITE_P(
    Owners, VectorScan,
    ::testing::Values(ScanCase{"AllNull", {}, 0x60}, ScanCase{"FirstTaken", {CODE}, 0x61},
                      ScanCase{"IretCounts", {CODE, IRET}, 0x61},
                      ScanCase{"ZeroOffsetIsNotNull", {SEGONLY_CODE}, 0x61},
                      ScanCase{"ZeroOffsetAtIret", {SEGONLY_IRET, NUL}, 0x60},
                      ScanCase{"LastOne", {CODE, CODE, CODE, CODE, CODE, CODE, IRET}, 0x66}),
    CaseName());

TEST_F(Control, AllSevenTakenWarnsWaitsForOneKeyAndUses0x66ThenGivesItBack)
{
    for (uint8_t n = 0x60; n <= 0x66; n++)
        own(n, CODE);
    // Two keys are queued so that a second read would be served too; the count of 1 below then
    // shows that the warning takes a single key. Neither is Esc, which would stop the launch.
    dossim_push_key('y');
    dossim_push_key('z');
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    farptr_t owner = vec(0x66);

    testing::internal::CaptureStdout();
    SetupCONTROL();
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, kWarning);
    EXPECT_EQ(dossim_getch_calls, 1);
    ASSERT_EQ(control_started, 1);
    EXPECT_EQ(control.intnum, 0x66);
    // 0x66 has an owner here, and its pointer must be saved all the same, or the shutdown could
    // not give the vector back.
    EXPECT_EQ(oldcontrolvector, owner);

    ShutdownCONTROL();
    EXPECT_EQ(vec(0x66), owner);
    EXPECT_EQ(dossim_ivt_snapshot(), before);
}

TEST_F(Control, SetupGivesTheHandlerItsStackAndShutdownTakesEverythingBack)
{
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    SetupCONTROL();
    ASSERT_EQ(control_started, 1);
    ASSERT_NE(control_stack, nullptr);
    // The stack is the one block on the heap, 2048 bytes. An x86 stack grows downwards, so its
    // pointer starts near the end of the block, at 2040, with 8 bytes left above it.
    EXPECT_EQ(dossim_heap_last_size, 2048u);
    EXPECT_EQ(dossim_heap_live, 1);
    EXPECT_EQ(control_stacksegment, DOSSIM_DATASEG);
    // The handler's stack pointer is 32 bits wide; on a host with wider pointers the casts compare
    // the low 32 bits.
    EXPECT_EQ(control_stackpointer, (uint32_t)(uintptr_t)(control_stack + 2040));

    ShutdownCONTROL();
    EXPECT_EQ(control_started, 0);
    EXPECT_EQ(dossim_heap_live, 0);
    EXPECT_EQ(dossim_ivt_snapshot(), before);

    // Counted after the first shutdown, so that the equality below means the second one set no
    // vector at all.
    int calls = dossim_setvect_calls;
    ShutdownCONTROL(); // a second time, like one without a setup, does nothing
    EXPECT_EQ(dossim_setvect_calls, calls);
    EXPECT_EQ(dossim_heap_live, 0);
}

// Upper memory is asked for once the break guard is in, so that a break frees it too, and before
// the handler goes on its vector; -noumb, in any spelling, asks for none.
TEST_F(Control, UpperMemoryIsAskedForUnderTheGuardUnlessNoumb)
{
    // A command line and the number of requests for upper memory that it must lead to.
    struct Case {
        std::vector<std::string> args;
        int reserves;
    };
    const Case cases[] = {{{"-launch", "GAME.EXE"}, 1},
                          {{"-noumb", "-launch", "GAME.EXE"}, 0},
                          {{"/NOUMB", "-launch", "GAME.EXE"}, 0}};
    for (const Case &c : cases) {
        // The three launches share one test, while the count and the log below are read as those
        // of a single launch.
        reset_machine();
        args(c.args);
        testing::internal::CaptureStdout();
        LaunchGAME();
        out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(dossim_upper_reserves, c.reserves) << c.args[0];
        // Without a request the log has no entry whose place could be compared.
        if (c.reserves == 0)
            continue;
        std::vector<std::string> calls;
        for (const dossim_int21 &call : dossim_int21_log)
            calls.push_back(call.what);
        // The index of the first entry of that name, or the length of the log when there is none;
        // a missing "setvect 24" therefore fails the first comparison.
        auto at = [&](const std::string &what) {
            return std::find(calls.begin(), calls.end(), what) - calls.begin();
        };
        // The log writes vectors in hexadecimal: 24 is the critical-error vector of the guard, and
        // 60 is the handler's, the first one free on a machine where nothing is owned.
        EXPECT_LT(at("setvect 24"), at("upper_reserve"));
        EXPECT_LT(at("upper_reserve"), at("setvect 60"));
    }
}

TEST_F(Control, NoStackMeansNoHandlerAndNoGame)
{
    // Makes the launcher's allocation of the handler's stack fail.
    dossim_heap_fail_after(0);
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    args({"-launch", "GAME.EXE"});
    testing::internal::CaptureStdout();
    int32_t status = LaunchGAME();
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "ERROR: could not malloc stack\n");
    EXPECT_EQ(control_started, 0);
    EXPECT_TRUE(dossim_runs.empty());
    // The stack has to come before the guard and the handler: when it fails, no vector has been
    // set and there is nothing to restore.
    EXPECT_EQ(dossim_setvect_calls, 0);
    EXPECT_EQ(dossim_ivt_snapshot(), before);
    EXPECT_NE(status, 0);
}

// --- The vector option ---

struct VectorOption {
    // For a kInUse case the option's value must be the second argument, since the test builds the
    // expected message from args[1].
    std::vector<std::string> args;
    int vector; // -1: refused with the message, kInUse: refused as owned
    const char *message;
};
// Negative like -1, so that one test of the sign covers both refusals, but distinct, because this
// message holds the owner's address and cannot be written in the table.
const int kInUse = -2;

// The refusal of the vector that `text` (the option's value) names, which its owner holds.
std::string in_use(const std::string &text)
{
    char owner[120];
    // Base 16 accepts the 0x prefix, so "0x61" reads vector 0x61. The message itself repeats the
    // text as it was typed.
    farptr_t v = vec((uint8_t)strtol(text.c_str(), NULL, 16));
    snprintf(owner, sizeof owner,
             "it points to %04X:%04X, neither null nor an IRET,\nso another program owns it.\n",
             FP_SEG(v), FP_OFF(v));
    return "ERROR: vector " + text + " is in use: " + owner;
}

class VectorOptionTable : public LaunchTest, public ::testing::WithParamInterface<VectorOption>
{
};

TEST_P(VectorOptionTable, TakesAFreeVectorAsGivenAndRefusesTheRest)
{
    // All seven of the scan in use, 0x6E at an IRET and 0x43 and 0x67 owned: a vector given on
    // the command line is taken without a scan when nobody owns it, and refused otherwise.
    for (uint8_t n = 0x60; n <= 0x66; n++)
        own(n, CODE);
    // An IRET counts as free for the option as it does for the scan, so 0x6E is accepted below.
    own(0x6E, IRET);
    // 0x43 is owned and also a BIOS data pointer; its case expects the pointer message, so that
    // check must come before the one for an owner. 0x67 is an ordinary vector outside the scan's
    // range and is refused as in use.
    own(0x43, CODE);
    own(0x67, CODE);
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    args(GetParam().args);
    testing::internal::CaptureStdout();
    int32_t status = LaunchGAME();
    out = testing::internal::GetCapturedStdout();
    // With 0x60 to 0x66 all owned a scan would end in the warning and wait for a key, so no read
    // means that no scan was made.
    EXPECT_EQ(dossim_getch_calls, 0);
    // Holds for both outcomes: a refusal sets nothing, and a game that ran has had its vectors
    // restored by the time LaunchGAME returns.
    EXPECT_EQ(dossim_ivt_snapshot(), before);
    if (GetParam().vector < 0) {
        std::string message = GetParam().message;
        if (GetParam().vector == kInUse)
            message = in_use(GetParam().args[1]);
        EXPECT_EQ(out, message + kVectorForm);
        // A line of 80 characters or more wraps on the DOS screen, or leaves a blank line.
        std::istringstream lines(out);
        // getline drops the line break, so the size is the number of columns the line takes.
        for (std::string line; std::getline(lines, line);)
            EXPECT_LT(line.size(), 80u) << line;
        EXPECT_TRUE(dossim_runs.empty());
        // The option is refused before the stack is allocated and before the first vector is set.
        EXPECT_EQ(dossim_setvect_calls, 0);
        EXPECT_EQ(dossim_heap_live, 0);
        EXPECT_NE(status, 0);
    } else {
        // The vector's number is still in the block after the shutdown, so it can be read once the
        // game has returned.
        EXPECT_EQ(control.intnum, GetParam().vector);
        EXPECT_EQ(dossim_runs.size(), 1u);
        EXPECT_EQ(out, "\nReturned from GAME.EXE\n\n");
    }
}

// The option is accepted before or after -launch, and leading zeros do not matter: 0x0000034 is
// 0x34. The digits may be in either case, but the prefix must be a small 0x. 0x10000000061 is
// there because its low 32 bits are 0x61: cut to that width it would pass for a vector within
// range instead of being refused as above 0xFF.
INSTANTIATE_TEST_SUITE_P(
    Values, VectorOptionTable,
    ::testing::Values(
        VectorOption{{"-launch", "GAME.EXE", "/VECTOR", "0x6f"}, 0x6F, ""},
        VectorOption{{"-vector", "0x6E", "-launch", "GAME.EXE"}, 0x6E, ""},
        VectorOption{{"\\vector", "0x30", "-launch", "GAME.EXE"}, 0x30, ""},
        VectorOption{{"-vector", "0xFF", "-launch", "GAME.EXE"}, 0xFF, ""},
        VectorOption{{"-vector", "0x78", "-launch", "GAME.EXE"}, 0x78, ""},
        VectorOption{{"-vector", "0x0000034", "-launch", "GAME.EXE"}, 0x34, ""},
        VectorOption{{"-vector", "0x61", "-launch", "GAME.EXE"}, kInUse, ""},
        VectorOption{{"-vector", "0x67", "-launch", "GAME.EXE"}, kInUse, ""},
        VectorOption{{"-launch", "GAME.EXE", "-vector"},
                     -1,
                     "ERROR: -vector needs a value: nothing follows \"-vector\".\n"},
        VectorOption{{"-launch", "GAME.EXE", "x", "/Vector/1"},
                     -1,
                     "ERROR: -vector needs a value: nothing follows \"/Vector/1\".\n"},
        VectorOption{{"-vector", "61", "-launch", "GAME.EXE"},
                     -1,
                     "ERROR: \"61\" after \"-vector\" is not a vector number.\n"
                     "  Write it in hexadecimal after 0x: -vector 0x61\n"},
        VectorOption{{"-vector", "0x", "-launch", "GAME.EXE"},
                     -1,
                     "ERROR: \"0x\" after \"-vector\" is not a vector number.\n"},
        VectorOption{{"-vector", "0X61", "-launch", "GAME.EXE"},
                     -1,
                     "ERROR: \"0X61\" after \"-vector\" is not a vector number.\n"},
        VectorOption{{"-vector", "0x6g", "-launch", "GAME.EXE"},
                     -1,
                     "ERROR: \"0x6g\" after \"-vector\" is not a vector number.\n"},
        VectorOption{{"-vector", "0x-61", "-launch", "GAME.EXE"},
                     -1,
                     "ERROR: \"0x-61\" after \"-vector\" is not a vector number.\n"},
        VectorOption{{"--vector", "", "-launch", "GAME.EXE"},
                     -1,
                     "ERROR: \"\" after \"--vector\" is not a vector number.\n"},
        VectorOption{{"-vector", "0x100", "-launch", "GAME.EXE"},
                     -1,
                     "ERROR: vector 0x100 cannot be used: there is none above 0xFF.\n"},
        VectorOption{{"-vector", "0x10000000061", "-launch", "GAME.EXE"},
                     -1,
                     "ERROR: vector 0x10000000061 cannot be used: there is none above 0xFF.\n"},
        VectorOption{{"-vector", "0x33", "-launch", "GAME.EXE"},
                     -1,
                     "ERROR: vector 0x33 cannot be used: it is the mouse driver's.\n"},
        VectorOption{{"-vector", "0x00", "-launch", "GAME.EXE"},
                     -1,
                     "ERROR: vector 0x00 cannot be used: it belongs to the CPU, the BIOS or "
                     "DOS.\n"},
        VectorOption{{"-vector", "0x2F", "-launch", "GAME.EXE"},
                     -1,
                     "ERROR: vector 0x2F cannot be used: it belongs to the CPU, the BIOS or "
                     "DOS.\n"},
        VectorOption{{"-vector", "0x70", "-launch", "GAME.EXE"},
                     -1,
                     "ERROR: vector 0x70 cannot be used: it is a hardware interrupt.\n"},
        VectorOption{{"-vector", "0x77", "-launch", "GAME.EXE"},
                     -1,
                     "ERROR: vector 0x77 cannot be used: it is a hardware interrupt.\n"},
        // BIOS data pointers, whatever they hold: 0x43 is owned here, the others are null.
        VectorOption{{"-vector", "0x1D", "-launch", "GAME.EXE"},
                     -1,
                     "ERROR: vector 0x1D cannot be used: it is a BIOS data pointer, not a "
                     "routine.\n"},
        VectorOption{{"-vector", "0x1f", "-launch", "GAME.EXE"},
                     -1,
                     "ERROR: vector 0x1f cannot be used: it is a BIOS data pointer, not a "
                     "routine.\n"},
        VectorOption{{"-vector", "0x41", "-launch", "GAME.EXE"},
                     -1,
                     "ERROR: vector 0x41 cannot be used: it is a BIOS data pointer, not a "
                     "routine.\n"},
        VectorOption{{"-vector", "0x43", "-launch", "GAME.EXE"},
                     -1,
                     "ERROR: vector 0x43 cannot be used: it is a BIOS data pointer, not a "
                     "routine.\n"},
        VectorOption{{"-vector", "0x46", "-launch", "GAME.EXE"},
                     -1,
                     "ERROR: vector 0x46 cannot be used: it is a BIOS data pointer, not a "
                     "routine.\n"}),
    [](const testing::TestParamInfo<VectorOption> &info) {
        // GoogleTest wants names that are unique within the suite and made of letters, digits and
        // underscores. These cases have no name field, so the arguments and the index supply one.
        return words_name(info.param.args, info.index);
    });

} // namespace
