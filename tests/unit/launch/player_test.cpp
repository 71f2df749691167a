// What the player controls from the command line and the keyboard: -scale, the questions before
// the game starts, the options written with '=' and the width of every message.
#include "launch_fixture.h"

#include <conio.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>

namespace
{

const char kNotStarted[] = "The game was not started.\n";
// The refusal ends with the same sentence as kNotStarted, so a test that compares this text must
// not add that one again.
const char kScaleForm[] =
    "Use -scale X,Y with X and Y from -1000 to 1000: X% of the configuration's\n"
    "scale across, Y% up and down; 0 turns an axis off, a negative value reverses\n"
    "it (e.g. -scale 50,0: half the turning, no walking).\nThe game was not started.\n";

// The single bytes that stop the run when getch() returns them as a whole key. After a leading 0
// the byte 0x1B is a scan code and does not stop it.
const int kEsc = 0x1B, kCtrlC = 0x03;

// --- -scale ---

struct ScaleOptionCase {
    const char *name;
    const char *scales;              // the [controls] lines of MouseAnalogScale0 and 1
    std::vector<std::string> option; // after -launch GAME.EXE's place: the option and its value
    // The file's scale is divided by 256 and cut to a whole number, then multiplied by the
    // percentage and divided by 100, cut toward zero: 32768 at 150% is 128, then 192. A negative
    // scale with a negative percentage comes out positive, as -65536 at -50% does with 128.
    int32_t across, updown;          // the factors the handler multiplies by
    // Must be complete, because the whole output is compared. For a run that goes on it is what
    // stands between the file's name and the mouse line, warnings included, and it is empty when
    // no option is given.
    const char *said;                // the start-up line, or the error before kScaleForm
    bool refused;
};

class ScaleOption : public LaunchTest, public ::testing::WithParamInterface<ScaleOptionCase>
{
};

TEST_P(ScaleOption, ScalesQuillrunsOwnFactorsOrStopsTheRun)
{
    const ScaleOptionCase &c = GetParam();
    // The options have to be on the command line before start_device(), which sets up the file and
    // the mouse but takes the words as it finds them.
    args(c.option);
    int32_t status = start_device("DUKE3D.CFG", std::string("[Controls]\nControllerType = 3\n") +
                                                    c.scales + "[KeyDefinitions]\nFire = x\n");
    // A refused option returns -1 after the file has been named but before the mouse driver is
    // called, although start_device() installed one. The factors and axes are not looked at then,
    // which is why those cases carry 0 for them.
    if (c.refused) {
        EXPECT_EQ(status, -1);
        EXPECT_EQ(out, std::string("Configuration File: DUKE3D.CFG\n") + c.said + kScaleForm);
        EXPECT_TRUE(dossim_calls.empty()) << "the mouse is not touched";
        return;
    }
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out, std::string("Configuration File: DUKE3D.CFG\n") + c.said +
                       "Mouse has been initialized\n");
    EXPECT_EQ(mouseaxis0, c.across);
    EXPECT_EQ(mouseaxis1, c.updown);
    // What the game receives: the motion times those factors, in Duke Nukem 3D's whole steps
    // of 64 (the factors here are whole, but for the largest, held at CARRY_FACTOR_MAX).
    dossim_mouse_motion(3, -2);
    // One reading of the device turns the pending motion, 3 across and -2 up and down, into the
    // two axes. It must come after the factors are set, since it multiplies by them.
    GetDeviceInput();
    auto held = [](int32_t factor) {
        return factor > CARRY_FACTOR_MAX    ? CARRY_FACTOR_MAX
               : factor < -CARRY_FACTOR_MAX ? -CARRY_FACTOR_MAX
                                            : factor;
    };
    // The division by 64 and the multiplication are in whole numbers and run from left to right,
    // so they drop what is short of a step. A factor of 192 gives 576, which is nine steps
    // exactly; 1171, if it is within the limit, gives 3513, which is cut to 54 steps or 3456.
    EXPECT_EQ(control.axes[0], 3 * held(c.across) / 64 * 64);
    EXPECT_EQ(control.axes[1], -2 * held(c.updown) / 64 * 64);
}

// 65536 in the file is a factor of 256, so with these lines the expected factor is the percentage
// times 2.56: 50 gives 128.
const char kDefault[] = "MouseAnalogScale0 = 65536\nMouseAnalogScale1 = 65536\n";

// The extremes show the order of the arithmetic. 2147483647 divided by 256 is 8388607 when cut,
// and ten times that is 83886070; taking the 1000% first would give 83886079. The step in between,
// 8388607 times 1000, does not fit in 32 bits. At the other end 768 is a factor of 3, and 33% of
// it is 0.99, which becomes 0 and is warned about, whereas a 0 that the player typed is not.
INSTANTIATE_TEST_SUITE_P(
    Values, ScaleOption,
    ::testing::Values(
        ScaleOptionCase{"Absent", kDefault, {}, 256, 256, "", false},
        ScaleOptionCase{"HalfTurnNoWalking",
                        kDefault,
                        {"-scale", "50,0"},
                        128,
                        0,
                        "Mouse factors: across 128, up and down 0 (off)\n",
                        false},
        ScaleOptionCase{"ReversedTurning",
                        kDefault,
                        {"/SCALE", "-100,100"},
                        -256,
                        256,
                        "Mouse factors: across -256 (reversed), up and down 256\n",
                        false},
        ScaleOptionCase{"OnTopOfTheFilesOwn",
                        "MouseAnalogScale0 = 32768\nMouseAnalogScale1 = -65536\n",
                        {"-scale", "+150,-50"},
                        192,
                        128,
                        "Mouse factors: across 192, up and down 128\n",
                        false},
        ScaleOptionCase{"TruncatedTowardZero",
                        "MouseAnalogScale0 = 768\nMouseAnalogScale1 = -768\n",
                        {"-scale", "33,33"},
                        0,
                        0,
                        // Not the player's 0: the axis is dead where it was not asked to be.
                        "Mouse factors: across 0 (off), up and down 0 (off)\n"
                        "Warning: MouseAnalogScale0 = 768 at -scale 33%\n"
                        "  gives no motion: choose a larger -scale.\n"
                        "Warning: MouseAnalogScale1 = -768 at -scale 33%\n"
                        "  gives no motion: choose a larger -scale.\n",
                        false},
        // The factor the game gets is judged: past the limit in the file, not after -scale...
        ScaleOptionCase{"BelowTheLimitAfterScale",
                        "MouseAnalogScale0 = 3000000\nMouseAnalogScale1 = 65536\n",
                        {"-scale", "10,100"},
                        1171,
                        256,
                        // The carry's factor, 1171.875, shown to two decimals.
                        "Mouse factors: across 1171.87, up and down 256\n",
                        false},
        // ... and fine in the file, past the limit after it.
        ScaleOptionCase{"PastTheLimitAfterScale",
                        "MouseAnalogScale0 = 524288\nMouseAnalogScale1 = 65536\n",
                        {"-scale", "1000,100"},
                        20480,
                        256,
                        "Mouse factors: across 20480, up and down 256\n"
                        "Warning: MouseAnalogScale0 = 524288 at -scale 1000%\n"
                        "  exceeds the game's limit: choose a smaller -scale.\n",
                        false},
        // The player's own 0 is no mistake, whatever the file says.
        ScaleOptionCase{"OffIsNoMistake",
                        "MouseAnalogScale0 = 100\nMouseAnalogScale1 = 65536\n",
                        {"-scale", "0,100"},
                        0,
                        256,
                        "Mouse factors: across 0 (off), up and down 256\n",
                        false},
        ScaleOptionCase{"LargestWithoutOverflow",
                        "MouseAnalogScale0 = 2147483647\nMouseAnalogScale1 = -2147483647\n",
                        {"-scale", "1000,-1000"},
                        83886070,
                        83886070,
                        // (The file's own value gets its warning; -scale goes on from it.)
                        "Mouse factors: across 83886070, up and down 83886070\n"
                        "Warning: MouseAnalogScale0 = 2147483647 exceeds the game's limit: "
                        "write 65536.\n",
                        false},
        ScaleOptionCase{"NoValue",
                        kDefault,
                        {"-scale"},
                        0,
                        0,
                        "ERROR: -scale needs a value: nothing follows \"-scale\".\n",
                        true},
        ScaleOptionCase{"OneNumber",
                        kDefault,
                        {"-scale", "50"},
                        0,
                        0,
                        "ERROR: \"50\" after \"-scale\" is not two percentages.\n",
                        true},
        ScaleOptionCase{"SecondMissing",
                        kDefault,
                        {"-scale", "50,"},
                        0,
                        0,
                        "ERROR: \"50,\" after \"-scale\" is not two percentages.\n",
                        true},
        ScaleOptionCase{"ThreeNumbers",
                        kDefault,
                        {"-scale", "50,0,0"},
                        0,
                        0,
                        "ERROR: \"50,0,0\" after \"-scale\" is not two percentages.\n",
                        true},
        ScaleOptionCase{"NotWhole",
                        kDefault,
                        {"-scale", "50.5,0"},
                        0,
                        0,
                        "ERROR: \"50.5,0\" after \"-scale\" is not two percentages.\n",
                        true},
        ScaleOptionCase{"OutOfRange",
                        kDefault,
                        {"-scale", "100,-1001"},
                        0,
                        0,
                        "ERROR: \"100,-1001\" after \"-scale\" is not two percentages.\n",
                        true},
        ScaleOptionCase{"LeadingZeros",
                        kDefault,
                        {"-scale", "00050,-0000000100"},
                        128,
                        -256,
                        "Mouse factors: across 128, up and down -256 (reversed)\n",
                        false},
        ScaleOptionCase{"ZerosOnly",
                        kDefault,
                        {"-scale", "000,+00"},
                        0,
                        0,
                        "Mouse factors: across 0 (off), up and down 0 (off)\n",
                        false},
        ScaleOptionCase{"ManyDigits",
                        kDefault,
                        {"-scale", "0012345,0"},
                        0,
                        0,
                        "ERROR: \"0012345,0\" after \"-scale\" is not two percentages.\n",
                        true},
        ScaleOptionCase{"SignOnly",
                        kDefault,
                        {"-scale", "-,5"},
                        0,
                        0,
                        "ERROR: \"-,5\" after \"-scale\" is not two percentages.\n",
                        true}),
    CaseName());

// The whole run with a -scale option.
class ScaleOptionRun : public LaunchTest
{
};

TEST_F(ScaleOptionRun, ABadScaleStartsNoGameAndChangesNoVector)
{
    // The ';' makes "50;0" no pair. The configuration file and the mouse are both in order here,
    // so the scale is the one reason for the run to stop.
    add_file("DUKE3D.CFG", "[Controls]\nControllerType = 3\n");
    dossim_mouse_install(0xFFFF);
    // Taken before the run, so that the comparison at the end also catches a vector written
    // without going through the counted call.
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    EXPECT_EQ(run_main({"-scale", "50;0", "-launch", "GAME.EXE"}), LAUNCH_FAILURE);
    EXPECT_NE(out.find(kScaleForm), std::string::npos) << out;
    EXPECT_TRUE(dossim_runs.empty());
    EXPECT_EQ(dossim_setvect_calls, 0);
    EXPECT_EQ(dossim_ivt_snapshot(), before);
}

// --- The question before the game, and the key read for it ---

struct KeyCase {
    const char *name;
    // An extended key takes two entries, a 0 and then its scan code, so ArrowUp is {0, 0x48}.
    std::vector<int> keys; // what the player presses, in order
    int32_t goes_on;
    int reads; // getch calls: an extended key is two
};

class Keys : public LaunchTest, public ::testing::WithParamInterface<KeyCase>
{
};

// Each case queues one key press and then a marker behind it. AskKEY() must take the whole press
// and no more: if it stopped after the 0 of an arrow key, the scan code would be left and the
// marker would not come next.
TEST_P(Keys, AreReadWholeAndEscCtrlCOrCtrlBreakStop)
{
    const KeyCase &c = GetParam();
    for (int key : c.keys)
        dossim_push_key(key);
    dossim_push_key('n'); // the next key, which the question must leave alone
    testing::internal::CaptureStdout();
    EXPECT_EQ(AskKEY("Context\n", "Question?\n"), c.goes_on);
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Context\nQuestion?\n");
    // The count is checked before the getch() below, which would raise it by one.
    EXPECT_EQ(dossim_getch_calls, c.reads);
    EXPECT_EQ(getch(), 'n') << "a byte of the key was left for DOS or the game";
    EXPECT_EQ(dossim_console, "") << "standard output is the screen: written once";
}

// The decision rests on the pair, not on the second byte alone. {0, 0x1B} goes on although 0x1B by
// itself stops, and {0, 0} is Ctrl-Break and stops although it arrives like an extended key.
INSTANTIATE_TEST_SUITE_P(
    Presses, Keys,
    ::testing::Values(KeyCase{"Letter", {'y'}, 1, 1}, KeyCase{"Enter", {'\r'}, 1, 1},
                      KeyCase{"Space", {' '}, 1, 1}, KeyCase{"Esc", {kEsc}, 0, 1},
                      KeyCase{"CtrlC", {kCtrlC}, 0, 1}, KeyCase{"ArrowUp", {0, 0x48}, 1, 2},
                      KeyCase{"F1", {0, 0x3B}, 1, 2},
                      // Del's scan code is a '.' in ASCII, Alt-Esc's is Esc's own byte.
                      KeyCase{"Del", {0, 0x53}, 1, 2}, KeyCase{"AltEsc", {0, 0x01}, 1, 2},
                      KeyCase{"ExtendedWithEscsCode", {0, kEsc}, 1, 2},
                      KeyCase{"CtrlBreak", {0, 0}, 0, 2}),
    CaseName());

// The question before the game, where standard input and output lead elsewhere.
class AskKey : public LaunchTest
{
};

TEST_F(AskKey, AQuestionReachesTheScreenWhenStandardOutputIsRedirected)
{
    // Output goes to a file while the keyboard is still the console, so the question can be
    // answered but would not be seen. Both texts are therefore expected twice, once in the
    // captured output and once in dossim_console.
    dossim_stdout_console = false;
    dossim_push_key(kEsc);
    testing::internal::CaptureStdout();
    EXPECT_EQ(AskKEY("Context\n", "Question?\n"), 0);
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Context\nQuestion?\n") << "the log keeps it too";
    EXPECT_EQ(dossim_console, "Context\nQuestion?\n");
}

TEST_F(AskKey, WithStandardInputRedirectedNothingIsAskedNorAwaited)
{
    // Without a console to type at, the answer is taken as yes: the result is 1, the question is
    // left out and the queued Esc stays unread. The context is still written, to the screen as
    // well as to the redirected output.
    dossim_stdin_console = false;
    dossim_stdout_console = false;
    dossim_push_key(kEsc);
    testing::internal::CaptureStdout();
    EXPECT_EQ(AskKEY("Context\n", "Question?\n"), 1);
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Context\n");
    EXPECT_EQ(dossim_console, "Context\n");
    EXPECT_EQ(dossim_getch_calls, 0);
}

// --- The whole run around the questions ---

struct QuestionCase {
    const char *name;
    const char *cfg;       // DUKE3D.CFG, or null for none
    // The launcher searches 0x60 to 0x65 and falls back on 0x66. With the first six owned the
    // question comes; with 0x66 owned too, a run that goes on borrows a vector that has to be
    // given back.
    bool vectors_taken;    // 0x60 to 0x66 all owned: the vector's question comes too
    bool stdin_redirected; // QUILLRUN < NUL
    std::vector<int> keys;
    bool runs;
    // Everything printed after that line is compared, so the text must hold each question, its
    // warning and the outcome. The notice that the game returned is left out here, because the
    // test adds it when runs is set.
    const char *asked; // the question(s) and what follows them, after "Mouse has been initialized"
};

class Questions : public LaunchTest, public ::testing::WithParamInterface<QuestionCase>
{
};

const char kVectorWarning[] =
    "Warning: no NULL or iret interrupt vectors were found between 0x60 and 0x65\n"
    "You can specify a vector with the -vector 0x<num> parameter.\n";

TEST_P(Questions, StopWithNothingChangedOrStartTheGame)
{
    const QuestionCase &c = GetParam();
    if (c.cfg != nullptr)
        add_file("DUKE3D.CFG", c.cfg);
    dossim_mouse_install(0xFFFF);
    if (c.vectors_taken) {
        for (uint8_t n = 0x60; n <= 0x66; n++)
            dossim_occupy_vector(n);
    }
    dossim_stdin_console = !c.stdin_redirected;
    for (int key : c.keys)
        dossim_push_key(key);
    std::vector<uint8_t> before = dossim_ivt_snapshot();

    int status = run_main({"-launch", "GAME.EXE"});

    size_t at = out.find("Mouse has been initialized\n");
    // Stops the test if the line is missing, as adding its length to npos would wrap round and
    // compare the wrong part.
    ASSERT_NE(at, std::string::npos) << out;
    std::string tail = out.substr(at + strlen("Mouse has been initialized\n"));
    EXPECT_EQ(tail, std::string(c.asked) + (c.runs ? "\nReturned from GAME.EXE\n\n" : ""));
    EXPECT_EQ(dossim_runs.size(), c.runs ? 1u : 0u);
    EXPECT_EQ(status, c.runs ? 0 : LAUNCH_FAILURE);
    // Holds for both outcomes: a stopped run has set nothing, and a finished one has put back what
    // it changed, even when it used the owned vector 0x66.
    EXPECT_EQ(dossim_ivt_snapshot(), before);
    if (!c.runs)
        EXPECT_EQ(dossim_setvect_calls, 0) << "nothing changed";
    // One call for each queued byte. Fewer would mean half an arrow key left behind, more would
    // mean a wait for a key that the player was not asked for.
    EXPECT_EQ(dossim_getch_calls, (int)c.keys.size()) << "every key pressed is read, no more";
}

// Neither file names a button or a scale, so there is nothing to warn about and the questions
// about the vector and the ignored game stand alone.
const char kCt1[] = "[Controls]\nControllerType = 1\n";
const char kCt3[] = "[Controls]\nControllerType = 3\n";

// BothQuestionsInTurn fixes the order: 'y' passes the ignored game's question, then Esc answers
// the vector's, and the run still stops with nothing changed. In the F10 case the pair {0, 0x44}
// answers a single question and the default vector is used. With redirected input the warning
// about the vectors is still printed, but neither question is.
INSTANTIATE_TEST_SUITE_P(
    Runs, Questions,
    ::testing::Values(
        QuestionCase{"ControllerType3AsksNothing", kCt3, false, false, {}, true, ""},
        QuestionCase{"ControllerType1EscStops",
                     kCt1,
                     false,
                     false,
                     {kEsc},
                     false,
                     "The game will ignore Quillrun: Esc stops, any other key starts it "
                     "anyway.\nThe game was not started.\n"},
        QuestionCase{"ControllerType1AnyKeyStarts", kCt1, false, false, {'x'}, true, kIgnored},
        QuestionCase{"ControllerType1ArrowStartsAndIsReadWhole",
                     kCt1,
                     false,
                     false,
                     {0, 0x50},
                     true,
                     kIgnored},
        QuestionCase{"NoFileCtrlCStops",
                     nullptr,
                     false,
                     false,
                     {kCtrlC},
                     false,
                     "The game will ignore Quillrun: Esc stops, any other key starts it "
                     "anyway.\nThe game was not started.\n"},
        QuestionCase{"RedirectedInputDoesNotWait", kCt1, false, true, {}, true, ""},
        QuestionCase{"AllVectorsTakenEscStops",
                     kCt3,
                     true,
                     false,
                     {kEsc},
                     false,
                     "Warning: no NULL or iret interrupt vectors were found between 0x60 and "
                     "0x65\nYou can specify a vector with the -vector 0x<num> parameter.\nPress "
                     "a key to continue, Esc to stop.\nThe game was not started.\n"},
        QuestionCase{"AllVectorsTakenCtrlBreakStops",
                     kCt3,
                     true,
                     false,
                     {0, 0},
                     false,
                     "Warning: no NULL or iret interrupt vectors were found between 0x60 and "
                     "0x65\nYou can specify a vector with the -vector 0x<num> parameter.\nPress "
                     "a key to continue, Esc to stop.\nThe game was not started.\n"},
        QuestionCase{"AllVectorsTakenF10TakesTheLastReadWhole",
                     kCt3,
                     true,
                     false,
                     {0, 0x44},
                     true,
                     "Warning: no NULL or iret interrupt vectors were found between 0x60 and "
                     "0x65\nYou can specify a vector with the -vector 0x<num> parameter.\nPress "
                     "a key to continue, Esc to stop.\nUsing default vector 0x66\n"},
        QuestionCase{"BothQuestionsInTurn",
                     kCt1,
                     true,
                     false,
                     {'y', kEsc},
                     false,
                     "The game will ignore Quillrun: Esc stops, any other key starts it "
                     "anyway.\nWarning: no NULL or iret interrupt vectors were found between "
                     "0x60 and 0x65\nYou can specify a vector with the -vector 0x<num> "
                     "parameter.\nPress a key to continue, Esc to stop.\nThe game was not "
                     "started.\n"},
        QuestionCase{"AllVectorsTakenRedirectedInput",
                     kCt3,
                     true,
                     true,
                     {},
                     true,
                     "Warning: no NULL or iret interrupt vectors were found between 0x60 and "
                     "0x65\nYou can specify a vector with the -vector 0x<num> parameter.\n"
                     "Using default vector 0x66\n"}),
    CaseName());

// --- The question after any warning ---

const char kWarned[] = "Esc stops, any other key starts the game.\n";

struct WarnedCase {
    const char *name;
    const char *controls; // [Controls] lines after ControllerType = 3 and MouseButton0 = Fire
    std::vector<std::string> options; // before -launch GAME.EXE
    bool wheel;                       // the driver has a wheel
    // Searched for in the output, so the first line of a warning is enough as a rule. When
    // standard output is redirected and the question is asked, the screen is compared with exactly
    // this text, and then it must be the complete warning.
    const char *warning;              // what the output holds, or "" for no warning
    std::vector<int> keys;
    bool runs;
    bool stdin_redirected = false;  // QUILLRUN < NUL
    bool stdout_redirected = false; // QUILLRUN > QR.LOG
};

class WarnedQuestion : public LaunchTest, public ::testing::WithParamInterface<WarnedCase>
{
};

TEST_P(WarnedQuestion, AWarningIsReadBeforeTheGameHidesIt)
{
    const WarnedCase &c = GetParam();
    // MouseButton0 = Fire is a valid entry, so by itself this file raises no warning; a case that
    // wants one adds the line or the option that causes it.
    add_file("DUKE3D.CFG", std::string("[Controls]\nControllerType = 3\nMouseButton0 = Fire\n") +
                               c.controls + "[KeyDefinitions]\nFire = x\nOpen = y\n");
    dossim_mouse_install(0xFFFF);
    if (c.wheel)
        dossim_mouse_wheel({});
    dossim_stdin_console = !c.stdin_redirected;
    dossim_stdout_console = !c.stdout_redirected;
    for (int key : c.keys)
        dossim_push_key(key);
    std::vector<std::string> words = c.options;
    // The options go in front of -launch, because what follows the program's name belongs to the
    // game.
    words.insert(words.end(), {"-launch", "GAME.EXE"});

    int status = run_main(words);

    // An empty text is found at 0, so the case without a warning passes here, and asks is false
    // for it.
    size_t warned = out.find(c.warning);
    ASSERT_NE(warned, std::string::npos) << out;
    // The question needs both a warning to read and a console to answer from; redirected output
    // does not prevent it.
    bool asks = c.warning[0] != '\0' && !c.stdin_redirected;
    size_t asked = out.find(kWarned);
    EXPECT_EQ(asked != std::string::npos, asks) << out;
    if (asks) {
        // The warning has to stand above its question. The search after this one starts one
        // character further on, so it finds only a repeat.
        EXPECT_LT(warned, asked) << out;
        EXPECT_EQ(out.find(kWarned, asked + 1), std::string::npos) << "asked once: " << out;
    }
    EXPECT_EQ(dossim_runs.size(), c.runs ? 1u : 0u) << out;
    EXPECT_EQ(status, c.runs ? 0 : LAUNCH_FAILURE);
    EXPECT_EQ(dossim_getch_calls, (int)c.keys.size()) << "every key pressed is read, no more";
    if (!c.runs)
        EXPECT_EQ(dossim_setvect_calls, 0) << "nothing changed";
    // Output into a file: what the question is about, and its outcome, reach the screen too.
    std::string screen;
    // The screen gets a copy only when output is redirected and the question is asked. With both
    // redirected it stays empty, and with output on the console the text is already visible, so a
    // copy would show it twice.
    if (c.stdout_redirected && asks)
        screen = std::string(c.warning) + kWarned + (c.runs ? "" : kNotStarted);
    EXPECT_EQ(dossim_console, screen);
}

// A scale of 100 is below 256 and so makes a factor of 0, which is the dead axis. 524288 is
// accepted as it stands and passes the limit only at 1000%, so that case needs its option. The
// misspelt wheel name needs a driver with a wheel, since without one the warning is about the
// -wheel option as a whole.
INSTANTIATE_TEST_SUITE_P(
    Runs, WarnedQuestion,
    ::testing::Values(
        WarnedCase{"NoWarningNoQuestion", "", {}, false, "", {}, true},
        WarnedCase{"DeadAxisEscStops",
                   "MouseAnalogScale0 = 100\n",
                   {},
                   false,
                   "Warning: MouseAnalogScale0 = 100 gives no motion: write 65536 instead.\n",
                   {kEsc},
                   false},
        WarnedCase{"MisspeltFunctionAnyKeyStarts",
                   "MouseButton1 = Fier\n",
                   {},
                   false,
                   "Warning: MouseButton1 = \"Fier\"\n",
                   {'y'},
                   true},
        WarnedCase{"PastTheLimitArrowStartsReadWhole",
                   "MouseAnalogScale0 = 3000000\n",
                   {},
                   false,
                   "Warning: MouseAnalogScale0 = 3000000 exceeds the game's limit: write 65536.\n",
                   {0, 0x48},
                   true},
        WarnedCase{"PastTheLimitAfterScaleCtrlCStops",
                   "MouseAnalogScale0 = 524288\n",
                   {"-scale", "1000,100"},
                   false,
                   "Warning: MouseAnalogScale0 = 524288 at -scale 1000%\n"
                   "  exceeds the game's limit: choose a smaller -scale.\n",
                   {kCtrlC},
                   false},
        WarnedCase{"NoWheelForTheOptionEscStops",
                   "",
                   {"-wheel", "Fire,Open"},
                   false,
                   "Warning: the mouse driver reports no wheel, so -wheel does nothing.\n",
                   {kEsc},
                   false},
        WarnedCase{"WheelNameAnyKeyStarts",
                   "",
                   {"-wheel", "Fier,Open"},
                   true,
                   "Warning: \"Fier\" is not a key of [KeyDefinitions]:\n"
                   "  wheel up does nothing.\n",
                   {'y'},
                   true},
        WarnedCase{"InputFromNulDoesNotWait",
                   "MouseAnalogScale0 = 100\n",
                   {},
                   false,
                   "Warning: MouseAnalogScale0 = 100 gives no motion: write 65536 instead.\n",
                   {},
                   true,
                   true},
        WarnedCase{"OutputToAFileEscStopsOnTheScreen",
                   "MouseAnalogScale0 = 100\n",
                   {},
                   false,
                   "Warning: MouseAnalogScale0 = 100 gives no motion: write 65536 instead.\n",
                   {kEsc},
                   false,
                   false,
                   true},
        WarnedCase{"OutputToAFileAnyKeyStartsOnTheScreen",
                   "MouseButton1 = Fier\n",
                   {},
                   false,
                   "Warning: MouseButton1 = \"Fier\"\n"
                   "  is none of the game's functions (the first 64 keys of [KeyDefinitions]):\n"
                   "  the right button does nothing.\n",
                   {'y'},
                   true,
                   false,
                   true},
        WarnedCase{"BothRedirectedNothingOnTheScreen",
                   "MouseAnalogScale0 = 100\n",
                   {},
                   false,
                   "Warning: MouseAnalogScale0 = 100 gives no motion: write 65536 instead.\n",
                   {},
                   true,
                   true,
                   true}),
    CaseName());

// The whole run of a game that will ignore Quillrun.
class IgnoredGame : public LaunchTest
{
};

// The question of a game that will ignore Quillrun covers the warnings before it: one key.
TEST_F(IgnoredGame, TheIgnoredGamesQuestionIsTheOnlyOne)
{
    // Two reasons for a question at once: type 1, and a scale of 100 that gives no motion and
    // would bring kWarned under type 3. One queued key has to be enough for the game to start.
    add_file("DUKE3D.CFG", "[Controls]\nControllerType = 1\nMouseAnalogScale0 = 100\n");
    dossim_mouse_install(0xFFFF);
    dossim_push_key('y');
    EXPECT_EQ(run_main({"-launch", "GAME.EXE"}), 0) << out;
    EXPECT_NE(out.find(kIgnored), std::string::npos) << out;
    EXPECT_EQ(out.find(kWarned), std::string::npos) << out;
    EXPECT_EQ(dossim_getch_calls, 1);
}

// --- An option joined to its value, or one Quillrun does not know ---

// The refusal of an option that is none of Quillrun's.
std::string unknown_option(const std::string &option)
{
    // Built on the launcher's own usage_line, so these cases check that the usage follows the
    // refusal and not how it is worded.
    return "ERROR: Quillrun does not know the option " + option + ".\n" + usage_line +
           "QUILLRUN /? tells more.\n";
}
// FormCase keeps a plain pointer, so the texts live at namespace scope; a temporary's c_str()
// would dangle by the time the tests run.
const std::string kUnknownWheelie = unknown_option("-wheelie");
const std::string kUnknownSclae = unknown_option("-sclae");

struct FormCase {
    const char *name;
    std::vector<std::string> args;
    const char *error; // null: no error, the run goes on
};

class JoinedForms : public LaunchTest, public ::testing::WithParamInterface<FormCase>
{
};

// CheckFORMS() judges the words alone, so no file or mouse is set up. It returns 1 and prints
// nothing when the run may go on, and 0 after printing the error and kNotStarted.
TEST_P(JoinedForms, AreRefusedWithTheRightFormBeforeAnythingIsRead)
{
    const FormCase &c = GetParam();
    args(c.args);
    testing::internal::CaptureStdout();
    int32_t ok = CheckFORMS();
    out = testing::internal::GetCapturedStdout();
    if (c.error == nullptr) {
        EXPECT_EQ(ok, 1);
        EXPECT_EQ(out, "");
        return;
    }
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(out, std::string(c.error) + kNotStarted);
}

// The advice splits the player's own word at the '=' or ':' and keeps its delimiter and case, so
// "/VECTOR:0x61" becomes "/VECTOR 0x61". A joined form is refused even without -launch, as
// "-scale=50,0" is, but an unknown option only with it. "-100,300" begins like an option and is
// accepted as the value of -scale, and words after the program's name are the game's.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, JoinedForms,
    ::testing::Values(
        FormCase{"WheelWithEquals",
                 {"-wheel=Fire,Open", "-launch", "DUKE3D.EXE"},
                 "ERROR: Quillrun does not read \"-wheel=Fire,Open\":\n  write -wheel Fire,Open\n"},
        FormCase{"VectorWithColon",
                 {"/VECTOR:0x61", "-launch", "DUKE3D.EXE"},
                 "ERROR: Quillrun does not read \"/VECTOR:0x61\":\n  write /VECTOR 0x61\n"},
        FormCase{"ScaleWithEquals",
                 {"-scale=50,0"},
                 "ERROR: Quillrun does not read \"-scale=50,0\":\n  write -scale 50,0\n"},
        FormCase{"LaunchWithEquals",
                 {"-launch=DUKE3D.EXE"},
                 "ERROR: Quillrun does not read \"-launch=DUKE3D.EXE\":\n  write -launch "
                 "DUKE3D.EXE\n"},
        FormCase{"TheRightForm", {"-wheel", "Fire,Open", "-launch", "DUKE3D.EXE"}, nullptr},
        // An option Quillrun does not know before the game's name: a slip, refused, so that
        // the game never runs without what the player asked for.
        FormCase{"AnotherWordThatBeginsSo",
                 {"-wheelie", "-launch", "DUKE3D.EXE"},
                 kUnknownWheelie.c_str()},
        FormCase{
            "MisspeltScale", {"-sclae", "50,0", "-launch", "DUKE3D.EXE"}, kUnknownSclae.c_str()},
        FormCase{"ValueLikeAnOption", {"-scale", "-100,300", "-launch", "DUKE3D.EXE"}, nullptr},
        FormCase{"TheGamesUnknownOption", {"-launch", "DUKE3D.EXE", "-sclae", "50,0"}, nullptr},
        // Without the launch option the hint after "No program to launch" names it.
        FormCase{"NoLaunch", {"-sclae", "50,0"}, nullptr},
        FormCase{"TheGamesOwnArgument", {"-launch", "DUKE3D.EXE", "-wheel=x"}, nullptr}),
    CaseName());

// The whole run with an option joined to its value.
class JoinedFormRun : public LaunchTest
{
};

TEST_F(JoinedFormRun, AJoinedFormStopsTheRunBeforeTheMouseOrAVector)
{
    // A working mouse is there to be found, so the empty call list shows that the run stopped
    // before looking for it.
    dossim_mouse_install(0xFFFF);
    EXPECT_EQ(run_main({"-wheel=Fire,Open", "-launch", "DUKE3D.EXE"}), LAUNCH_FAILURE);
    EXPECT_TRUE(dossim_calls.empty());
    EXPECT_TRUE(dossim_runs.empty());
    EXPECT_EQ(dossim_setvect_calls, 0);
    EXPECT_EQ(out.find("Configuration File"), std::string::npos);
}

// --- Every message on an 80-column screen ---

struct WidthCase {
    const char *name;
    std::vector<std::string> args;
    // 0 lets the game start; another value is the error that the start fails with.
    int spawn_errno;
    // The default is a type other than 3, which brings in the ignored game's warning and question
    // where the run gets that far.
    std::string type = "1"; // the file's ControllerType
};

// A text of n characters for a value that a player or a file may make as long as it likes.
std::string longer(const std::string &start, size_t n, char fill = 'x')
{
    // The sizes are unsigned, so the comparison keeps n - start.size() from wrapping to a huge
    // count. A start that is already long enough comes back unchanged; longer("-", 100) is the '-'
    // and 99 fill characters.
    return start + std::string(n > start.size() ? n - start.size() : 0, fill);
}

class MessageWidth : public LaunchTest, public ::testing::WithParamInterface<WidthCase>
{
};

// Runs each command line to whatever end it has and looks only at the shape of what was printed;
// the exit status is not compared.
TEST_P(MessageWidth, EveryLineFitsTheScreen)
{
    const WidthCase &c = GetParam();
    // MouseButton0 = Fier matches no function, so a run that reads the buttons prints that warning
    // as well.
    add_file("DUKE3D.CFG", "[Controls]\nControllerType = " + c.type +
                               "\nMouseButton0 = Fier\n"
                               "[KeyDefinitions]\nFire = x\n");
    dossim_mouse_install(0xFFFF);
    dossim_mouse_wheel({});
    dossim_occupy_vector(0x61);
    dossim_spawn_errno = c.spawn_errno;
    dossim_push_key('y');
    run_main(c.args);
    for (size_t at = 0, end; at < out.size(); at = end + 1) {
        end = out.find('\n', at);
        // A text without a final line end must stop the test here: end would be npos, end + 1
        // would wrap to 0 and the loop would start over without end. An empty output passes, as it
        // has no lines.
        ASSERT_NE(end, std::string::npos) << "the text ends with a line end";
        std::string line = out.substr(at, end - at);
        // A line of 80 characters or more wraps on the DOS screen, breaking a word, or leaves
        // a blank line.
        EXPECT_LT(line.size(), 80u) << line;
    }
}

// The later cases feed in values of 90 characters and more, which do not fit on one line, so each
// message that quotes them must cut or break them. 4294967299 is 2^32 + 3, which equals 3 if it is
// cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Runs, MessageWidth,
    ::testing::Values(
        WidthCase{"Help", {"/?"}, 0},
        WidthCase{"GameRuns", {"-launch", "C:\\GAMES\\DUKE3D\\DUKE3D.EXE"}, 0},
        WidthCase{"CouldNotRunALongPath",
                  {"-launch", "C:\\GAMES\\DUKE3D\\REGISTER\\DUKE3D.EXE", "-map", "e1l1.map"},
                  E2BIG},
        WidthCase{"NotFound", {"-launch", "C:\\GAMES\\DUKE3D\\DUKE3D.EXE"}, ENOENT},
        WidthCase{"NoMemory", {"-launch", "C:\\GAMES\\DUKE3D\\DUKE3D.EXE"}, ENOMEM},
        WidthCase{"NoProgramForTheName", {"-launch", "C:\\GAMES\\DUKE3D\\DUKE3D"}, 0},
        WidthCase{"Device", {"-launch", "NUL"}, 0},
        WidthCase{"NotAProgram", {"-launch", "C:\\GAMES\\DUKE3D\\README.TXT"}, 0},
        WidthCase{"BadScale", {"-scale", "2000,0", "-launch", "DUKE3D.EXE"}, 0},
        WidthCase{"Scale", {"-scale", "-1000,-1000", "-launch", "DUKE3D.EXE"}, 0},
        WidthCase{"BadWheel", {"-wheel", "Fire", "-launch", "DUKE3D.EXE"}, 0},
        WidthCase{"WheelNames", {"-wheel", "Fier,Open", "-launch", "DUKE3D.EXE"}, 0},
        WidthCase{"JoinedForm", {"-wheel=Fire,Open", "-launch", "DUKE3D.EXE"}, 0},
        WidthCase{"BadVector", {"-vector", "0x33", "-launch", "DUKE3D.EXE"}, 0},
        WidthCase{"VectorInUse", {"-vector", "0x61", "-launch", "DUKE3D.EXE"}, 0},
        WidthCase{"NoLaunch", {"-lauch", "DUKE3D.EXE"}, 0},
        // Values as long as a player or a file makes them.
        WidthCase{"TypeOfThree", {"-launch", "DUKE3D.EXE"}, 0, "0x3"},
        WidthCase{"TypeOfTen", {"-launch", "DUKE3D.EXE"}, 0, "4294967299"},
        WidthCase{"LongType", {"-launch", "DUKE3D.EXE"}, 0, longer("3", 90, '9')},
        WidthCase{"LongUnknownOption", {longer("-", 100), "-launch", "G.EXE"}, 0},
        WidthCase{"LongUnknownNoLaunch", {longer("-", 100)}, 0},
        WidthCase{"LongJoinedForm", {longer("-wheel=", 100), "-launch", "G.EXE"}, 0},
        WidthCase{"LongVector", {"-vector", longer("0x", 100, '6'), "-launch", "G"}, 0},
        WidthCase{"LongDecimalVector", {"-vector", longer("6", 90, '6'), "-launch", "G"}, 0},
        WidthCase{"LongVectorOption", {longer("--vector", 90, '/'), "-launch", "G"}, 0},
        WidthCase{"LongScale", {"-scale", longer("1,", 100), "-launch", "G.EXE"}, 0},
        WidthCase{"LongWheel",
                  {"-wheel", longer("Up", 60) + "," + longer("Down", 60), "-launch", "G.EXE"},
                  0},
        WidthCase{"LongDevice", {"-launch", longer("C:\\", 100) + "\\NUL"}, 0},
        WidthCase{"LongNoProgram", {"-launch", longer("C:\\", 100)}, 0},
        WidthCase{"LongNotAProgram", {"-launch", longer("C:\\", 100) + ".TXT"}, 0}),
    CaseName());

} // namespace
