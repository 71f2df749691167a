// The option lookup and the hint after a command line without the launch option, against the
// simulated DOS.
#include "launch_fixture.h"

namespace
{

// Spelt out here rather than taken from the launcher's usage_line, so a change to the printed text
// fails these tests until it is made here as well.
const char kUsage[] =
    "Usage: QUILLRUN [-scale X,Y] [-wheel UP,DOWN | -nowheel] [-vector 0x<num>]\n"
    "                [-noumb] [-nocarry] -launch GAME.EXE [the game's arguments]\n";

// The option lookup outside a table of cases.
class OptionLookup : public LaunchTest
{
};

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
    // The option stands at position 2, so a match must give its place and not just a yes; 0 means
    // that it is absent.
    args({"x", GetParam().arg});
    EXPECT_EQ(CheckParm("launch"), GetParam().carries ? 2 : 0) << GetParam().arg;
}

// The cases keep only c_str() pointers, so these strings must live as long as the tests. They are
// 308, 206 and 207 characters long; in the last the token runs on past "launch", so it is no
// match.
const std::string kLongTail = "-launch/" + std::string(300, 'x');
const std::string kLongPrefix = std::string(200, '-') + "launch";
const std::string kLongToken = "-launch" + std::string(200, 'x');

// Leading '-', '/' and '\' are skipped and the token ends at the next of them or at the end of the
// word, without regard to case. So "-launch/x" matches, while "-x-launch" has the first token "x",
// and "launch.exe" fails because '.' ends nothing.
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

TEST_F(OptionLookup, CheckParmReturnsTheLowestPositionAndNeverLooksAtTheProgramName)
{
    args({"a", "/launch", "b", "-launch"});
    EXPECT_EQ(CheckParm("launch"), 2);
    EXPECT_EQ(CheckParm("LAUNCH"), 2);
    EXPECT_EQ(CheckParm("vector"), 0);
    myargv[0] = (char *)"-vector";
    EXPECT_EQ(CheckParm("vector"), 0);
}

TEST_F(OptionLookup, TheProgramNameAfterLaunchIsNeverAnOption)
{
    // The word after -launch is the program's name, though its first token here is VECTOR:
    // position 2 is passed over and the real option at 3 is found.
    args({"-launch", "VECTOR\\DUKE3D.EXE", "-vector", "0x61"});
    EXPECT_EQ(CheckParm("vector"), 3);
    args({"-launch", "HELP\\DUKE3D.EXE", "-help"});
    EXPECT_EQ(CheckParm("help"), 3) << "the game's own";
    args({"/vector", "-launch", "-vector", "0x61"});
    EXPECT_EQ(CheckParm("vector"), 1);
    args({"-launch", "-launch", "x"});
    EXPECT_EQ(CheckParm("launch"), 1);
    // Here "/?" stands where the program's name belongs, so it is not the help option.
    args({"-launch", "/?"});
    EXPECT_EQ(CheckParm("?"), 0);
}

TEST_F(OptionLookup, NoLaunchOptionOrNoProgramNameTouchesNoVector)
{
    dossim_occupy_vector(0x60);
    for (const std::vector<std::string> &words :
         {std::vector<std::string>{"-vector", "0x61"}, std::vector<std::string>{"-launch"}}) {
        // Taken anew for each command line. The first has no -launch and the second has nothing
        // after it, so the messages differ, but both must stop before a vector is set or memory is
        // kept.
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

// Only the first vector option owns the word after it: "-x" behind it is a value, but "/x" behind
// the second /VECTOR is named. The -wheel value "-a,-b" is passed over too, so "-c" is the first
// unknown option.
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

} // namespace
