// The launcher's spine: option lookup, the block's reset, the vector and its handler, and the
// launch of the game, against the simulated DOS.
#include "launch_fixture.h"

#include <algorithm>
#include <errno.h>
#include <string.h>
#include <sstream>

namespace
{

const char kWarning[] = "Warning: no NULL or iret interrupt vectors were found between 0x60 and "
                        "0x65\nYou can specify a vector with the -vector 0x<num> parameter.\n"
                        "Press a key to continue, Esc to stop.\nUsing default vector 0x66\n";
const char kUsage[] =
    "Usage: QUILLRUN [-scale X,Y] [-wheel UP,DOWN | -nowheel] [-vector 0x<num>]\n"
    "                [-noumb] [-nocarry] -launch GAME.EXE [the game's arguments]\n";
const char kVectorForm[] =
    "Use -vector 0x<num> with a free vector from 0x30 to 0xFF, but not 0x33, 0x41,\n"
    "0x43, 0x46 or 0x70 to 0x77; without -vector the first free one of 0x60 to 0x66\n"
    "is taken.\nThe game was not started.\n";

// --- CheckParm ---

struct OptionCase {
    const char *arg;
    bool carries;
};

class CheckParmTable : public LaunchTest, public ::testing::WithParamInterface<OptionCase>
{
};

TEST_P(CheckParmTable, FirstTokenAfterDelimitersNamesTheOption)
{
    args({"x", GetParam().arg});
    EXPECT_EQ(CheckParm("launch"), GetParam().carries ? 2 : 0) << GetParam().arg;
}

const std::string kLongTail = "-launch/" + std::string(300, 'x');
const std::string kLongPrefix = std::string(200, '-') + "launch";
const std::string kLongToken = "-launch" + std::string(200, 'x');

INSTANTIATE_TEST_SUITE_P(
    Arguments, CheckParmTable,
    ::testing::Values(OptionCase{"-launch", true}, OptionCase{"/LAUNCH", true},
                      OptionCase{"\\launch", true}, OptionCase{"--Launch", true},
                      OptionCase{"launch", true}, OptionCase{"-launch/x", true},
                      OptionCase{"-/\\launch\\", true}, OptionCase{"-launcher", false},
                      OptionCase{"launch.exe", false}, OptionCase{"-launc", false},
                      OptionCase{"-", false}, OptionCase{"", false}, OptionCase{"-x-launch", false},
                      // Longer than any copy buffer: matched in full, nothing overrun.
                      OptionCase{kLongTail.c_str(), true}, OptionCase{kLongPrefix.c_str(), true},
                      OptionCase{kLongToken.c_str(), false}),
    [](const testing::TestParamInfo<OptionCase> &info) {
        return words_name({info.param.arg}, info.index);
    });

TEST_F(LaunchTest, CheckParmReturnsTheLowestPositionAndNeverLooksAtTheProgramName)
{
    args({"a", "/launch", "b", "-launch"});
    EXPECT_EQ(CheckParm("launch"), 2);
    EXPECT_EQ(CheckParm("LAUNCH"), 2);
    EXPECT_EQ(CheckParm("vector"), 0);
    myargv[0] = (char *)"-vector";
    EXPECT_EQ(CheckParm("vector"), 0);
}

// --- The block's reset ---

TEST_F(LaunchTest, ResetLeavesTheGamesLayoutWithSignatureAndUnmappedMaps)
{
    memset(&control, 0x55, sizeof control);
    ResetCONTROL();
    std::vector<uint8_t> b = block_bytes();
    ASSERT_EQ(b.size(), 116u);
    for (size_t i = 0; i < b.size(); i++) {
        uint8_t want = 0;
        if (i == 0)
            want = 0xAD; // id, little-endian
        else if (i == 1)
            want = 0xDE;
        else if ((i >= 32 && i < 102) || i >= 104)
            want = 0x7F; // buttonmap, analogaxesmap, digitalaxesmap
        EXPECT_EQ(b[i], want) << "offset " << i;
    }
    control.buttonmap[2][1] = 1;
    control.digitalaxesmap[1][0] = 2;
    EXPECT_EQ(block_bytes()[32 + 2 * 2 + 1], 1);
    EXPECT_EQ(block_bytes()[104 + 2 * 1 + 0], 2);
}

TEST_F(LaunchTest, TheProgramNameAfterLaunchIsNeverAnOption)
{
    args({"-launch", "VECTOR\\DUKE3D.EXE", "-vector", "0x61"});
    EXPECT_EQ(CheckParm("vector"), 3);
    args({"-launch", "HELP\\DUKE3D.EXE", "-help"});
    EXPECT_EQ(CheckParm("help"), 3) << "the game's own";
    args({"/vector", "-launch", "-vector", "0x61"});
    EXPECT_EQ(CheckParm("vector"), 1);
    args({"-launch", "-launch", "x"});
    EXPECT_EQ(CheckParm("launch"), 1);
    args({"-launch", "/?"});
    EXPECT_EQ(CheckParm("?"), 0);
}

// --- Vector choice and installation ---

enum Owner { NONE, NUL, IRET, CODE, SEGONLY_CODE, SEGONLY_IRET };

// Gives vector n the owner `o`: NUL leaves it 0:0; SEGONLY_* has offset 0 and a segment.
void own(uint8_t n, Owner o)
{
    switch (o) {
    case IRET:
        dossim_iret_vector(n);
        break;
    case CODE:
        dossim_occupy_vector(n);
        break;
    case SEGONLY_CODE:
    case SEGONLY_IRET:
        *dossim_byte(0x5000 + n, 0) = o == SEGONLY_IRET ? 0xCF : 0x55;
        dossim_set_ivt(n, MK_FP(0x5000 + n, 0));
        break;
    default:
        break;
    }
}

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
    for (size_t i = 0; i < GetParam().owners.size(); i++)
        own((uint8_t)(0x60 + i), GetParam().owners[i]);
    std::vector<uint8_t> before = dossim_ivt_snapshot();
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
    for (int n = 0; n < 256; n++) {
        if (memcmp(&now[4 * n], &before[4 * n], 4) != 0)
            changed.push_back(n);
    }
    EXPECT_EQ(changed, (std::vector<int>{0x23, 0x24, GetParam().chosen}));
    EXPECT_EQ(dossim_setvect_calls, 3);
    EXPECT_EQ(out, "");
    EXPECT_EQ(dossim_getch_calls, 0);

    ShutdownCONTROL();
    EXPECT_EQ(dossim_ivt_snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, VectorScan,
    ::testing::Values(ScanCase{"AllNull", {}, 0x60}, ScanCase{"FirstTaken", {CODE}, 0x61},
                      ScanCase{"IretCounts", {CODE, IRET}, 0x61},
                      ScanCase{"ZeroOffsetIsNotNull", {SEGONLY_CODE}, 0x61},
                      ScanCase{"ZeroOffsetAtIret", {SEGONLY_IRET, NUL}, 0x60},
                      ScanCase{"LastOne", {CODE, CODE, CODE, CODE, CODE, CODE, IRET}, 0x66}),
    CaseName());

TEST_F(LaunchTest, AllSevenTakenWarnsWaitsForOneKeyAndUses0x66ThenGivesItBack)
{
    for (uint8_t n = 0x60; n <= 0x66; n++)
        own(n, CODE);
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
    EXPECT_EQ(oldcontrolvector, owner);

    ShutdownCONTROL();
    EXPECT_EQ(vec(0x66), owner);
    EXPECT_EQ(dossim_ivt_snapshot(), before);
}

TEST_F(LaunchTest, SetupGivesTheHandlerItsStackAndShutdownTakesEverythingBack)
{
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    SetupCONTROL();
    ASSERT_EQ(control_started, 1);
    ASSERT_NE(control_stack, nullptr);
    EXPECT_EQ(dossim_heap_last_size, 2048u);
    EXPECT_EQ(dossim_heap_live, 1);
    EXPECT_EQ(control_stacksegment, DOSSIM_DATASEG);
    EXPECT_EQ(control_stackpointer, (uint32_t)(uintptr_t)(control_stack + 2040));

    ShutdownCONTROL();
    EXPECT_EQ(control_started, 0);
    EXPECT_EQ(dossim_heap_live, 0);
    EXPECT_EQ(dossim_ivt_snapshot(), before);

    int calls = dossim_setvect_calls;
    ShutdownCONTROL(); // a second time, like one without a setup, does nothing
    EXPECT_EQ(dossim_setvect_calls, calls);
    EXPECT_EQ(dossim_heap_live, 0);
}

// Upper memory is asked for once the break guard is in, so that a break frees it too, and before
// the handler goes on its vector; -noumb, in any spelling, asks for none.
TEST_F(LaunchTest, UpperMemoryIsAskedForUnderTheGuardUnlessNoumb)
{
    struct Case {
        std::vector<std::string> args;
        int reserves;
    };
    const Case cases[] = {{{"-launch", "GAME.EXE"}, 1},
                          {{"-noumb", "-launch", "GAME.EXE"}, 0},
                          {{"/NOUMB", "-launch", "GAME.EXE"}, 0}};
    for (const Case &c : cases) {
        reset_machine();
        args(c.args);
        testing::internal::CaptureStdout();
        LaunchGAME();
        out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(dossim_upper_reserves, c.reserves) << c.args[0];
        if (c.reserves == 0)
            continue;
        std::vector<std::string> calls;
        for (const dossim_int21 &call : dossim_int21_log)
            calls.push_back(call.what);
        auto at = [&](const std::string &what) {
            return std::find(calls.begin(), calls.end(), what) - calls.begin();
        };
        EXPECT_LT(at("setvect 24"), at("upper_reserve"));
        EXPECT_LT(at("upper_reserve"), at("setvect 60"));
    }
}

TEST_F(LaunchTest, NoStackMeansNoHandlerAndNoGame)
{
    dossim_heap_fail_after(0);
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    args({"-launch", "GAME.EXE"});
    testing::internal::CaptureStdout();
    int32_t status = LaunchGAME();
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "ERROR: could not malloc stack\n");
    EXPECT_EQ(control_started, 0);
    EXPECT_TRUE(dossim_runs.empty());
    EXPECT_EQ(dossim_setvect_calls, 0);
    EXPECT_EQ(dossim_ivt_snapshot(), before);
    EXPECT_NE(status, 0);
}

// --- The vector option ---

struct VectorOption {
    std::vector<std::string> args;
    int vector; // -1: refused with the message, kInUse: refused as owned
    const char *message;
};
const int kInUse = -2;

// The refusal of the vector that `text` (the option's value) names, which its owner holds.
std::string in_use(const std::string &text)
{
    char owner[120];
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
    own(0x6E, IRET);
    own(0x43, CODE);
    own(0x67, CODE);
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    args(GetParam().args);
    testing::internal::CaptureStdout();
    int32_t status = LaunchGAME();
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(dossim_getch_calls, 0);
    EXPECT_EQ(dossim_ivt_snapshot(), before);
    if (GetParam().vector < 0) {
        std::string message = GetParam().message;
        if (GetParam().vector == kInUse)
            message = in_use(GetParam().args[1]);
        EXPECT_EQ(out, message + kVectorForm);
        // A line of 80 characters or more wraps on the DOS screen, or leaves a blank line.
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LT(line.size(), 80u) << line;
        EXPECT_TRUE(dossim_runs.empty());
        EXPECT_EQ(dossim_setvect_calls, 0);
        EXPECT_EQ(dossim_heap_live, 0);
        EXPECT_NE(status, 0);
    } else {
        EXPECT_EQ(control.intnum, GetParam().vector);
        EXPECT_EQ(dossim_runs.size(), 1u);
        EXPECT_EQ(out, "\nReturned from GAME.EXE\n\n");
    }
}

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
        return words_name(info.param.args, info.index);
    });

// --- Launching the game ---

struct ArgvCase {
    std::vector<std::string> args;
    std::vector<std::string> game; // what the game receives before "-control" and the address
};

class GameArguments : public LaunchTest, public ::testing::WithParamInterface<ArgvCase>
{
};

TEST_P(GameArguments, AreItsOwnThenControlAndTheBlocksAddress)
{
    args(GetParam().args);
    testing::internal::CaptureStdout();
    LaunchGAME();
    out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(dossim_runs.size(), 1u);
    const dossim_run &run = dossim_runs[0];
    std::vector<std::string> want = GetParam().game;
    want.push_back("-control");
    want.push_back(std::to_string(linear_address(&control)));
    EXPECT_EQ(run.path, want[0]);
    EXPECT_EQ(run.argv, want);
    EXPECT_EQ(dossim_from_linear(std::stoul(run.argv.back())), (void *)&control);
    EXPECT_EQ(out, "\nReturned from " + want[0] + "\n\n");
}

std::vector<std::string> numbered(int n)
{
    std::vector<std::string> v;
    for (int i = 0; i < n; i++)
        v.push_back(std::to_string(i % 10));
    return v;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, GameArguments,
    ::testing::Values(
        ArgvCase{{"-launch", "GAME.EXE", "a", "b"}, {"GAME.EXE", "a", "b"}},
        ArgvCase{{"-launch", "GAME.EXE"}, {"GAME.EXE"}},
        ArgvCase{{"-launch", "GAME.EXE", "-vector", "0x61"}, {"GAME.EXE", "-vector", "0x61"}},
        ArgvCase{{"x", "/Launch", "C:\\DUKE\\D.EXE", "-launch", "/c"},
                 {"C:\\DUKE\\D.EXE", "-launch", "/c"}},
        ArgvCase{concat({"-launch", "G.COM"}, numbered(35)), concat({"G.COM"}, numbered(35))}),
    [](const testing::TestParamInfo<ArgvCase> &info) {
        return words_name(info.param.args, info.index);
    });

// --- Batch files ---

// Why a name is refused: a batch file without an interpreter, or a file that is no program.
enum Refusal { RUNS, NO_COMSPEC, NOT_A_PROGRAM };

struct BatchCase {
    const char *name;
    const char *comspec;          // null: not set
    std::vector<std::string> run; // empty: refused
    Refusal refusal = RUNS;
};

class BatchFile : public LaunchTest, public ::testing::WithParamInterface<BatchCase>
{
};

TEST_P(BatchFile, RunsThroughTheCommandInterpreterWithTheGamesArguments)
{
    const BatchCase &c = GetParam();
    if (c.comspec != nullptr)
        setenv("COMSPEC", c.comspec, 1);
    else
        unsetenv("COMSPEC");
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    args({"-launch", c.name, "-map", "e1l1"});
    testing::internal::CaptureStdout();
    int32_t status = LaunchGAME();
    out = testing::internal::GetCapturedStdout();
    unsetenv("COMSPEC");
    EXPECT_EQ(dossim_ivt_snapshot(), before);
    if (c.run.empty()) {
        if (c.refusal == NO_COMSPEC)
            EXPECT_EQ(out, std::string("ERROR: ") + c.name +
                               " is a batch file,\nwhich runs through the command interpreter "
                               "that COMSPEC names, but COMSPEC\nis not set to a program (e.g. "
                               "C:\\COMMAND.COM).\nThe game was not started.\n");
        else
            EXPECT_EQ(out, std::string("ERROR: ") + c.name +
                               " is not a program (a .COM, .EXE or .BAT file).\n"
                               "The game was not started.\n");
        EXPECT_TRUE(dossim_runs.empty());
        EXPECT_EQ(dossim_setvect_calls, 0);
        EXPECT_NE(status, 0);
        return;
    }
    std::vector<std::string> want = c.run;
    for (const char *word : {"-map", "e1l1", "-control"})
        want.push_back(word);
    want.push_back(std::to_string(linear_address(&control)));
    ASSERT_EQ(dossim_runs.size(), 1u);
    EXPECT_EQ(dossim_runs[0].path, want[0]);
    EXPECT_EQ(dossim_runs[0].argv, want);
    EXPECT_EQ(out, std::string("\nReturned from ") + c.name + "\n\n");
}

INSTANTIATE_TEST_SUITE_P(
    Names, BatchFile,
    ::testing::Values(
        BatchCase{"GO.BAT", "Z:\\COMMAND.COM", {"Z:\\COMMAND.COM", "/C", "GO.BAT"}},
        BatchCase{"c:\\duke\\go.bat", "C:\\4DOS.COM", {"C:\\4DOS.COM", "/C", "c:\\duke\\go.bat"}},
        BatchCase{"GO.BAT", nullptr, {}, NO_COMSPEC}, BatchCase{"GO.Bat", "", {}, NO_COMSPEC},
        // Programs go to DOS as they are (a name without an extension: ProgramLookup).
        BatchCase{"GO.EXE", "Z:\\COMMAND.COM", {"GO.EXE"}},
        BatchCase{"..\\duke\\game.com", nullptr, {"..\\duke\\game.com"}},
        // DOS would load any other file as machine code, and hang.
        BatchCase{"GO.BATX", nullptr, {}, NOT_A_PROGRAM},
        BatchCase{"DUKE3D.CFG", "Z:\\COMMAND.COM", {}, NOT_A_PROGRAM},
        BatchCase{"C:\\DUKE3D.EXE\\README.TXT", nullptr, {}, NOT_A_PROGRAM}),
    [](const testing::TestParamInfo<BatchCase> &info) {
        const char *comspec = info.param.comspec;
        return words_name({info.param.name, comspec == nullptr   ? "NoComspec"
                                            : comspec[0] == '\0' ? "EmptyComspec"
                                                                 : comspec},
                          info.index);
    });

// --- A name without an extension ---

struct LookupCase {
    const char *name;
    const char *game;                // as typed after -launch
    std::vector<const char *> files; // what find-first finds, a path where it has one
    const char *path;                // PATH
    const char *runs;                // what is run (COMSPEC for a batch file); null: refused
    const char *refusal = "";        // the message, when refused
};

class ProgramLookup : public LaunchTest, public ::testing::WithParamInterface<LookupCase>
{
  protected:
    void SetUp() override
    {
        LaunchTest::SetUp();
        host_path_ = getenv("PATH") != nullptr ? getenv("PATH") : "";
    }
    // The host's own PATH back, for the host's programs (the fixture's clean-up among them).
    void TearDown() override
    {
        setenv("PATH", host_path_.c_str(), 1);
        LaunchTest::TearDown();
    }

  private:
    std::string host_path_;
};

TEST_P(ProgramLookup, FindsWhatCommandComWouldAndNeverRunsAFileOrADevice)
{
    const LookupCase &c = GetParam();
    for (const char *file : c.files)
        dossim_add_entry(file, 0);
    setenv("PATH", c.path, 1);
    setenv("COMSPEC", "C:\\COMMAND.COM", 1);
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    args({"-launch", c.game, "-map", "e1l1"});
    testing::internal::CaptureStdout();
    int32_t status = LaunchGAME();
    out = testing::internal::GetCapturedStdout();
    unsetenv("COMSPEC");
    EXPECT_EQ(dossim_ivt_snapshot(), before);
    if (c.runs == nullptr) {
        EXPECT_EQ(out, std::string("ERROR: ") + c.refusal + "\nThe game was not started.\n");
        EXPECT_TRUE(dossim_runs.empty());
        EXPECT_EQ(dossim_setvect_calls, 0);
        EXPECT_EQ(status, LAUNCH_FAILURE);
        return;
    }
    ASSERT_EQ(dossim_runs.size(), 1u) << out;
    EXPECT_EQ(dossim_runs[0].path, c.runs);
    std::string last = dossim_runs[0].argv.at(dossim_runs[0].argv.size() - 5);
    EXPECT_EQ(strcmp(c.runs, "C:\\COMMAND.COM") == 0 ? last : std::string(c.runs), last);
    EXPECT_EQ(out, std::string("\nReturned from ") + c.game + "\n\n") << "the name as typed";
}

INSTANTIATE_TEST_SUITE_P(
    Names, ProgramLookup,
    ::testing::Values(
        LookupCase{"ExeInTheCurrentDirectory", "DUKE3D", {"DUKE3D.EXE"}, "", "DUKE3D.EXE"},
        LookupCase{"ComBeforeExe", "game", {"GAME.EXE", "GAME.COM"}, "", "game.COM"},
        LookupCase{"BatchFileThroughComspec", "GO", {"GO.BAT"}, "", "C:\\COMMAND.COM"},
        LookupCase{"CurrentDirectoryBeforePath",
                   "GAME",
                   {"C:\\BIN\\GAME.COM", "GAME.EXE"},
                   "C:\\BIN",
                   "GAME.EXE"},
        LookupCase{"EachPathDirectoryWholeInTurn",
                   "GAME",
                   {"C:\\TOOLS\\GAME.COM", "C:\\BIN\\GAME.BAT"},
                   "C:\\BIN\\;C:\\TOOLS",
                   "C:\\COMMAND.COM"},
        LookupCase{"LastPathDirectory",
                   "GAME",
                   {"C:\\TOOLS\\GAME.EXE"},
                   "C:\\BIN;;C:\\TOOLS",
                   "C:\\TOOLS\\GAME.EXE"},
        LookupCase{"WhereAPathPoints",
                   "C:\\GAMES.D\\DUKE3D",
                   {"C:\\GAMES.D\\DUKE3D.EXE"},
                   "",
                   "C:\\GAMES.D\\DUKE3D.EXE"},
        LookupCase{"APathIsNotSearchedAlongPath",
                   "DUKE\\GAME",
                   {"C:\\BIN\\DUKE\\GAME.EXE"},
                   "C:\\BIN",
                   nullptr,
                   "found no program for DUKE\\GAME:\n  no .COM, .EXE or .BAT file of that name in "
                   "its folder."},
        LookupCase{
            "ATextFileWithoutExtension",
            "README",
            {"README"},
            "",
            nullptr,
            "found no program for README:\n  no .COM, .EXE or .BAT file of that name here or "
            "along PATH."},
        LookupCase{"Nul", "NUL", {"NUL.COM"}, "", nullptr, "NUL is a DOS device, not a program."},
        LookupCase{"ConInAnyCase", "con", {}, "", nullptr, "con is a DOS device, not a program."},
        LookupCase{"AuxWithAnExtension",
                   "AUX.EXE",
                   {"AUX.EXE"},
                   "",
                   nullptr,
                   "AUX.EXE is a DOS device, not a program."},
        LookupCase{"PrnInAFolder",
                   "C:\\DUKE\\PRN",
                   {},
                   "",
                   nullptr,
                   "C:\\DUKE\\PRN is a DOS device, not a program."},
        LookupCase{"SerialPort", "COM1", {}, "", nullptr, "COM1 is a DOS device, not a program."},
        LookupCase{"PrinterPort", "lpt9", {}, "", nullptr, "lpt9 is a DOS device, not a program."},
        LookupCase{"Clock", "CLOCK$", {}, "", nullptr, "CLOCK$ is a DOS device, not a program."},
        LookupCase{"NoSuchPort", "COM10", {"COM10.EXE"}, "", "COM10.EXE"}),
    CaseName());

TEST_F(LaunchTest, MoreArgumentsThanTheGamesVectorHoldsAreRefusedNotCut)
{
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    args(concat({"-launch", "G.COM"}, numbered(36)));
    testing::internal::CaptureStdout();
    int32_t status = LaunchGAME();
    out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(dossim_runs.empty());
    EXPECT_EQ(out, "ERROR: could not run G.COM:\n  more than 35 arguments for the game\n");
    EXPECT_NE(status, 0);
    EXPECT_EQ(dossim_ivt_snapshot(), before);
    EXPECT_EQ(dossim_heap_live, 0);
    // Through the command interpreter, "/C" and the batch file's name take two more.
    setenv("COMSPEC", "C:\\COMMAND.COM", 1);
    args(concat({"-launch", "G.BAT"}, numbered(34)));
    testing::internal::CaptureStdout();
    status = LaunchGAME();
    out = testing::internal::GetCapturedStdout();
    unsetenv("COMSPEC");
    EXPECT_TRUE(dossim_runs.empty());
    EXPECT_EQ(out, "ERROR: could not run G.BAT:\n  more than 33 arguments for the game\n");
}

TEST_F(LaunchTest, NoLaunchOptionOrNoProgramNameTouchesNoVector)
{
    own(0x60, CODE);
    for (const std::vector<std::string> &words :
         {std::vector<std::string>{"-vector", "0x61"}, std::vector<std::string>{"-launch"}}) {
        std::vector<uint8_t> before = dossim_ivt_snapshot();
        args(words);
        testing::internal::CaptureStdout();
        int32_t status = LaunchGAME();
        out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, words[0] == "-launch"
                           ? "ERROR: -launch needs the game's program, e.g. -launch DUKE3D.EXE\n"
                           : std::string("No program to launch\n") + kUsage +
                                 "QUILLRUN /? tells more.\n");
        EXPECT_NE(status, 0);
        EXPECT_TRUE(dossim_runs.empty());
        EXPECT_EQ(dossim_setvect_calls, 0);
        EXPECT_EQ(dossim_ivt_snapshot(), before);
        EXPECT_EQ(dossim_heap_live, 0);
    }
}

struct HintCase {
    std::vector<std::string> args;
    const char *named; // "": none
};

class NoProgramHint : public LaunchTest, public ::testing::WithParamInterface<HintCase>
{
};

TEST_P(NoProgramHint, NamesTheFirstOptionQuillrunDoesNotKnow)
{
    args(GetParam().args);
    testing::internal::CaptureStdout();
    EXPECT_NE(LaunchGAME(), 0);
    out = testing::internal::GetCapturedStdout();
    std::string named = GetParam().named;
    EXPECT_EQ(out, "No program to launch\n" +
                       (named.empty() ? "" : "Quillrun does not know the option " + named + ".\n") +
                       kUsage + "QUILLRUN /? tells more.\n");
    EXPECT_TRUE(dossim_runs.empty());
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, NoProgramHint,
    ::testing::Values(HintCase{{"-lauch", "DUKE3D.EXE"}, "-lauch"},
                      HintCase{{"-vector", "0x61", "/VECTOR", "/x", "-y"}, "/x"},
                      HintCase{{"/?x"}, "/?x"}, HintCase{{"--launcher"}, "--launcher"},
                      // The vector option's value belongs to it; bare words and lone
                      // delimiters are no options.
                      HintCase{{"-vector", "-x"}, ""}, HintCase{{"DUKE3D.EXE", "-", "/\\"}, ""},
                      HintCase{{"-HELP/x", "\\vector", "0x61"}, ""},
                      HintCase{{"-nowheel", "-wheel", "-a,-b", "-c"}, "-c"}),
    [](const testing::TestParamInfo<HintCase> &info) {
        return words_name(info.param.args, info.index);
    });

struct SpawnFailure {
    const char *name;
    int error;
    const char *reason;
};

class GameCannotRun : public LaunchTest, public ::testing::WithParamInterface<SpawnFailure>
{
};

TEST_P(GameCannotRun, IsReportedWithTheReasonAndTheVectorIsRestored)
{
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    dossim_spawn_errno = GetParam().error;
    args({"-launch", "DUKE3D.EXE", "-map", "e1l1.map"});
    testing::internal::CaptureStdout();
    int32_t status = LaunchGAME();
    out = testing::internal::GetCapturedStdout();
    // No "Returned from" line: a game that never started did not return.
    EXPECT_EQ(out, std::string("ERROR: could not run DUKE3D.EXE:\n  ") + GetParam().reason + "\n");
    EXPECT_NE(status, 0);
    EXPECT_EQ(control_started, 0);
    EXPECT_EQ(dossim_ivt_snapshot(), before);
    EXPECT_EQ(dossim_heap_live, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, GameCannotRun,
    ::testing::Values(SpawnFailure{"NotFound", ENOENT, "program not found"},
                      SpawnFailure{"NoMemory", ENOMEM, "not enough memory"},
                      SpawnFailure{"NotAProgram", ENOEXEC, "not a program DOS can run"},
                      SpawnFailure{"AccessDenied", EACCES, "access denied"},
                      SpawnFailure{"OtherError", EIO, "DOS refused to run it"}),
    CaseName());

TEST_F(LaunchTest, ACommandTailOver126CharactersIsReportedAsSuch)
{
    // With " -control" and the address, the tail is well over 126 characters.
    std::string arg(120, 'a');
    args({"-launch", "G.EXE", arg});
    testing::internal::CaptureStdout();
    int32_t status = LaunchGAME();
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "ERROR: could not run G.EXE:\n  its command line is longer than 126 "
                   "characters\n");
    EXPECT_NE(status, 0);
}

TEST_F(LaunchTest, LaunchReturnsTheGamesExitCode)
{
    for (int code : {0, 1, 7, 255}) {
        dossim_spawn_exit = code;
        args({"-launch", "GAME.EXE"});
        testing::internal::CaptureStdout();
        EXPECT_EQ(LaunchGAME(), code);
        testing::internal::GetCapturedStdout();
    }
}

} // namespace
