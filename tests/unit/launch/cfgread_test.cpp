// The one pass over the configuration file against the per-key reading it replaces: the same
// block, the same scales and the same answer to every question, on the players' real files, the
// project's own and files made to catch a difference of the format's corners.
#include "launch_fixture.h"

#include "cfg_reference.h"

namespace
{

struct FileCase {
    const char *name;
    std::string text;
};

// Keeps the test's name readable.
std::string case_name(const testing::TestParamInfo<FileCase> &info)
{
    return info.param.name;
}

const std::string kKeys = "[KeyDefinitions]\nMove_Forward = \"Up\" \"Kpad8\"\nFire = \"Ctrl\"\n"
                          "Open = \"Space\"\nPrevious_Weapon = \"\"\nNext_Weapon = \"\"\n";

std::string many_keys(int n)
{
    std::string s = "[KeyDefinitions]\n";
    for (int i = 0; i < n; i++)
        s += "Function_" + std::to_string(i) + " = \"\"\n";
    return s;
}

class OnePass : public LaunchTest, public ::testing::WithParamInterface<FileCase>
{
};

TEST_P(OnePass, GivesWhatThePerKeyReadingGives)
{
    ASSERT_EQ(start_device("DUKE3D.CFG", GetParam().text), 0) << out;
    EXPECT_EQ(mapping_differences(launcher_mapping(), reference_mapping()), "");
    EXPECT_EQ(reading_differences(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Corners, OnePass,
    ::testing::Values(
        FileCase{"ControlsFirst", "[Controls]\nMouseButton0 = \"Fire\"\nMouseButton1 = Open\n"
                                  "MouseAnalogScale0 = 131072\n" +
                                      kKeys},
        FileCase{"KeysFirst", kKeys + "[Controls]\nMouseButton0 = \"Fire\"\n"
                                      "MouseButtonClicked2 = Next_Weapon\n"},
        FileCase{"OtherCases", "[CONTROLS]\nmousebutton0 = Fire\nMOUSEBUTTON1 = open\n"
                               "[keydefinitions]\nFire=\"\"\nOpen=\"\"\n"},
        FileCase{"FirstHeaderOnly", "[Controls]\nMouseButton2 = Fire\n[Other]\n[Controls]\n"
                                    "MouseButton0 = Fire\n" +
                                        kKeys + "[KeyDefinitions]\nExtra = \"\"\n"},
        FileCase{"FirstEntryOnly", "[Controls]\nMouseButton0 = Open\nMouseButton0 = Fire\n" +
                                       kKeys + "Fire = again\n"},
        FileCase{"BrokenHeaderEnds", "[Controls]\nMouseButton0 = Fire\n[broken\n"
                                     "MouseButton1 = Fire\n" +
                                         kKeys + "[oops\nLate = \"\"\n"},
        FileCase{"HeaderWithBlanksOrTail", "[ Controls ]\nMouseButton0 = Fire\n"
                                           "  [Controls] tail ; x\nMouseButton1 = Fire\n" +
                                               kKeys},
        FileCase{"EmptyNameEndsNames", "[Controls]\nMouseButton0 = Next_Weapon\n"
                                       "[KeyDefinitions]\nFire=\"\"\n=\"\"\nNext_Weapon=\"\"\n"},
        FileCase{"CommentsAndStrays", "[Controls]\n;MouseButton0 = Open\nMouseButton0 = Fire\n"
                                      "[KeyDefinitions]\n# Fire = x\nstray words\n\nOpen : 1\n"
                                      "Fire = 2 ; c\n"},
        FileCase{"QuotesAndComments",
                 "[Controls]\nMouseButton0 = \"Fi\"\"re\" ; c\nMouseButton1 = \"a;b\" # c\n"
                 "MouseButton2 = \"He said \\\"hi\\\"\"\nMouseButtonClicked0 = \"\n"
                 "MouseButtonClicked1 = \"x\" y \"z\"\nMouseButtonClicked2 = #1\n"
                 "MouseAnalogScale0 = \"  512  \"\nMouseAnalogScale1 = -300xyz\n" +
                     kKeys},
        FileCase{"SeparatorsAndBlanks", "[Controls]\nMouseButton0: Fire\nMouseButton1 =\n"
                                        "  MouseButton2   =   Open  \nMouseButtonClicked0 : a=b\n"
                                        "MouseButton0 x = Open\n" +
                                            kKeys},
        FileCase{"HighBytesAreBlanks", "[Controls]\nMouseButton0 = \x82"
                                       "Fire\x82\n"
                                       "MouseButton1\x82 = Open\n[KeyDefinitions]\n"
                                       "Fire\x82 = \"\"\n\x82Open = \"\"\n"},
        FileCase{"CrLf", "[Controls]\r\nMouseButton0 = Fire\r\nMouseAnalogScale1 = 1024\r\n"
                         "[KeyDefinitions]\r\nOpen = \"\"\r\nFire = \"\"\r\n"},
        FileCase{"LongValuesAndNames", "[Controls]\nMouseButton0 = " + std::string(150, 'F') +
                                           "\nMouseButton1 = \"" + std::string(120, 'q') +
                                           "\"\"x\"\nMouseAnalogScale0 = " + std::string(70, '9') +
                                           "\n[KeyDefinitions]\n" + std::string(99, 'F') +
                                           " = 1\n" + std::string(150, 'F') + "x = 2\n"},
        FileCase{"LongLinePieces", "[Controls]\nMouseButton0 = " + std::string(600, 'x') + "\n" +
                                       "Note = " + std::string(505, 'n') + "[Keys\n" +
                                       "MouseButton1 = Fire\n" + kKeys},
        FileCase{"KeyInALaterPiece",
                 "[Controls]\nJunk = " + std::string(504, 'j') + "MouseButton0 = Fire\n" + kKeys},
        FileCase{"NamesPastTheCodes", "[Controls]\nMouseButton0 = Function_63\n"
                                      "MouseButton1 = Function_64\nMouseButton2 = Function_70\n" +
                                          many_keys(80)},
        FileCase{"DuplicateNames", "[Controls]\nMouseButton0 = Fire\n[KeyDefinitions]\n"
                                   "Open = 1\nFire = 2\nFire = 3\nNULL = 4\n"},
        FileCase{"NoSections", "MouseButton0 = Fire\nFire = 1\n"},
        FileCase{"EntriesBeforeTheHeaders", "MouseButton0 = Open\nOpen = 1\n[Controls]\n" + kKeys},
        FileCase{"Empty", ""}),
    case_name);

// The players' files and the project's own, each as its game names it.
struct RealCase {
    const char *name;
    const char *fixture;
    const char *as;
    bool real;
};

class OnePassOnRealFiles : public LaunchTest, public ::testing::WithParamInterface<RealCase>
{
};

TEST_P(OnePassOnRealFiles, GivesWhatThePerKeyReadingGives)
{
    const RealCase &c = GetParam();
    if (c.real && !have_real_fixtures())
        GTEST_SKIP() << no_real_fixtures();
    std::string text = read_file(c.real ? real_fixture(c.fixture) : own_fixture(c.fixture));
    ASSERT_FALSE(text.empty()) << c.fixture;
    ASSERT_EQ(start_device(c.as, text), 0) << out;
    EXPECT_EQ(mapping_differences(launcher_mapping(), reference_mapping()), "");
    EXPECT_EQ(reading_differences(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, OnePassOnRealFiles,
    ::testing::Values(
        RealCase{"DukeSetup", "real-cfg/duke3d-dos-setup.cfg", "DUKE3D.CFG", true},
        RealCase{"Duke56Keys", "real-cfg/duke3d-56-keys.cfg", "DUKE3D.CFG", true},
        RealCase{"DukeBlankFirstLine", "real-cfg/duke3d-lf-blank-first-line.cfg", "DUKE3D.CFG",
                 true},
        RealCase{"DukePort18Keys", "real-cfg/duke3d-port-18-keys.cfg", "DUKE3D.CFG", true},
        RealCase{"DukePortControlsFirst", "real-cfg/duke3d-port-controls-first.cfg", "DUKE3D.CFG",
                 true},
        RealCase{"DukePortUnknownKeys", "real-cfg/duke3d-port-unknwn-keys.cfg", "DUKE3D.CFG", true},
        RealCase{"BloodSetup", "real-cfg/blood-dos-setup.cfg", "BLOOD.CFG", true},
        RealCase{"SwBrokenHeader", "real-cfg/sw-port-broken-header.cfg", "SW.CFG", true},
        RealCase{"OwnDuke", "duke3d.cfg", "DUKE3D.CFG", false},
        RealCase{"OwnSw", "sw.cfg", "SW.CFG", false}),
    [](const testing::TestParamInfo<RealCase> &info) { return std::string(info.param.name); });

// Without a configuration file every answer is the default, as the per-key reading's is.
TEST_F(LaunchTest, OnePassWithoutAFileGivesTheDefaults)
{
    ASSERT_EQ(start_device("", ""), 0) << out;
    EXPECT_EQ(mapping_differences(launcher_mapping(), reference_mapping()), "");
    EXPECT_EQ(reading_differences(), "");
}

} // namespace
