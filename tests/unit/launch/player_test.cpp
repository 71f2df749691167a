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
const char kScaleForm[] =
    "Use -scale X,Y with X and Y from -1000 to 1000: X% of the configuration's\n"
    "scale across, Y% up and down; 0 turns an axis off, a negative value reverses\n"
    "it (e.g. -scale 50,0: half the turning, no walking).\nThe game was not started.\n";

// Both codes are the first byte of a key. After a 0 the same value is a scan code, and 0x1B there
// lets the run go on.
const int kEsc = 0x1B, kCtrlC = 0x03;

// --- -scale ---

struct ScaleOptionCase {
    // Becomes part of the test's name through CaseName, so it must be unique in its suite and hold
    // only letters, digits and underscores, as GoogleTest requires.
    const char *name;
    const char *scales;              // the [controls] lines of MouseAnalogScale0 and 1
    std::vector<std::string> option; // after -launch GAME.EXE's place: the option and its value
    // The file's value divided by 256, then multiplied by the percentage and divided by 100: 65536
    // gives 256, and 50% of that is 128. Refused cases hold 0 here, which is not compared.
    int32_t across, updown;          // the factors the handler multiplies by
    const char *said;                // the start-up line, or the error before kScaleForm
    bool refused;
};

// LaunchTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class ScaleOption : public LaunchTest, public ::testing::WithParamInterface<ScaleOptionCase>
{
};

// Runs only the device part of the start-up, then checks the factors in three places: the printed
// line, mouseaxis0 and mouseaxis1, and the axes the game would read after a mouse movement.
TEST_P(ScaleOption, ScalesQuillrunsOwnFactorsOrStopsTheRun)
{
    const ScaleOptionCase &c = GetParam();
    args(c.option);
    int32_t status = start_device("DUKE3D.CFG", std::string("[Controls]\nControllerType = 3\n") +
                                                    c.scales + "[KeyDefinitions]\nFire = x\n");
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
    // What the game receives: the motion times those factors.
    dossim_mouse_motion(3, -2);
    GetDeviceInput();
    // The motions 3 and -2 differ in size and sign, so swapped axes or a lost sign would show:
    // with factors -256 and 256 the axes must read -768 and -512.
    EXPECT_EQ(control.axes[0], 3 * c.across);
    EXPECT_EQ(control.axes[1], -2 * c.updown);
}

const char kDefault[] = "MouseAnalogScale0 = 65536\nMouseAnalogScale1 = 65536\n";

// The edge cases fix the order of the arithmetic. 768 / 256 is 3, and 33% of 3 is 0.99, which
// becomes 0 on either sign. 2147483647 / 256 truncates to 8388607, and 1000% of that is 83886070,
// while multiplying first would give 83886079. The product 8388607 * 1000 does not fit in 32 bits,
// so a plain 32-bit multiplication would fail this case. The refused values show that the spelling
// counts as well as the number: 0000000050 is 50, yet is turned down.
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
                        "Mouse factors: across 0 (off), up and down 0 (off)\n",
                        false},
        ScaleOptionCase{"LargestWithoutOverflow",
                        "MouseAnalogScale0 = 2147483647\nMouseAnalogScale1 = -2147483647\n",
                        {"-scale", "1000,-1000"},
                        83886070,
                        83886070,
                        // (The file's own value gets its warning; -scale goes on from it.)
                        "Warning: MouseAnalogScale0 = 2147483647 exceeds the game's limit: "
                        "write 65536.\nMouse factors: across 83886070, up and down 83886070\n",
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
        ScaleOptionCase{"ManyDigits",
                        kDefault,
                        {"-scale", "0000000050,0"},
                        0,
                        0,
                        "ERROR: \"0000000050,0\" after \"-scale\" is not two percentages.\n",
                        true},
        ScaleOptionCase{"SignOnly",
                        kDefault,
                        {"-scale", "-,5"},
                        0,
                        0,
                        "ERROR: \"-,5\" after \"-scale\" is not two percentages.\n",
                        true}),
    CaseName());

// Goes through the whole program, where the ScaleOption cases stop at the device part: a bad value
// must end the run with LAUNCH_FAILURE even though -launch names a game. The fault here is ';' in
// place of ','.
TEST_F(LaunchTest, ABadScaleStartsNoGameAndChangesNoVector)
{
    add_file("DUKE3D.CFG", "[Controls]\nControllerType = 3\n");
    dossim_mouse_install(0xFFFF);
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    EXPECT_EQ(run_main({"-scale", "50;0", "-launch", "GAME.EXE"}), LAUNCH_FAILURE);
    EXPECT_NE(out.find(kScaleForm), std::string::npos) << out;
    EXPECT_TRUE(dossim_runs.empty());
    // The count and the snapshot catch different things: a vector taken and put back leaves the
    // table equal but the count above 0.
    EXPECT_EQ(dossim_setvect_calls, 0);
    EXPECT_EQ(dossim_ivt_snapshot(), before);
}

// --- The question before the game, and the key read for it ---

struct KeyCase {
    const char *name;
    // Bytes as getch returns them. An extended key is 0 followed by its scan code, so ArrowUp is
    // {0, 0x48}.
    std::vector<int> keys; // what the player presses, in order
    int32_t goes_on;
    int reads; // getch calls: an extended key is two
};

class Keys : public LaunchTest, public ::testing::WithParamInterface<KeyCase>
{
};

// Queues the key and one further 'n', asks, and then looks at what is left. If AskKEY took only
// the 0 of an extended key, its scan code would still be waiting and would pass for a keystroke of
// its own; if it read too far, the 'n' would be gone.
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
    EXPECT_EQ(dossim_getch_calls, c.reads);
    EXPECT_EQ(getch(), 'n') << "a byte of the key was left for DOS or the game";
    EXPECT_EQ(dossim_console, "") << "standard output is the screen: written once";
}

// The second byte has its meaning only after a 0: Esc alone stops, {0, 0x1B} goes on. {0, 0} is
// the one extended pair here that stops, and it still takes two reads.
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

// With output sent to a file the player would see neither text, and the program would seem to hang
// while it waits for a key. Both texts therefore go to the console as well as to standard output;
// in the Keys cases, where standard output is the screen, the console copy must stay empty.
TEST_F(LaunchTest, AQuestionReachesTheScreenWhenStandardOutputIsRedirected)
{
    dossim_stdout_console = false;
    dossim_push_key(kEsc);
    testing::internal::CaptureStdout();
    EXPECT_EQ(AskKEY("Context\n", "Question?\n"), 0);
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Context\nQuestion?\n") << "the log keeps it too";
    EXPECT_EQ(dossim_console, "Context\nQuestion?\n");
}

// With input from elsewhere there is no player to answer, so AskKEY returns 1 at once and prints
// the context alone. The queued Esc is bait: reading it would give 0 and raise the getch count.
TEST_F(LaunchTest, WithStandardInputRedirectedNothingIsAskedNorAwaited)
{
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
    bool vectors_taken;    // 0x60 to 0x66 all owned: the vector's question comes too
    bool stdin_redirected; // QUILLRUN < NUL
    std::vector<int> keys;
    bool runs;
    // Only a pointer is stored, so it must name a literal or a static array. kIgnored serves where
    // the game starts; stopped cases spell the text out because the closing line follows it.
    const char *asked; // the question(s) and what follows them, after "Mouse has been initialized"
};

class Questions : public LaunchTest, public ::testing::WithParamInterface<QuestionCase>
{
};

const char kVectorWarning[] =
    "Warning: no NULL or iret interrupt vectors were found between 0x60 and 0x65\n"
    "You can specify a vector with the -vector 0x<num> parameter.\n";

// Sets up the file, the vectors and the keys, runs the whole program once and checks both outcomes
// with the same steps: a stopped run gives LAUNCH_FAILURE with no game run and no vector set, a
// started one gives 0 after exactly one game.
TEST_P(Questions, StopWithNothingChangedOrStartTheGame)
{
    const QuestionCase &c = GetParam();
    if (c.cfg != nullptr)
        add_file("DUKE3D.CFG", c.cfg);
    dossim_mouse_install(0xFFFF);
    if (c.vectors_taken) {
        // 0x66 is occupied too, although the search covers 0x60 to 0x65: it is the default the
        // launcher falls back on, and the cases show it being used even when owned.
        for (uint8_t n = 0x60; n <= 0x66; n++)
            dossim_occupy_vector(n);
    }
    dossim_stdin_console = !c.stdin_redirected;
    for (int key : c.keys)
        dossim_push_key(key);
    // Taken after the vectors are occupied, so that they belong to the state the run must leave
    // behind.
    std::vector<uint8_t> before = dossim_ivt_snapshot();

    int status = run_main({"-launch", "GAME.EXE"});

    size_t at = out.find("Mouse has been initialized\n");
    // Has to be fatal: npos + 27 would wrap round to 26 and cut the tail at a meaningless place.
    ASSERT_NE(at, std::string::npos) << out;
    std::string tail = out.substr(at + strlen("Mouse has been initialized\n"));
    EXPECT_EQ(tail, std::string(c.asked) + (c.runs ? "\nReturned from GAME.EXE\n\n" : ""));
    EXPECT_EQ(dossim_runs.size(), c.runs ? 1u : 0u);
    EXPECT_EQ(status, c.runs ? 0 : LAUNCH_FAILURE);
    // Holds for both outcomes: when the game ran, any vector the launcher took for it must have
    // its old value back by the time the launcher returns.
    EXPECT_EQ(dossim_ivt_snapshot(), before);
    if (!c.runs)
        EXPECT_EQ(dossim_setvect_calls, 0) << "nothing changed";
    EXPECT_EQ(dossim_getch_calls, (int)c.keys.size()) << "every key pressed is read, no more";
}

const char kCt1[] = "[Controls]\nControllerType = 1\n";
const char kCt3[] = "[Controls]\nControllerType = 3\n";

// BothQuestionsInTurn shows the order: 'y' passes the ControllerType question, then Esc answers
// the vector question, which makes two reads and no game. With redirected input the vector warning
// stays but the "Press a key" line goes, since AskKEY prints its context without its question, and
// the run goes on to 0x66. An extended key such as {0, 0x44} must count as two reads and one
// answer.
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

// --- An option joined to its value ---

struct FormCase {
    const char *name;
    std::vector<std::string> args;
    const char *error; // null: no error, the run goes on
};

class JoinedForms : public LaunchTest, public ::testing::WithParamInterface<FormCase>
{
};

// CheckFORMS needs nothing but the command line, so no file, mouse or key is set up here. A result
// of 1 goes with no output at all, 0 with the error already printed.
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

// The error repeats the word as typed, slash and capitals included, and offers it with a space
// where '=' or ':' stood: /VECTOR:0x61 becomes /VECTOR 0x61. Two accepted cases mark the limits:
// -wheelie has neither sign after the option's name, and a -wheel=x that follows the program
// belongs to the game.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, JoinedForms,
    ::testing::Values(
        FormCase{"WheelWithEquals",
                 {"-wheel=Fire,Open", "-launch", "DUKE3D.EXE"},
                 "ERROR: Quillrun does not read \"-wheel=Fire,Open\": write -wheel Fire,Open\n"},
        FormCase{"VectorWithColon",
                 {"/VECTOR:0x61", "-launch", "DUKE3D.EXE"},
                 "ERROR: Quillrun does not read \"/VECTOR:0x61\": write /VECTOR 0x61\n"},
        FormCase{"ScaleWithEquals",
                 {"-scale=50,0"},
                 "ERROR: Quillrun does not read \"-scale=50,0\": write -scale 50,0\n"},
        FormCase{"LaunchWithEquals",
                 {"-launch=DUKE3D.EXE"},
                 "ERROR: Quillrun does not read \"-launch=DUKE3D.EXE\": write -launch "
                 "DUKE3D.EXE\n"},
        FormCase{"TheRightForm", {"-wheel", "Fire,Open", "-launch", "DUKE3D.EXE"}, nullptr},
        FormCase{"AnotherWordThatBeginsSo", {"-wheelie", "-launch", "DUKE3D.EXE"}, nullptr},
        FormCase{"TheGamesOwnArgument", {"-launch", "DUKE3D.EXE", "-wheel=x"}, nullptr}),
    CaseName());

// The same refusal inside the whole program. It must come before a configuration file is
// announced, hence the last check, and before the mouse is called, although one is installed.
TEST_F(LaunchTest, AJoinedFormStopsTheRunBeforeTheMouseOrAVector)
{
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
    int spawn_errno;
};

class MessageWidth : public LaunchTest, public ::testing::WithParamInterface<WidthCase>
{
};

// Provokes messages of many kinds and measures their lines, whatever they say. The status of the
// run is ignored, because some cases start the game and others are refused.
TEST_P(MessageWidth, EveryLineFitsTheScreen)
{
    const WidthCase &c = GetParam();
    // Gives occasion for warnings in two places: ControllerType is not 3, and the button names
    // Fier while the only function under [KeyDefinitions] is Fire.
    add_file("DUKE3D.CFG", "[Controls]\nControllerType = 1\nMouseButton0 = Fier\n"
                           "[KeyDefinitions]\nFire = x\n");
    dossim_mouse_install(0xFFFF);
    dossim_mouse_wheel({});
    dossim_occupy_vector(0x61);
    dossim_spawn_errno = c.spawn_errno;
    // ControllerType 1 brings the question, and this answer lets the run reach the messages that
    // come with starting the game. A case refused earlier leaves the key unread.
    dossim_push_key('y');
    run_main(c.args);
    // `end` gets its value in the body before the step uses it. The text "ab\n\ncd\n" gives lines
    // at 0, 3 and 4 and stops at 7, its size, so blank lines are visited too and the final line
    // end starts no extra one.
    for (size_t at = 0, end; at < out.size(); at = end + 1) {
        end = out.find('\n', at);
        ASSERT_NE(end, std::string::npos) << "the text ends with a line end";
        std::string line = out.substr(at, end - at);
        // A line of 80 characters or more wraps on the DOS screen, breaking a word, or leaves
        // a blank line.
        EXPECT_LT(line.size(), 80u) << line;
    }
}

// The paths are long because a message that repeats one is the likeliest to pass 79 characters.
// E2BIG, ENOENT and ENOMEM choose among the reasons for a failed start, and -lauch is misspelt so
// that the command line has no -launch at all.
INSTANTIATE_TEST_SUITE_P(
    Runs, MessageWidth,
    ::testing::Values(WidthCase{"Help", {"/?"}, 0},
                      WidthCase{"GameRuns", {"-launch", "C:\\GAMES\\DUKE3D\\DUKE3D.EXE"}, 0},
                      WidthCase{"CouldNotRunALongPath",
                                {"-launch", "C:\\GAMES\\DUKE3D\\REGISTER\\DUKE3D.EXE", "-map",
                                 "e1l1.map"},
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
                      WidthCase{"NoLaunch", {"-lauch", "DUKE3D.EXE"}, 0}),
    CaseName());

} // namespace
