// The whole program, from main to the exit status, with the game played by a hook of the
// simulated DOS.
#include "launch_fixture.h"

#include <stdlib.h>
#include <string.h>

namespace
{

// Runs the launcher from main to its exit status inside the simulated DOS and checks its output,
// its status and the state it leaves behind. `Flow` installs `play` as the game: it finds the
// control block through the last command-line argument, raises the block's interrupt, and copies
// what comes back into `seen` and its arguments into `game_args`. A test therefore sets up files,
// mouse, `game_requests` and `game_command` before `run_main`, and reads the recordings after it.
// `ExitStatus` covers the ways a run can end, and `Help` the options that must end it before
// anything is touched.
const char kBanner[] = "Quillrun - Fixed mouse driver for (some) Build Engine games.\n"
                       "Written by the Quillrun authors\n"
                       "Version 0.6\n";

// Expected after the banner and start-up lines when no -launch is given. It is compared character
// for character, so a change of the launcher's wording must be repeated here.
const char kHint[] = "Usage: QUILLRUN [-scale X,Y] [-wheel UP,DOWN | -nowheel] [-vector 0x<num>]\n"
                     "                [-noumb] [-nocarry] -launch GAME.EXE [the game's arguments]\n"
                     "QUILLRUN /? tells more.\n";

// What the game saw, one entry per request it made.
struct Seen {
    uint16_t id;
    uint16_t intnum;
    // Samples of the maps: buttonmap[0][0], buttonmap[1][1] (the double-click of the second
    // button) and analogaxesmap[1].
    uint8_t button0, clicked1, axis1;
    int32_t axes[6];
    uint32_t buttons;
};
std::vector<Seen> seen;
// The whole argv of the game, program name first and the added "-control" and address last.
std::vector<std::string> game_args;
// Both are read by `play` while `run_main` is running, so they must be set before it.
int game_requests;
uint16_t game_command;

// A game in external-control mode: maps the block from its last argument, then asks for input
// `game_requests` times with `game_command`.
void play(int argc, char **argv)
{
    game_args.assign(argv, argv + argc);
    // At the least the program name, "-control" and the address. A failed ASSERT only leaves
    // `play`, not the test, so `seen` stays short and the tests check its size before indexing it.
    ASSERT_GE(argc, 3);
    ASSERT_STREQ(argv[argc - 2], "-control");
    // The address is passed as a decimal linear address, hence base 10 and the conversion back to
    // a pointer.
    auto *block = (ExternalControlInfo *)dossim_from_linear(strtoul(argv[argc - 1], nullptr, 10));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < game_requests; i++) {
        // Written before the interrupt is raised, because the handler decides by it whether to
        // sample the mouse.
        block->command = game_command;
        EXPECT_EQ(dossim_raise((uint8_t)block->intnum), 1);
        // A copy per request, since the next request overwrites the same block. The axes start as
        // zeros here because an array member cannot be initialised from another array; the memcpy
        // fills them.
        Seen s = {block->id,
                  block->intnum,
                  block->buttonmap[0][0],
                  block->buttonmap[1][1],
                  block->analogaxesmap[1],
                  {},
                  block->buttonstate};
        memcpy(s.axes, block->axes, sizeof s.axes);
        seen.push_back(s);
    }
}

class Flow : public LaunchTest
{
  protected:
    void SetUp() override
    {
        // The recordings are globals that outlive a test, so each test starts by emptying them and
        // going back to plain input requests.
        LaunchTest::SetUp();
        seen.clear();
        game_args.clear();
        game_requests = 0;
        game_command = CONTROL_GETINPUT;
        dossim_game = play;
    }
};

TEST_F(Flow, APlayersSessionGivesTheGameScaledMotionAndButtons)
{
    add_file("DUKE3D.CFG", read_file(own_fixture("duke3d.cfg")));
    // Both files are present and this one is hidden, yet it must win over DUKE3D.CFG. Its scales
    // give the factors 131072 / 256 = 512 and -65536 / 256 = -256, and Fire is the second key, so
    // its code is 1.
    add_file("SW.CFG",
             "[Controls]\nControllerType = 3\nMouseAnalogScale0 = 131072\n"
             "MouseAnalogScale1 = -65536\nMouseButton0 = Fire\n[KeyDefinitions]\nJump = x\n"
             "Fire = y\n",
             _A_HIDDEN);
    dossim_mouse_install(0xFFFF);
    // Two separate motions for three requests: each request takes one, and the last finds none.
    dossim_mouse_motion(3, -2);
    dossim_mouse_motion(-1, 0);
    // The low byte, 2, is the button state; the high byte must not reach the game.
    dossim_mouse_buttons(0x0102);
    // With 0x60 taken, the launcher has to settle on 0x61. The snapshot comes after this, so that
    // the occupied vector counts as part of the state to restore.
    dossim_occupy_vector(0x60);
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    dossim_spawn_exit = 0;
    game_requests = 3;

    int status = run_main({"-launch", "GAME.COM", "a", "b"});

    EXPECT_EQ(out, std::string(kBanner) + "Configuration File: SW.CFG\n" +
                       "Mouse has been initialized\n\nReturned from GAME.COM\n\n");
    EXPECT_EQ(status, 0);
    // The player's arguments keep their order, and the launcher's two come after them.
    EXPECT_EQ(game_args, (std::vector<std::string>{"GAME.COM", "a", "b", "-control",
                                                   std::to_string(linear_address(&control))}));
    ASSERT_EQ(seen.size(), 3u);
    for (const Seen &s : seen) {
        EXPECT_EQ(s.id, 0xDEAD);
        EXPECT_EQ(s.intnum, 0x61);
        EXPECT_EQ(s.button0, 1);
        // MouseButtonClicked1 is not in the file, so it gets 63, the code for no function.
        EXPECT_EQ(s.clicked1, 63);
        EXPECT_EQ(s.axis1, 5);
        EXPECT_EQ(s.buttons, 2u);
        // OR-ing the axes gives 0 only if all four are 0.
        EXPECT_EQ(s.axes[2] | s.axes[3] | s.axes[4] | s.axes[5], 0);
    }
    EXPECT_EQ(seen[0].axes[0], 3 * 512);
    EXPECT_EQ(seen[0].axes[1], -2 * -256);
    EXPECT_EQ(seen[1].axes[0], -512);
    EXPECT_EQ(seen[1].axes[1], 0);
    EXPECT_EQ(seen[2].axes[0], 0); // no motion since the last request
    // Afterwards the machine is as it was: vectors, heap, and no DOS call from the handler.
    EXPECT_EQ(dossim_ivt_snapshot(), before);
    EXPECT_EQ(dossim_heap_live, 0);
    EXPECT_EQ(dossim_isr_violations, 0);
    EXPECT_EQ(control_started, 0);
}

// A run leaves the launcher's variables set; the next run must start on them as DOS loads them,
// whatever the module's variables are (the simulated DOS resets them all).
TEST_F(Flow, ANewRunStartsOnTheVariablesAsLoaded)
{
    add_file("SW.CFG", "[Controls]\nMouseAnalogScale0 = 7\nMouseAnalogScale1 = 9\n");
    dossim_mouse_install(0xFFFF);
    game_requests = 1;
    ASSERT_EQ(run_main({"-launch", "GAME.COM"}), 0);
    ASSERT_STREQ(inifile, "SW.CFG");
    // A value that is surely not zero, so that the check below shows the reset clearing it.
    oldcontrolvector = 0x12345678;

    reset_machine();

    EXPECT_EQ(block_bytes(), std::vector<uint8_t>(sizeof control, 0));
    // Built with an explicit length, so bytes behind the first NUL are compared too.
    EXPECT_EQ(std::string(inifile, sizeof inifile), std::string(sizeof inifile, '\0'));
    EXPECT_EQ(mouseaxis0 | mouseaxis1 | control_started, 0);
    EXPECT_EQ(control_stackpointer | old_stackpointer | oldcontrolvector, 0u);
    EXPECT_EQ(outregs.x.ax | inregs.x.ax, 0);
}

TEST_F(Flow, RequestsOtherThanGetInputChangeNothing)
{
    dossim_mouse_install(0xFFFF);
    dossim_mouse_motion(5, 5);
    dossim_mouse_buttons(1);
    game_requests = 2;
    for (uint16_t command : {0, 2, 0xFFFF}) {
        seen.clear();
        // The calls add up over the loop, and the count below is for one run.
        dossim_calls.clear();
        game_command = command;
        run_main({"-launch", "GAME.COM"});
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[1].axes[0], 0);
        EXPECT_EQ(seen[1].buttons, 0u);
        // GetDeviceInput calls the driver twice, for motion and for buttons, so two requests
        // wrongly served would make this six.
        EXPECT_EQ(dossim_calls.size(), 2u) << "only the reset and the wheel query reach the driver";
    }
}

struct ExitCase {
    const char *name;
    bool mouse;
    std::vector<std::string> args;
    // 0 lets the game run; otherwise starting it fails with this error.
    int spawn_errno;
    int game_exit;
    // The game's own exit code when it ran (3 gives 3), and 1 when the launcher stopped before or
    // at starting it.
    int status;
    std::string tail;      // the output after the banner
    std::vector<int> keys; // what the player presses
};

class ExitStatus : public Flow, public ::testing::WithParamInterface<ExitCase>
{
};

TEST_P(ExitStatus, TellsABatchFileWhatHappened)
{
    const ExitCase &c = GetParam();
    if (c.mouse)
        dossim_mouse_install(0xFFFF);
    dossim_spawn_errno = c.spawn_errno;
    dossim_spawn_exit = c.game_exit;
    // Queued before the run, as the launcher reads them while `run_main` is still going.
    for (int key : c.keys)
        dossim_push_key(key);
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    EXPECT_EQ(run_main(c.args), c.status);
    // No case adds a configuration file, so the warning about it stands in front of every tail.
    EXPECT_EQ(out, std::string(kBanner) + kNoCfgWarning + c.tail);
    EXPECT_EQ(dossim_ivt_snapshot(), before);
    EXPECT_EQ(dossim_heap_live, 0);
}

// The tails also fix the order of the checks: the mouse comes before the missing -launch, and a
// bad vector is reported only after the program has been found.
INSTANTIATE_TEST_SUITE_P(
    Runs, ExitStatus,
    ::testing::Values(
        ExitCase{"GameSucceeds",
                 true,
                 {"-launch", "G.EXE"},
                 0,
                 0,
                 0,
                 "Mouse has been initialized\n" + std::string(kIgnored) +
                     "\nReturned from G.EXE\n\n"},
        ExitCase{"GameFails",
                 true,
                 {"-launch", "G.EXE"},
                 0,
                 3,
                 3,
                 "Mouse has been initialized\n" + std::string(kIgnored) +
                     "\nReturned from G.EXE\n\n"},
        ExitCase{
            "NoMouseEndsAtOnce", false, {"x"}, 0, 0, 1, "ERROR - Mouse not found or unavailable\n"},
        ExitCase{"NoLaunch",
                 true,
                 {"-vector", "0x61"},
                 0,
                 0,
                 1,
                 "Mouse has been initialized\nNo program to launch\n" + std::string(kHint)},
        ExitCase{"GameNotFound",
                 true,
                 {"-launch", "G.EXE"},
                 ENOENT,
                 0,
                 1,
                 "Mouse has been initialized\n" + std::string(kIgnored) +
                     "ERROR: could not run G.EXE:\n  program not found\n"},
        ExitCase{"NoProgramBehindTheName",
                 true,
                 {"-launch", "G"},
                 0,
                 0,
                 1,
                 "Mouse has been initialized\nERROR: found no program for G:\n  no .COM, .EXE or "
                 ".BAT file of that name here or along PATH.\nThe game was not started.\n"},
        ExitCase{"StoppedAtTheQuestion",
                 true,
                 {"-launch", "G.EXE"},
                 0,
                 0,
                 1,
                 "Mouse has been initialized\n" + std::string(kIgnored) +
                     "The game was not started.\n",
                 {0x1B}},
        ExitCase{"BadVector",
                 true,
                 {"-vector", "0x33", "-launch", "G.EXE"},
                 0,
                 0,
                 1,
                 "Mouse has been initialized\n" + std::string(kIgnored) +
                     "ERROR: vector 0x33 cannot be used: it is the "
                     "mouse driver's.\nUse -vector 0x<num> with a free vector from 0x30 to 0xFF, "
                     "but not 0x33, 0x41,\n0x43, 0x46 or 0x70 to 0x77; without -vector the first "
                     "free one of 0x60 to 0x66\nis taken.\nThe game was not started.\n"}),
    CaseName());

// --- Help ---

struct HelpCase {
    const char *name;
    std::vector<std::string> args;
    bool help; // false: the run goes on as without the option, the game gets it
};

class Help : public Flow, public ::testing::WithParamInterface<HelpCase>
{
};

TEST_P(Help, ComesBeforeAnyFileMouseOrVectorAndEndsWithSuccess)
{
    const HelpCase &c = GetParam();
    // Gives the launcher a file to find, so that a search made before the help would show up in
    // the output.
    add_file("DUKE3D.CFG", "[Controls]\nMouseButton0 = Fire\n[KeyDefinitions]\nFire = x\n");
    // A program of that name, so that a game named "/?" is found and run, not taken for help.
    dossim_add_entry("/?.COM", 0);
    dossim_mouse_install(0xFFFF);
    dossim_occupy_vector(0x60);
    // Neither the 0 of the help nor the 1 of a failed start, so a status of 7 proves that the game
    // ran.
    dossim_spawn_exit = 7;
    std::vector<uint8_t> before = dossim_ivt_snapshot();

    int status = run_main(c.args);

    EXPECT_EQ(dossim_ivt_snapshot(), before);
    EXPECT_EQ(dossim_heap_live, 0);
    if (!c.help) {
        EXPECT_EQ(status, 7) << out;
        ASSERT_EQ(dossim_runs.size(), 1u) << out;
        // The program found for the name (a name without an extension: NAME.COM).
        EXPECT_EQ(game_args.at(game_args.size() - 3).rfind(c.args.back(), 0), 0u);
        return;
    }
    EXPECT_EQ(status, 0);
    // Must stop the test on failure: substr below throws if the output is shorter than the banner.
    ASSERT_EQ(out.compare(0, strlen(kBanner), kBanner), 0) << out;
    std::string usage = out.substr(strlen(kBanner));
    EXPECT_EQ(usage.compare(0, 16, "Usage: QUILLRUN "), 0) << out;
    EXPECT_NE(usage.find("-launch"), std::string::npos);
    EXPECT_NE(usage.find("-vector"), std::string::npos);
    EXPECT_NE(usage.find("e.g. QUILLRUN -launch DUKE3D.EXE"), std::string::npos) << "an example";
    EXPECT_NE(usage.find("CTLTEST"), std::string::npos);
    EXPECT_NE(usage.find("QUILLRUN.TXT"), std::string::npos);
    EXPECT_EQ(usage.find("Configuration File"), std::string::npos);
    // Catches both the success message and the error about a missing mouse.
    EXPECT_EQ(usage.find("Mouse"), std::string::npos);
    // Lines that a DOS screen shows without wrapping.
    for (size_t at = 0, end; at < usage.size(); at = end + 1) {
        end = usage.find('\n', at);
        // Has to be an ASSERT: with npos, end + 1 wraps round to 0 and the loop would start again
        // without end.
        ASSERT_NE(end, std::string::npos) << "the text ends with a line end";
        EXPECT_LT(end - at, 80u) << usage.substr(at, end - at);
    }
    EXPECT_TRUE(dossim_calls.empty()) << "the mouse driver was called";
    EXPECT_EQ(dossim_setvect_calls, 0);
    EXPECT_TRUE(dossim_runs.empty());
    EXPECT_EQ(dossim_getch_calls, 0);
}

// Help counts anywhere before -launch, even behind an unknown option. The word after -launch is
// the program, and what follows it belongs to the game.
INSTANTIATE_TEST_SUITE_P(
    Options, Help,
    ::testing::Values(HelpCase{"Slash", {"/?"}, true}, HelpCase{"Dash", {"-?"}, true},
                      HelpCase{"Backslash", {"\\?"}, true}, HelpCase{"Bare", {"?"}, true},
                      HelpCase{"HelpWord", {"-help"}, true},
                      HelpCase{"HelpAnyCase", {"/HeLp"}, true},
                      HelpCase{"DoubleDash", {"--help"}, true},
                      HelpCase{"AmongOthers", {"-vector", "0x61", "-x", "/?"}, true},
                      HelpCase{"BeforeLaunch", {"-?", "-launch", "G.EXE"}, true},
                      // The program's name is never an option of Quillrun's.
                      HelpCase{"InTheGamesPlace", {"-launch", "/?"}, false},
                      HelpCase{"FolderNamedHelp", {"-launch", "HELP\\G.EXE"}, false},
                      HelpCase{"TheGamesOwn", {"-launch", "G.EXE", "/?"}, false},
                      HelpCase{"TheGamesOwnHelp", {"-launch", "G.EXE", "-help"}, false},
                      HelpCase{"TheGamesUnknownOption", {"-launch", "G.EXE", "-helpme"}, false}),
    CaseName());

} // namespace
