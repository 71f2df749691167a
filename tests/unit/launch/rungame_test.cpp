// Launching the game: its arguments, batch files, a name without an extension, and a game
// that cannot run, against the simulated DOS.
#include "launch_fixture.h"

#include <errno.h>
#include <string.h>

namespace
{

// The game's launch outside a table of cases.
class RunGame : public LaunchTest
{
};

// --- Launching the game ---

struct ArgvCase {
    // The launcher's own words after its program name. The game begins at the word after the first
    // launch switch, so words before it are dropped and a second "-launch" stays with the game.
    std::vector<std::string> args;
    std::vector<std::string> game; // what the game receives before "-control" and the address
};

// The value-parameterised form lets one test body check each command line, with a fresh fixture
// for each.
class GameArguments : public LaunchTest, public ::testing::WithParamInterface<ArgvCase>
{
};

// Runs the launcher once and compares the whole argument vector with the expected one, so an
// added, lost or reordered word fails as much as a changed one. The game's path must also equal
// its own first argument.
TEST_P(GameArguments, AreItsOwnThenControlAndTheBlocksAddress)
{
    args(GetParam().args);
    testing::internal::CaptureStdout();
    LaunchGAME();
    out = testing::internal::GetCapturedStdout();
    // This must stop the test on failure, since the next line reads the first recorded run.
    ASSERT_EQ(dossim_runs.size(), 1u);
    const dossim_run &run = dossim_runs[0];
    std::vector<std::string> want = GetParam().game;
    want.push_back("-control");
    // The address travels as decimal text. For "GAME.EXE a b" the game receives GAME.EXE, a, b,
    // -control and this number.
    want.push_back(std::to_string(linear_address(&control)));
    EXPECT_EQ(run.path, want[0]);
    EXPECT_EQ(run.argv, want);
    // Goes the other way as the game would: the last word is parsed as a number and must lead back
    // to the same block, which a mere comparison of texts does not show.
    EXPECT_EQ(dossim_from_linear(std::stoul(run.argv.back())), (void *)&control);
    EXPECT_EQ(out, "\nReturned from " + want[0] + "\n\n");
}

// Gives n one-digit words, 0 to 9 over and over. Each costs only two characters with its space, so
// 35 of them take 70, and a test of the argument count does not run into the 126-character limit
// of the command tail.
std::vector<std::string> numbered(int n)
{
    std::vector<std::string> v;
    for (int i = 0; i < n; i++)
        v.push_back(std::to_string(i % 10));
    return v;
}

// The first list is taken by value, so appending to it leaves the caller's list alone.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The fourth case shows that the switch may begin with a slash and be in mixed case, and that only
// its first occurrence counts. The last case holds exactly 35 arguments, the most that are
// accepted; 36 are refused in a test further down.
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
        // GoogleTest needs a unique name for each case, so the index goes in with the words.
        return words_name(info.param.args, info.index);
    });

// --- Batch files ---

// Why a name is refused: a batch file without an interpreter, or a file that is no program.
enum Refusal { RUNS, NO_COMSPEC, NOT_A_PROGRAM };

// One name to launch under one setting of COMSPEC. The list of words holds only what differs
// between cases; the test appends the common tail.
struct BatchCase {
    const char *name;
    const char *comspec;          // null: not set
    std::vector<std::string> run; // empty: refused
    // Read only when the list above is empty, to choose which of the two messages is expected.
    Refusal refusal = RUNS;
};

class BatchFile : public LaunchTest, public ::testing::WithParamInterface<BatchCase>
{
};

// Covers both outcomes: a launch, where a batch file is handed to the interpreter behind "/C" and
// a program is run directly, and a refusal, where nothing may have been started or hooked.
TEST_P(BatchFile, RunsThroughTheCommandInterpreterWithTheGamesArguments)
{
    const BatchCase &c = GetParam();
    // Unset and set to an empty string are separate cases, since getenv gives null for one and ""
    // for the other. Both must end in the same message.
    if (c.comspec != nullptr)
        setenv("COMSPEC", c.comspec, 1);
    else
        unsetenv("COMSPEC");
    // The interrupt vectors before the launch, compared afterwards on both paths: a run must put
    // back what it changed.
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    args({"-launch", c.name, "-map", "e1l1"});
    testing::internal::CaptureStdout();
    int32_t status = LaunchGAME();
    out = testing::internal::GetCapturedStdout();
    // The environment belongs to the whole process, so the variable is removed before the checks,
    // where a failed ASSERT would leave the function early.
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
        // Stronger than the comparison of vectors, which would also hold if one had been set and
        // then restored: a refusal must come before any vector is touched.
        EXPECT_EQ(dossim_setvect_calls, 0);
        EXPECT_NE(status, 0);
        return;
    }
    // For GO.BAT with Z:\COMMAND.COM the full list is Z:\COMMAND.COM, /C, GO.BAT, -map, e1l1,
    // -control and the address.
    std::vector<std::string> want = c.run;
    for (const char *word : {"-map", "e1l1", "-control"})
        want.push_back(word);
    want.push_back(std::to_string(linear_address(&control)));
    ASSERT_EQ(dossim_runs.size(), 1u);
    EXPECT_EQ(dossim_runs[0].path, want[0]);
    EXPECT_EQ(dossim_runs[0].argv, want);
    // The message names the batch file the player asked for, not the interpreter that was really
    // run.
    EXPECT_EQ(out, std::string("\nReturned from ") + c.name + "\n\n");
}

// The extension is matched whole and in any case: "go.bat" is a batch file, "GO.BATX" is not. It
// is taken from the last part of the path, so the ".EXE" in a folder's name does not make
// README.TXT a program.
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
        // A null pointer cannot become a string, and an empty one would add nothing to the name,
        // so each gets a word of its own.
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
    // For a batch file this is the interpreter's path, because that is the program DOS is given.
    const char *runs;                // what is run (COMSPEC for a batch file); null: refused
    const char *refusal = "";        // the message, when refused
};

// The launcher searches the process's real PATH, so these tests must replace it and put it back.
class ProgramLookup : public LaunchTest, public ::testing::WithParamInterface<LookupCase>
{
  protected:
    void SetUp() override
    {
        LaunchTest::SetUp();
        // Copied into a string because a later setenv may invalidate the pointer getenv returned.
        // An unset PATH is kept as "", and comes back as an empty one.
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

// Places the listed files in the simulated DOS, launches the bare name and checks which program
// was chosen, or that the refusal gives the right reason.
TEST_P(ProgramLookup, FindsWhatCommandComWouldAndNeverRunsAFileOrADevice)
{
    const LookupCase &c = GetParam();
    for (const char *file : c.files)
        dossim_add_entry(file, 0);
    setenv("PATH", c.path, 1);
    // Set in each case, so a batch file never fails for want of an interpreter, and this path as
    // the program run marks a batch file.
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
    // Four words close the list: -map, e1l1, -control and the address. The fifth from the end is
    // therefore the program itself when it is run directly.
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

// One argument over the limit must stop the launch with a message, since a shortened list would
// start the game with other options than the player typed.
TEST_F(RunGame, MoreArgumentsThanTheGamesVectorHoldsAreRefusedNotCut)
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
    // The refusal must also give back memory taken from the simulated DOS heap on the way.
    EXPECT_EQ(dossim_heap_live, 0);
    // Through the command interpreter, "/C" and the batch file's name take two more.
    setenv("COMSPEC", "C:\\COMMAND.COM", 1);
    // 34 arguments, "/C" and G.BAT make 36, one over the limit of 35, so the message for a batch
    // file names 33.
    args(concat({"-launch", "G.BAT"}, numbered(34)));
    testing::internal::CaptureStdout();
    status = LaunchGAME();
    out = testing::internal::GetCapturedStdout();
    unsetenv("COMSPEC");
    EXPECT_TRUE(dossim_runs.empty());
    EXPECT_EQ(out, "ERROR: could not run G.BAT:\n  more than 33 arguments for the game\n");
}

// An errno value for the simulated spawn to fail with, and the words the player must then see.
struct SpawnFailure {
    const char *name;
    int error;
    const char *reason;
};

class GameCannotRun : public LaunchTest, public ::testing::WithParamInterface<SpawnFailure>
{
};

// Unlike a refusal, this failure comes from the attempt to run the game, so the launcher has to
// undo its preparations: the vectors, the heap and the started state are all checked.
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

// EIO has no wording of its own and stands for errors outside the four named ones.
INSTANTIATE_TEST_SUITE_P(
    Errors, GameCannotRun,
    ::testing::Values(SpawnFailure{"NotFound", ENOENT, "program not found"},
                      SpawnFailure{"NoMemory", ENOMEM, "not enough memory"},
                      SpawnFailure{"NotAProgram", ENOEXEC, "not a program DOS can run"},
                      SpawnFailure{"AccessDenied", EACCES, "access denied"},
                      SpawnFailure{"OtherError", EIO, "DOS refused to run it"}),
    CaseName());

TEST_F(RunGame, ACommandTailOver126CharactersIsReportedAsSuch)
{
    // With " -control" and the address, the tail is well over 126 characters.
    std::string arg(120, 'a');
    // A space and 120 letters, then " -control" with 9 characters, already make 130 before the
    // address is added.
    args({"-launch", "G.EXE", arg});
    testing::internal::CaptureStdout();
    int32_t status = LaunchGAME();
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "ERROR: could not run G.EXE:\n  its command line is longer than 126 "
                   "characters\n");
    EXPECT_NE(status, 0);
}

// The game's exit code must pass through unchanged, so that a batch file around the launcher can
// test it.
TEST_F(RunGame, LaunchReturnsTheGamesExitCode)
{
    // 255 is the largest code a DOS program can return, and must not come back as -1. The launches
    // share one fixture, so each must also leave the launcher able to start again.
    for (int code : {0, 1, 7, 255}) {
        dossim_spawn_exit = code;
        args({"-launch", "GAME.EXE"});
        testing::internal::CaptureStdout();
        EXPECT_EQ(LaunchGAME(), code);
        // Ends the capture and drops the text; GoogleTest allows only one capture of stdout at a
        // time, so the next round could not begin without this.
        testing::internal::GetCapturedStdout();
    }
}

} // namespace
