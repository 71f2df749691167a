// The mouse device: finding the configuration file, mapping it into the block, detecting the
// driver and sampling it.
#include "launch_fixture.h"

namespace
{

// --- FindCFG ---

struct Entry {
    // The entries are added to the simulated directory in the order listed, so a case can put a
    // less preferred name first and show that directory order does not decide.
    const char *name;
    uint8_t attrib;
};

struct FindCase {
    const char *name;
    std::vector<Entry> entries;
    const char *found; // "" when none
};

class FindConfiguration : public LaunchTest, public ::testing::WithParamInterface<FindCase>
{
};

// Each case runs FindCFG twice over the same directory, once per behaviour of find-first, and
// expects the same inifile and the same output both times. An empty `found` means that inifile
// stays empty and that nothing at all is printed.
TEST_P(FindConfiguration, TakesTheFirstGameFileOfTheCurrentDirectory)
{
    for (const Entry &e : GetParam().entries)
        dossim_add_entry(e.name, e.attrib);
    // The same whether find-first with the hidden bit returns system files too or not.
    for (bool system_too : {false, true}) {
        dossim_findfirst_system = system_too;
        // Emptied before each round, because the name left by the first round could otherwise
        // satisfy the check of the second even if FindCFG had found nothing.
        inifile[0] = '\0';
        testing::internal::CaptureStdout();
        FindCFG();
        out = testing::internal::GetCapturedStdout();
        std::string found = GetParam().found;
        EXPECT_STREQ(inifile, found.c_str()) << "system files found too: " << system_too;
        EXPECT_EQ(out, found.empty() ? "" : "Configuration File: " + found + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Directories, FindConfiguration,
    ::testing::Values(
        FindCase{"None", {{"GAME.EXE", 0}, {"SETUP.CFG", 0}}, ""},
        FindCase{"SwBeforeDuke", {{"DUKE3D.CFG", 0}, {"SW.CFG", 0}}, "SW.CFG"},
        FindCase{"AllFour",
                 {{"DUKE3D.CFG", 0}, {"SW.CFG", 0}, {"REDNECK.CFG", 0}, {"BLOOD.CFG", 0}},
                 "BLOOD.CFG"},
        FindCase{"RedneckFillsTheName", {{"REDNECK.CFG", _A_ARCH}}, "REDNECK.CFG"},
        FindCase{"Hidden", {{"DUKE3D.CFG", _A_HIDDEN}}, "DUKE3D.CFG"},
        FindCase{
            "SystemIsNot", {{"BLOOD.CFG", _A_SYSTEM}, {"DUKE3D.CFG", _A_RDONLY}}, "DUKE3D.CFG"},
        FindCase{"DirectoryIsNot", {{"SW.CFG", _A_SUBDIR}}, ""}),
    CaseName());

// --- The configuration mapping ---

// A configuration file DUKE3D.CFG with the given [controls] and [KeyDefinitions] bodies, found,
// then mapped with a mouse present; returns InitializeDevice's result.
class Mapping : public LaunchTest
{
  protected:
    // `controls` and `keys` are bare lines, as both section headers are added here. `controls` may
    // lack a final line end because one is put before [KeyDefinitions]. ControllerType = 3 keeps
    // the controller warning out of the output, so tests can compare the whole of it.
    int32_t map(const std::string &controls, const std::string &keys)
    {
        return start_device("DUKE3D.CFG", "[Controls]\nControllerType = 3\n" + controls +
                                              "\n[KeyDefinitions]\n" + keys);
    }
};

struct ScaleCase {
    const char *line; // of [controls]
    // The factor expected in mouseaxis0, not the number written in the file: 512 in the file is 2
    // here.
    int32_t scale;
};

class Scales : public Mapping, public ::testing::WithParamInterface<ScaleCase>
{
};

// Only the first scale varies. The second key is absent from each case's file, so mouseaxis1 must
// stay at its default of 256, which shows that one axis does not leak into the other.
TEST_P(Scales, AreTheValueDividedBy256TowardZero)
{
    ASSERT_EQ(map(GetParam().line, "Fire = \"A\" \"\"\n"), 0);
    EXPECT_EQ(mouseaxis0, GetParam().scale) << GetParam().line;
    EXPECT_EQ(mouseaxis1, 256);
}

// A missing or empty value counts as 65536, and 65536 / 256 = 256. Division drops the fraction
// toward zero, so -300 gives -1 where an arithmetic shift would give -2, and 255 and -255 both
// give 0. Parsing stops at the first character that is no digit: "300x" is 300 and so 1, "x300" is
// 0. A number too large is held at 2147483647, which gives 8388607. The key itself is matched in
// any case.
INSTANTIATE_TEST_SUITE_P(Values, Scales,
                         ::testing::Values(ScaleCase{"", 256},
                                           ScaleCase{"MouseAnalogScale0 =", 256},
                                           ScaleCase{"MouseAnalogScale0 = 65554", 256},
                                           ScaleCase{"MouseAnalogScale0 = 512", 2},
                                           ScaleCase{"MouseAnalogScale0 = 255", 0},
                                           ScaleCase{"MouseAnalogScale0 = -255", 0},
                                           ScaleCase{"MouseAnalogScale0 = -300", -1},
                                           ScaleCase{"MouseAnalogScale0 = -512", -2},
                                           ScaleCase{"MouseAnalogScale0 = 300x", 1},
                                           ScaleCase{"MouseAnalogScale0 = x300", 0},
                                           ScaleCase{"mouseanalogscale0 = -65536", -256},
                                           ScaleCase{"MouseAnalogScale0 = 99999999999", 8388607}),
                         [](const testing::TestParamInfo<ScaleCase> &info) {
                             // These cases have no name member, so the test name is made from the
                             // line's text together with the index of the case.
                             return words_name({info.param.line}, info.index);
                         });

// The keys are listed in the reverse of their numbers, F5 first and F0 last, so that a code taken
// from the digit or from the button's order instead of the key's position gives a wrong byte.
// Comparing the whole block also catches a write outside the six button bytes and the two axis
// bytes.
TEST_F(Mapping, ButtonKeysGoToTheirRowsAndColumnsAndNothingElseChanges)
{
    ASSERT_EQ(map("MouseButton0 = F0\nMouseButton1 = F1\nMouseButton2 = F2\n"
                  "MouseButtonClicked0 = F3\nMouseButtonClicked1 = F4\n"
                  "MouseButtonClicked2 = F5\n",
                  "F5 = a\nF4 = b\nF3 = c\nF2 = d\nF1 = e\nF0 = f\n"),
              0);
    EXPECT_EQ(out, "Configuration File: DUKE3D.CFG\nMouse has been initialized\n");
    std::vector<uint8_t> b = block_bytes();
    for (size_t i = 0; i < b.size(); i++) {
        // The expectation for bytes the switch does not name: zero in the first 32 bytes and at
        // offsets 102 and 103, and 0x7F elsewhere, the filling of map entries that nothing was
        // assigned to.
        uint8_t want = i < 32 || (i >= 102 && i < 104) ? 0 : 0x7F;
        switch (i) {
        // The identifier 0xDEAD is stored low byte first, so offset 0 holds 0xAD and offset 1
        // holds 0xDE.
        case 0:
            want = 0xAD;
            break;
        case 1:
            want = 0xDE;
            break;
        case 32:
            want = 5;
            break; // buttonmap[0][0] = F0, the sixth key
        case 33:
            want = 2;
            break; // buttonmap[0][1] = F3
        case 34:
            want = 4;
            break; // buttonmap[1][0] = F1
        // Each button takes two bytes, the click and then the double-click, so offset 35 is 32 + 2
        // * 1 + 1, buttonmap[1][1] = F4, the second key.
        case 35:
            want = 1;
            break;
        // buttonmap[2][0] = F2, the fourth key, at 32 + 2 * 2.
        case 36:
            want = 3;
            break;
        // buttonmap[2][1] = F5, the first key. Position 0 is a real code, so zero must not be read
        // as "no function".
        case 37:
            want = 0;
            break;
        case 96:
            want = 0;
            break; // analogaxesmap[0]
        case 97:
            want = 5;
            break; // analogaxesmap[1]
        }
        EXPECT_EQ(b[i], want) << "offset " << i;
    }
}

struct CodeCase {
    const char *name;
    std::string button; // the MouseButton0 line, "" for none
    std::string keys;   // the KeyDefinitions body
    // The code counts from 0. 63 is also what a name that cannot be found gives.
    uint8_t code;
};

class FunctionCodes : public Mapping, public ::testing::WithParamInterface<CodeCase>
{
};

// Only the single click of the left button is looked at, since the cases are about turning a name
// into a code and not about where the code is stored.
TEST_P(FunctionCodes, ArePositionsAmongTheKeyDefinitions)
{
    ASSERT_EQ(map(GetParam().button, GetParam().keys), 0);
    EXPECT_EQ(control.buttonmap[0][0], GetParam().code);
}

// Puts `last` behind n filler keys, so its position, counted from 0, is exactly n: many_keys(62,
// "Fire") has Key_0 to Key_61 and then Fire at 62.
std::string many_keys(int n, const std::string &last)
{
    std::string keys;
    for (int i = 0; i < n; i++)
        keys += "Key_" + std::to_string(i) + " = x\n";
    return keys + last + " = y\n";
}

// Longer than the 99 characters that are compared, so the "a" and "b" added to it in the case
// below lie past the compared part and the two names count as equal.
const std::string kLong(150, 'L');

// Function names are compared with regard to case, unlike the scale keys, so "fire" does not find
// Fire. Without a MouseButton0 line the name looked for is "NULL", which gives 63 unless a key is
// really called NULL. Comments, blank lines and lines without "=" take no position, but a line
// with an empty name ends the list, so a Fire behind it is not found. Of two equal keys the first
// one counts.
INSTANTIATE_TEST_SUITE_P(
    Names, FunctionCodes,
    ::testing::Values(
        CodeCase{"ThirdKey", "MouseButton0 = Fire", "Move = a\nTurn = b\nFire = c\n", 2},
        CodeCase{"OtherCase", "MouseButton0 = fire", "Move = a\nTurn = b\nFire = c\n", 63},
        CodeCase{"Empty", "MouseButton0 =", "Move = a\n = b\n", 63},
        CodeCase{"Unknown", "MouseButton0 = Jump", "Move = a\n", 63},
        CodeCase{"DefaultNull", "", "Move = a\nTurn = b\n", 63},
        CodeCase{"KeyNamedNull", "", "Move = a\nNULL = b\n", 1},
        CodeCase{"DuplicateTakesTheFirst", "MouseButton0 = Fire", "Fire = a\nMove = b\nFire = c\n",
                 0},
        CodeCase{"CommentsAndStrayLinesDoNotCount", "MouseButton0 = Fire",
                 "; Move = a\n# Turn = b\nstray text\n\nFire = c\n", 0},
        CodeCase{"EmptyNameEndsTheKeys", "MouseButton0 = Fire", "Move = a\n= b\nFire = c\n", 63},
        CodeCase{"QuotedValueUnquoted", "MouseButton0 = \"Fire\" ; main", "Move = a\nFire = c\n",
                 1},
        CodeCase{"LongNamesCompareTheirFirst99", "MouseButton0 = " + kLong + "a",
                 "Move = a\n" + kLong + "b = c\n", 1},
        // The game takes codes up to 63; a later position would abort it or, cut to a byte,
        // pick an unrelated function (300 would be 44).
        CodeCase{"Position62IsItsCode", "MouseButton0 = Fire", many_keys(62, "Fire"), 62},
        CodeCase{"Position64IsNotFound", "MouseButton0 = Fire", many_keys(64, "Fire"), 63},
        CodeCase{"Position300IsNotFound", "MouseButton0 = Fire", many_keys(300, "Fire"), 63}),
    CaseName());

TEST_F(Mapping, TranslateTakesAnyLengthOfName)
{
    add_file("SW.CFG", "[KeyDefinitions]\nFire = a\n" + std::string(99, 'n') + " = b\n");
    FindCFG();
    std::string huge(5000, 'n');
    EXPECT_EQ(translate_gamefunc_str(huge.c_str()), 1);
    EXPECT_EQ(translate_gamefunc_str("Fire"), 0);
    EXPECT_EQ(translate_gamefunc_str("Fir"), 63);
}

// A missing file is no failure: the result is still 0 and the mouse is usable, with the normal
// factor on both axes and 63 for each click and double-click of the three buttons.
TEST_F(Mapping, NoConfigurationFileGivesDefaultsAndAWarning)
{
    EXPECT_EQ(start_device("", ""), 0);
    EXPECT_EQ(out, std::string(kNoCfgWarning) + "Mouse has been initialized\n");
    EXPECT_EQ(mouseaxis0, 256);
    EXPECT_EQ(mouseaxis1, 256);
    for (int b = 0; b < 3; b++) {
        EXPECT_EQ(control.buttonmap[b][0], 63);
        EXPECT_EQ(control.buttonmap[b][1], 63);
    }
}

// --- Start-up warnings ---

// Copies of a real DOS SETUP file with one [Controls] line set: what QUILLRUN says before the
// game runs, between its usual lines, and the block, which the warnings leave as it would be.
struct WarningCase {
    const char *name;
    std::vector<std::pair<std::string, std::string>> lines; // key, whole new line ("": gone)
    std::string warnings;
};

class StartupWarnings : public Mapping, public ::testing::WithParamInterface<WarningCase>
{
};

// text with the line of `key` replaced by `line` (removed when line is empty).
std::string with_line(std::string text, const std::string &key, const std::string &line)
{
    // The line end in front and the space behind make the search match a whole key at the start of
    // a line, so "MouseButton1" cannot be found inside a longer key or in a comment.
    size_t at = text.find("\n" + key + " ");
    EXPECT_NE(at, std::string::npos) << key;
    size_t end = text.find('\n', at + 1);
    // The replaced stretch starts after the line end found first and is end - at characters long,
    // which takes in the line's own final line end. A new line therefore brings its own "\r\n",
    // and an empty one removes the old line without leaving a blank one behind.
    return text.replace(at + 1, end - at, line.empty() ? "" : line + "\r\n");
}

// The cases edit a copy of a real file, so the test is skipped where the real fixtures are not
// available.
TEST_P(StartupWarnings, NameWhatKeepsTheMouseFromTheGame)
{
    if (!have_real_fixtures())
        GTEST_SKIP() << no_real_fixtures();
    std::string text = read_file(real_fixture("real-cfg/duke3d-dos-setup.cfg"));
    // The replacements build on each other: each one works on the text the previous one returned.
    for (const auto &kv : GetParam().lines)
        text = with_line(text, kv.first, kv.second);
    EXPECT_EQ(start_device("DUKE3D.CFG", text), 0);
    EXPECT_EQ(out, "Configuration File: DUKE3D.CFG\n" + GetParam().warnings +
                       "Mouse has been initialized\n");
    // No case touches MouseButtonClicked0 or MouseButton2, so these entries must come out the same
    // whatever was warned about.
    EXPECT_EQ(control.buttonmap[0][1], 63);
    EXPECT_EQ(control.buttonmap[2][0], 0);
    EXPECT_EQ(control.analogaxesmap[1], 5);
}

// The cases about button lines set this as well, so that the controller warning stays away and the
// text expected is that of the button alone.
const char kSetType3[] = "ControllerType = 3";
const std::string kNotAFunction =
    "  is none of the game's functions (the first 64 keys of [KeyDefinitions]):\n";

// A controller type is accepted with or without quotes; zero, one, an empty value and a missing
// key each bring the warning, which shows the value as found. A button name is warned about when
// it is written but unknown, and the text names the button and whether it is the click or the
// double-click. With both faults the controller warning comes first, and a name of 60 characters
// is shown by its first 24.
INSTANTIATE_TEST_SUITE_P(
    Files, StartupWarnings,
    ::testing::Values(
        WarningCase{"GameReady", {{"ControllerType", kSetType3}}, ""},
        WarningCase{"QuotedAsPortsWriteIt", {{"ControllerType", "ControllerType = \"3\""}}, ""},
        WarningCase{"TypeZero",
                    {{"ControllerType", "ControllerType = 0"}},
                    controller_warning("DUKE3D.CFG", "0")},
        WarningCase{"TypeMissing", {{"ControllerType", ""}}, controller_warning("DUKE3D.CFG", "")},
        WarningCase{"TypeEmpty",
                    {{"ControllerType", "ControllerType = "}},
                    controller_warning("DUKE3D.CFG", "")},
        WarningCase{"NameInOtherCase",
                    {{"ControllerType", kSetType3}, {"MouseButton0", "MouseButton0 = \"fire\""}},
                    "Warning: MouseButton0 = \"fire\"\n" + kNotAFunction +
                        "  the left button does nothing.\n"},
        WarningCase{"MisspeltDoubleClick",
                    {{"ControllerType", kSetType3},
                     {"MouseButtonClicked1", "MouseButtonClicked1 = \"Opne\""}},
                    "Warning: MouseButtonClicked1 = \"Opne\"\n" + kNotAFunction +
                        "  a double-click of the right button does nothing.\n"},
        // A missing button key reads as the default "NULL": nothing to blame the player for.
        WarningCase{"ButtonKeyMissing", {{"ControllerType", kSetType3}, {"MouseButton1", ""}}, ""},
        WarningCase{"BothAndALongName",
                    {{"ControllerType", "ControllerType = 1"},
                     {"MouseButton1", "MouseButton1 = \"" + std::string(60, 'x') + "\""}},
                    controller_warning("DUKE3D.CFG", "1") + "Warning: MouseButton1 = \"" +
                        std::string(24, 'x') + "\"\n" + kNotAFunction +
                        "  the right button does nothing.\n"}),
    CaseName());

// --- Scale warnings ---

// One scale line in a game's file: the warning QUILLRUN gives for it, between its usual lines.
// Quillrun's factor is the value divided by 256, so below 256 either way the axis is dead; a
// value for which one mickey turns past the game's clamp is judged where it was measured:
// Duke Nukem 3D 1.3D turns factor / 64 truncated and clamps at 127 (past it from 8192 x 256),
// Shadow Warrior 1.2 turns factor x value / 2^24 and clamps at 100 (exactly 100 at 655360).
struct ScaleWarningCase {
    const char *name;
    const char *cfg;
    // Each line carries its own line end. Empty when the case leaves both scales out.
    std::string lines; // of [Controls], after ControllerType = 3
    std::string warnings;
};

class ScaleWarnings : public Mapping, public ::testing::WithParamInterface<ScaleWarningCase>
{
};

// MouseButton0 names a key that exists and the controller type is 3, so no other warning can mix
// with the scale warning being compared.
TEST_P(ScaleWarnings, NameTheKeyAndWhatToWriteInOneLine)
{
    const ScaleWarningCase &c = GetParam();
    EXPECT_EQ(start_device(c.cfg, "[Controls]\nControllerType = 3\nMouseButton0 = Fire\n" +
                                      c.lines + "\n[KeyDefinitions]\nFire = a\n"),
              0);
    EXPECT_EQ(out, std::string("Configuration File: ") + c.cfg + "\n" + c.warnings +
                       "Mouse has been initialized\n");
    // Walks through the output line by line and allows 79 characters, so that a warning never
    // wraps on a DOS screen of 80 columns.
    for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
        EXPECT_LE(end - at, 79u) << out.substr(at, end - at);
}

// Takes the key as well, because a dead axis is reported for either scale, while past() below is
// needed for the first scale only.
std::string dead(const std::string &key, const std::string &text)
{
    return "Warning: " + key + " = " + text + " gives no motion: write 65536 instead.\n";
}

// With a number of 11 characters, such as -2147483648, this line is exactly 79 characters long. A
// longer wording or a longer number would break the limit checked above.
std::string past(const std::string &text)
{
    return "Warning: MouseAnalogScale0 = " + text + " exceeds the game's limit: write 65536.\n";
}

const char kScale0[] = "MouseAnalogScale0";
const char kScale1[] = "MouseAnalogScale1";

// For Duke, 2097151 / 256 is 8191 and 8191 / 64 is 127, just at the clamp; 2097152 gives 8192 and
// then 128, past it. For Shadow Warrior, 655360 gives 2560 x 655360 / 2^24 = 100 exactly, while
// 655617 gives 2561 x 655617 / 2^24, a little over 100. A value that Duke still takes is therefore
// far too large in SW.CFG. The text is shown as written but cut to 11 characters, so fourteen
// nines appear as eleven.
INSTANTIATE_TEST_SUITE_P(
    Values, ScaleWarnings,
    ::testing::Values(
        ScaleWarningCase{"Normal", "DUKE3D.CFG", "MouseAnalogScale0 = 65536\n", ""},
        ScaleWarningCase{"Missing", "SW.CFG", "", ""},
        ScaleWarningCase{"Empty", "SW.CFG", "MouseAnalogScale1 =\n", ""},
        ScaleWarningCase{"JustAlive", "DUKE3D.CFG",
                         "MouseAnalogScale0 = 256\nMouseAnalogScale1 = -256\n", ""},
        ScaleWarningCase{"JustDead", "DUKE3D.CFG", "MouseAnalogScale0 = 255\n",
                         dead(kScale0, "255")},
        ScaleWarningCase{"DeadNegative", "SW.CFG", "MouseAnalogScale1 = -255\n",
                         dead(kScale1, "-255")},
        ScaleWarningCase{"NotANumber", "BLOOD.CFG", "MouseAnalogScale0 = x300\n",
                         dead(kScale0, "x300")},
        ScaleWarningCase{"BothDead", "REDNECK.CFG",
                         "MouseAnalogScale0 = 0\nMouseAnalogScale1 = 12\n",
                         dead(kScale0, "0") + dead(kScale1, "12")},
        ScaleWarningCase{"DukeAtItsClamp", "DUKE3D.CFG", "MouseAnalogScale0 = 2097151\n", ""},
        ScaleWarningCase{"DukePastItsClamp", "DUKE3D.CFG", "MouseAnalogScale0 = 2097152\n",
                         past("2097152")},
        ScaleWarningCase{"DukePastReversed", "DUKE3D.CFG", "MouseAnalogScale0 = -2097152\n",
                         past("-2097152")},
        ScaleWarningCase{"DukeLongest", "DUKE3D.CFG", "MouseAnalogScale0 = -2147483648\n",
                         past("-2147483648")},
        ScaleWarningCase{"DukeCutToTheLongestNumber", "DUKE3D.CFG",
                         "MouseAnalogScale0 = 99999999999999\n", past("99999999999")},
        // Shadow Warrior's own second scaling: its clamp comes ten times the normal value.
        ScaleWarningCase{"SwAtItsClamp", "SW.CFG", "MouseAnalogScale0 = 655360\n", ""},
        ScaleWarningCase{"SwPastItsClamp", "SW.CFG", "MouseAnalogScale0 = 655617\n",
                         past("655617")},
        ScaleWarningCase{"SwPastNegative", "SW.CFG", "MouseAnalogScale0 = -655617\n",
                         past("-655617")},
        ScaleWarningCase{"DukeValueInSw", "SW.CFG", "MouseAnalogScale0 = 2097151\n",
                         past("2097151")},
        // Up-down motion and the games not measured: only a dead axis is judged.
        ScaleWarningCase{"UpDownAnyLarge", "DUKE3D.CFG", "MouseAnalogScale1 = 2147483647\n", ""},
        ScaleWarningCase{"BloodAnyLarge", "BLOOD.CFG", "MouseAnalogScale0 = 2147483647\n", ""},
        // Duke Nukem 3D 1.3D applies no Joystick* scale: none of them is judged.
        ScaleWarningCase{"DukeJoystickScale", "DUKE3D.CFG",
                         "JoystickAnalogScale0 = 0\nJoystickAnalogScale1 = 32768\n", ""}),
    CaseName());

// --- Mouse detection ---

struct DriverCase {
    const char *name;
    int vector; // 0: null, 1: at an IRET, 2: the scripted driver
    // What the scripted driver answers in AX to the reset. It has no effect in the cases without
    // that driver.
    uint16_t reset_ax;
    size_t calls;
    int32_t status;
};

// No configuration file is added in these cases, so the output starts with the warning about it
// whatever the detection finds.
class Detection : public LaunchTest, public ::testing::WithParamInterface<DriverCase>
{
};

// With vector 0 neither branch below runs and the vector stays null. In that case and with a
// vector at an IRET no call at all may be made: the absence of a driver has to be seen from the
// vector, without raising the interrupt.
TEST_P(Detection, NeedsADriverWhoseResetReportsAMouse)
{
    if (GetParam().vector == 1)
        dossim_iret_vector(0x33);
    if (GetParam().vector == 2)
        dossim_mouse_install(GetParam().reset_ax);
    ResetCONTROL();
    testing::internal::CaptureStdout();
    int32_t status = InitializeDevice();
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, GetParam().status);
    EXPECT_EQ(out, std::string(kNoCfgWarning) + (status == 0
                                                     ? "Mouse has been initialized\n"
                                                     : "ERROR - Mouse not found or unavailable\n"));
    // An assertion that ends the test, since the loop below should judge the calls only when their
    // number is right.
    ASSERT_EQ(dossim_calls.size(), GetParam().calls);
    EXPECT_EQ(dossim_empty_calls, 0);
    // The reset, then (only with a mouse) the question for the wheel.
    for (size_t i = 0; i < dossim_calls.size(); i++) {
        EXPECT_EQ(dossim_calls[i].intno, 0x33);
        EXPECT_EQ(dossim_calls[i].in.x.ax, i == 0 ? 0 : 0x11);
    }
    EXPECT_EQ(control.buttonmap[0][0], 63); // the configuration is mapped all the same
    EXPECT_EQ(mouseaxis0, 256);
}

// Only 0xFFFF in AX counts as a mouse. 0x0001 is refused like 0x0000, so a test for "not zero"
// would not be enough, and after a refusal the wheel is not asked for.
INSTANTIATE_TEST_SUITE_P(Drivers, Detection,
                         ::testing::Values(DriverCase{"Present", 2, 0xFFFF, 2, 0},
                                           DriverCase{"ResetSaysNoMouse", 2, 0x0000, 1, -1},
                                           DriverCase{"ResetSaysSomethingElse", 2, 0x0001, 1, -1},
                                           DriverCase{"NoDriverNullVector", 0, 0, 0, -1},
                                           DriverCase{"NoDriverIretVector", 1, 0, 0, -1}),
                         CaseName());

// --- Sampling ---

struct SampleCase {
    const char *name;
    int16_t cx, dx;
    int32_t scale0, scale1;
    // The whole of BX as the driver returns it: the buttons in the low byte, the wheel count in
    // the high byte.
    uint16_t bx;
    int32_t axis0, axis1;
    uint32_t buttons;
};

class Sampling : public LaunchTest, public ::testing::WithParamInterface<SampleCase>
{
};

TEST_P(Sampling, ScalesTheMotionAndKeepsTheButtonByte)
{
    const SampleCase &c = GetParam();
    dossim_mouse_install(0xFFFF);
    dossim_mouse_motion(c.cx, c.dx);
    dossim_mouse_buttons(c.bx);
    ResetCONTROL();
    control.command = 0x1234;
    control.axes[2] = 77;
    mouseaxis0 = c.scale0;
    mouseaxis1 = c.scale1;
    CARRY_Plain();
    std::vector<uint8_t> before = block_bytes();

    GetDeviceInput();

    EXPECT_EQ(control.axes[0], c.axis0);
    EXPECT_EQ(control.axes[1], c.axis1);
    EXPECT_EQ(control.buttonstate, c.buttons);
    // Nothing else in the block moves: not `command`, not the other axes, not the maps.
    std::vector<uint8_t> after = block_bytes();
    for (size_t i = 0; i < after.size(); i++) {
        if (i < 4 || i >= 32)
            EXPECT_EQ(after[i], before[i]) << "offset " << i;
    }
    EXPECT_EQ(control.axes[2], 77);
    // The motion is read before the buttons; nothing but AX goes to the driver.
    ASSERT_EQ(dossim_calls.size(), 2u);
    EXPECT_EQ(dossim_calls[0].in.x.ax, 0x0B);
    EXPECT_EQ(dossim_calls[1].in.x.ax, 3);
    for (const dossim_call &call : dossim_calls) {
        EXPECT_EQ(call.intno, 0x33);
        const WORDREGS &r = call.in.x;
        EXPECT_EQ(r.bx | r.cx | r.dx | r.si | r.di, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Motion, Sampling,
    ::testing::Values(
        SampleCase{"DefaultScale", -3, 5, 256, 256, 0x0005, -768, 1280, 5},
        SampleCase{"WheelCountDropped", 1, 1, 256, 256, 0x0105, 256, 256, 5},
        SampleCase{"AllButtonBits", 0, 0, 256, 256, 0x00FF, 0, 0, 255},
        SampleCase{"NegativeScaleReverses", 10, -1, -256, -2, 0, -2560, 2, 0},
        SampleCase{"ZeroScale", 100, 100, 0, 0, 0, 0, 0, 0},
        SampleCase{"ExtremeCounts", -32768, 32767, 1, 1, 0, -32768, 32767, 0},
        // -nocarry's plain product: a factor past CARRY_FACTOR_MAX (one mickey past every
        // game's turn limit) is held there, so that the product never wraps round.
        SampleCase{"FactorHeldAtItsLargest", 32767, -32768, 131072, -131072, 0, 1073676289,
                   1073709056, 0},
        SampleCase{"NeverWrapsRound", 16384, 1, 131072, 8388607, 0, 536854528, 32767, 0}),
    CaseName());

} // namespace
