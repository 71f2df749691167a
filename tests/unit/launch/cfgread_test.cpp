// The launcher's pass over the configuration file (its callback on ini_pass) against the
// per-key reading: the same answer to every question the launcher asks, on the players' real
// files, the project's own and files made for what the launcher itself decides: the first
// [controls] header and the first entry of a key, the names' positions and their end, the
// buffer sizes.  That the pass hands over what the per-key reads find, whatever the file, is
// the INI module's own test.
#include "launch_fixture.h"

#include <string.h>

#include "ini/ini.h"

namespace
{

// The [controls] keys tried: those the pass collects, others the launcher may ask for, and
// the same names in other cases, which the pass must not take for its own.
const char *const kKeys[] = {"MouseAnalogScale0",
                             "MouseAnalogScale1",
                             "MouseButton0",
                             "MouseButton1",
                             "MouseButton2",
                             "MouseButtonClicked0",
                             "MouseButtonClicked1",
                             "MouseButtonClicked2",
                             "ControllerType",
                             "mousebutton0",
                             "MOUSEANALOGSCALE1",
                             "MouseButton",
                             ""};
// The button keys, in the order the launcher maps them: key i to buttonmap[i % 3][i / 3].
const char *const kButtons[6] = {"MouseButton0",        "MouseButton1",
                                 "MouseButton2",        "MouseButtonClicked0",
                                 "MouseButtonClicked1", "MouseButtonClicked2"};
// Buffer sizes: the launcher's, ini_getl's, short ones that cut values and quotes, and the
// refused ones.
const int16_t kSizes[] = {CFG_NAMESIZE, 64, 5, 2, 1, 0, -1};
const int kBytes = 600;
const char kFill = 'Z';

// The position of `name` among the keys of [KeyDefinitions] by one ini_getkey per position,
// as translate_gamefunc_str's contract says.
int16_t reference_translate(const char *name)
{
    char key[CFG_NAMESIZE];
    for (int16_t k = 0; k < GAMEFUNC_CODES; k++) {
        if (ini_getkey("KeyDefinitions", k, key, sizeof key, inifile) <= 0)
            break;
        if (strncmp(key, name, sizeof key - 1) == 0)
            return k;
    }
    return GAMEFUNC_NOTFOUND;
}

// Appends a line to `diff` when two buffers of kBytes or two results differ.
void compare(std::string &diff, const std::string &what, const char *got, const char *want,
             long got_result, long want_result)
{
    if (got_result != want_result || memcmp(got, want, kBytes) != 0)
        diff += what + ": \"" + std::string(got, strnlen(got, kBytes)) + "\" (" +
                std::to_string(got_result) + "), not \"" +
                std::string(want, strnlen(want, kBytes)) + "\" (" + std::to_string(want_result) +
                ")\n";
}

// Compares the string and number answers for one key.
void compare_key(std::string &diff, const char *key)
{
    for (int16_t size : kSizes) {
        char got[kBytes], want[kBytes];
        memset(got, kFill, sizeof got);
        memset(want, kFill, sizeof want);
        int16_t g = CFG_GetString(key, "NULL", size > 0 ? got : nullptr, size);
        int16_t w = ini_gets("controls", key, "NULL", size > 0 ? want : nullptr, size, inifile);
        compare(diff, std::string("value of ") + key + ", size " + std::to_string(size), got, want,
                g, w);
    }
    int32_t g = CFG_GetNumber(key, 65554);
    int32_t w = ini_getl("controls", key, 65554, inifile);
    if (g != w)
        diff += std::string("number of ") + key + ": " + std::to_string(g) + ", not " +
                std::to_string(w) + "\n";
}

// Compares translate_gamefunc_str with the per-key lookup for `name`.
void compare_name(std::string &diff, const char *name)
{
    int16_t g = translate_gamefunc_str(name);
    int16_t w = reference_translate(name);
    if (g != w)
        diff += std::string("code of \"") + name + "\": " + std::to_string(g) + ", not " +
                std::to_string(w) + "\n";
}

// Where the one pass's answers (CFG_GetString, CFG_GetNumber, CFG_GetKeyName and
// translate_gamefunc_str) differ from the per-key reading's on `inifile`, every key, buffer size
// and position that matters tried: one line each, "" when they agree.
std::string reading_differences(void)
{
    std::string diff;
    for (const char *key : kKeys)
        compare_key(diff, key);
    // Every position the launcher can ask for and a few past it, in each buffer size, and the
    // name found there looked up; then the names the mapping and the wheel look up.
    for (int16_t k = -1; k < GAMEFUNC_CODES + 4; k++) {
        for (int16_t size : {(int16_t)CFG_NAMESIZE, (int16_t)200, (int16_t)4, (int16_t)1}) {
            char got[kBytes], want[kBytes];
            memset(got, kFill, sizeof got);
            memset(want, kFill, sizeof want);
            int16_t g = CFG_GetKeyName(k, got, size);
            int16_t w = ini_getkey("KeyDefinitions", k, want, size, inifile);
            compare(diff, "key " + std::to_string(k) + ", size " + std::to_string(size), got, want,
                    g, w);
            if (size == 200 && w > 0)
                compare_name(diff, want);
        }
    }
    for (const char *button : kButtons) {
        char value[CFG_NAMESIZE];
        ini_gets("controls", button, "NULL", value, sizeof value, inifile);
        compare_name(diff, value);
    }
    for (const char *name : {"NULL", "", "Previous_Weapon", "Next_Weapon", "Fire", "fire"})
        compare_name(diff, name);
    return diff;
}

struct FileCase {
    const char *name;
    std::string text;
};

const std::string kKeyDefs = "[KeyDefinitions]\nMove_Forward = \"Up\" \"Kpad8\"\nFire = \"Ctrl\"\n"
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
    EXPECT_EQ(reading_differences(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Corners, OnePass,
    ::testing::Values(
        FileCase{"ControlsFirst", "[Controls]\nMouseButton0 = \"Fire\"\nMouseButton1 = Open\n"
                                  "MouseAnalogScale0 = 131072\n" +
                                      kKeyDefs},
        FileCase{"KeysFirst", kKeyDefs + "[Controls]\nMouseButton0 = \"Fire\"\n"
                                         "MouseButtonClicked2 = Next_Weapon\n"},
        FileCase{"OtherCases", "[CONTROLS]\nmousebutton0 = Fire\nMOUSEBUTTON1 = open\n"
                               "[keydefinitions]\nFire=\"\"\nOpen=\"\"\n"},
        FileCase{"FirstHeaderOnly", "[Controls]\nMouseButton2 = Fire\n[Other]\n[Controls]\n"
                                    "MouseButton0 = Fire\n" +
                                        kKeyDefs + "[KeyDefinitions]\nExtra = \"\"\n"},
        FileCase{"FirstEntryOnly", "[Controls]\nMouseButton0 = Open\nMouseButton0 = Fire\n" +
                                       kKeyDefs + "Fire = again\n"},
        FileCase{"BrokenHeaderEnds", "[Controls]\nMouseButton0 = Fire\n[broken\n"
                                     "MouseButton1 = Fire\n" +
                                         kKeyDefs + "[oops\nLate = \"\"\n"},
        FileCase{"EmptyNameEndsNames", "[Controls]\nMouseButton0 = Next_Weapon\n"
                                       "[KeyDefinitions]\nFire=\"\"\n=\"\"\nNext_Weapon=\"\"\n"},
        FileCase{"QuotesAndComments",
                 "[Controls]\nMouseButton0 = \"Fi\"\"re\" ; c\nMouseButton1 = \"a;b\" # c\n"
                 "MouseButton2 = \"He said \\\"hi\\\"\"\nMouseButtonClicked0 = \"\n"
                 "MouseButtonClicked1 = \"x\" y \"z\"\nMouseButtonClicked2 = #1\n"
                 "MouseAnalogScale0 = \"  512  \"\nMouseAnalogScale1 = -300xyz\n" +
                     kKeyDefs},
        FileCase{"LongValuesAndNames", "[Controls]\nMouseButton0 = " + std::string(150, 'F') +
                                           "\nMouseButton1 = \"" + std::string(120, 'q') +
                                           "\"\"x\"\nMouseAnalogScale0 = " + std::string(70, '9') +
                                           "\n[KeyDefinitions]\n" + std::string(99, 'F') +
                                           " = 1\n" + std::string(150, 'F') + "x = 2\n"},
        FileCase{"NamesPastTheCodes", "[Controls]\nMouseButton0 = Function_63\n"
                                      "MouseButton1 = Function_64\nMouseButton2 = Function_70\n" +
                                          many_keys(80)},
        FileCase{"DuplicateNames", "[Controls]\nMouseButton0 = Fire\n[KeyDefinitions]\n"
                                   "Open = 1\nFire = 2\nFire = 3\nNULL = 4\n"},
        FileCase{"NoSections", "MouseButton0 = Fire\nFire = 1\n"},
        FileCase{"EntriesBeforeTheHeaders",
                 "MouseButton0 = Open\nOpen = 1\n[Controls]\n" + kKeyDefs},
        FileCase{"Empty", ""}),
    CaseName());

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
    CaseName());

// The one pass where there is no file to read.
class CfgRead : public LaunchTest
{
};

// Without a configuration file every answer is the default, as the per-key reading's is.
TEST_F(CfgRead, OnePassWithoutAFileGivesTheDefaults)
{
    ASSERT_EQ(start_device("", ""), 0) << out;
    EXPECT_EQ(reading_differences(), "");
}

} // namespace
