// Ctrl-C, Ctrl-Break and critical errors at each of the launcher's DOS calls and at its game's,
// delivered by the simulated DOS as DOS delivers them: whatever ends, the vector table is the
// one the launcher found.
#include "launch_fixture.h"

#include <string.h>

namespace
{

const int kGameExit = 5;
const uint8_t kFailAllowed = 0x39; // a write to a disk; fail, retry and ignore allowed
const uint8_t kFailRefused = 0x31; // the same, with fail not allowed

// A game that prints a line (a DOS call of the child) and asks for input twice.
void game(int argc, char **argv)
{
    auto *block = (ExternalControlInfo *)dossim_from_linear(strtoul(argv[argc - 1], nullptr, 10));
    ASSERT_NE(block, nullptr);
    dossim_printf("GAME running\n");
    for (int i = 0; i < 2; i++) {
        block->command = CONTROL_GETINPUT;
        EXPECT_EQ(dossim_raise((uint8_t)block->intnum), 1);
    }
}

enum Event { BREAK, CRITERR_FAIL, CRITERR_NOFAIL };

class Breaks : public LaunchTest
{
  protected:
    // A machine where every vector of 60h to 66h is taken, so that the launcher also waits for
    // a key before it takes 66h; the game is `game`.
    void machine()
    {
        reset_machine();
        dossim_mouse_install(0xFFFF);
        for (uint8_t n = 0x60; n <= 0x66; n++)
            dossim_occupy_vector(n);
        dossim_push_key('y');
        dossim_game = game;
        dossim_spawn_exit = kGameExit;
    }

    // Runs QUILLRUN -launch G.EXE as DOS runs it; its output in `out`.
    int run()
    {
        args({"-launch", "G.EXE"});
        testing::internal::CaptureStdout();
        int status = dossim_run_program(launch_main, myargc, myargv);
        out = testing::internal::GetCapturedStdout();
        return status;
    }

    // Position (from 1) of the first logged call named `what` after call `after`; 0 if none.
    static int call_of(const std::string &what, int after = 0)
    {
        for (size_t i = after; i < dossim_int21_log.size(); i++) {
            if (dossim_int21_log[i].what == what)
                return (int)i + 1;
        }
        return 0;
    }
};

// The clean run that the sweeps take their calls from.
TEST_F(Breaks, ACleanRunMakesTheCallsTheSweepsInterrupt)
{
    machine();
    EXPECT_EQ(run(), kGameExit);
    EXPECT_NE(out.find("GAME running\n\nReturned from G.EXE\n\n"), std::string::npos) << out;
    int guard = call_of("setvect 23");
    int unguard = call_of("setvect 23", guard);
    EXPECT_LT(call_of("key"), guard) << "the key wait comes before the handler goes in";
    EXPECT_LT(guard, call_of("setvect 66"));
    EXPECT_LT(call_of("setvect 66", call_of("setvect 66")), unguard);
    EXPECT_LT(call_of("exec G.EXE"), unguard);
    EXPECT_TRUE(dossim_int21_log.at(call_of("exec G.EXE")).child) << "the game's own line";
}

// Whether the output holds the "Returned from" line; PARTLY for an event between its pieces.
enum Line { NO, YES, PARTLY };

// What the launcher's run must give for an event at call n of the clean run.  Its guard is
// there from after call `guard` (which installs it) to call `unguard` (at whose start it still
// is); calls `line_first` to `line_last` print the "Returned from" line.
struct Expect {
    int status;
    Line returned;
};

struct Calls {
    int guard, unguard, line_first, line_last;
};

Expect expected(Event event, const dossim_int21 &call, int n, const Calls &c)
{
    bool guarded = n > c.guard && n <= c.unguard;
    Line line = n > c.line_last ? YES : n < c.line_first ? NO : PARTLY;
    if (call.child) // the game ends as DOS ends it without a handler of its own; we go on
        return {0, YES};
    if (!guarded) // the shell's handlers end the launcher: no vector of ours is set
        return {0, line};
    if (event == BREAK)
        return {LAUNCH_FAILURE, line};
    if (event == CRITERR_NOFAIL) // the vector back, then DOS ends the launcher
        return {0, line};
    if (call.what == "exec G.EXE") // the game could not be loaded, so it did not return
        return {LAUNCH_FAILURE, NO};
    return {kGameExit, line}; // a piece of the "Returned from" line was not written
}

class Sweep : public Breaks, public ::testing::WithParamInterface<Event>
{
};

TEST_P(Sweep, AtAnyCallOfTheRunLeavesTheVectorTableAsItWas)
{
    Event event = GetParam();
    machine();
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    ASSERT_EQ(run(), kGameExit);
    std::vector<dossim_int21> log = dossim_int21_log;
    Calls c;
    c.guard = call_of("setvect 23");
    c.unguard = call_of("setvect 23", c.guard);
    c.line_first = call_of("exit code") + 1;
    c.line_last = call_of("setvect 66", call_of("setvect 66")) - 1; // then the vector goes back
    ASSERT_GT(c.guard, 0);
    ASSERT_GT(c.unguard, c.line_last);
    ASSERT_GE(c.line_last, c.line_first);
    ASSERT_EQ(log[c.line_first - 1].what, "write");

    int delivered = 0;
    for (int n = 1; n <= (int)log.size(); n++) {
        const dossim_int21 &call = log[n - 1];
        if (event != BREAK && !call.device)
            continue;
        SCOPED_TRACE("call " + std::to_string(n) + ": " + call.what +
                     (call.child ? " (the game's)" : ""));
        machine();
        if (event == BREAK)
            dossim_break_at(n);
        else
            dossim_criterr_at(n, event == CRITERR_FAIL ? kFailAllowed : kFailRefused);
        Expect want = expected(event, call, n, c);

        int status = run();

        EXPECT_EQ(dossim_ivt_snapshot(), before);
        EXPECT_EQ(status, want.status) << out;
        if (want.returned != PARTLY)
            EXPECT_EQ(out.find("Returned from G.EXE\n") != std::string::npos, want.returned == YES)
                << out;
        if (event != BREAK && !call.child && n > c.guard && n <= c.unguard)
            EXPECT_EQ(dossim_criterr_answer, event == CRITERR_FAIL ? 3 : 2);
        delivered++;
    }
    EXPECT_GE(delivered, event == BREAK ? 15 : 8);
}

std::string event_name(const testing::TestParamInfo<Event> &info)
{
    return info.param == BREAK          ? "Break"
           : info.param == CRITERR_FAIL ? "CriticalErrorFail"
                                        : "CriticalErrorNoFail";
}

INSTANTIATE_TEST_SUITE_P(Events, Sweep, ::testing::Values(BREAK, CRITERR_FAIL, CRITERR_NOFAIL),
                         event_name);

TEST_F(Breaks, AFailedExecIsReportedAndTheLauncherGoesOnToRestore)
{
    machine();
    run();
    int exec = call_of("exec G.EXE");
    machine();
    dossim_criterr_at(exec, kFailAllowed);
    std::vector<uint8_t> before = dossim_ivt_snapshot();

    EXPECT_EQ(run(), LAUNCH_FAILURE);

    EXPECT_NE(out.find("ERROR: could not run G.EXE:\n  DOS refused to run it\n"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("Returned from"), std::string::npos) << out;
    EXPECT_EQ(dossim_ivt_snapshot(), before);
    EXPECT_EQ(dossim_heap_live, 0) << "ShutdownCONTROL ran";
}

// Without the guard, the same break in the same place ends the launcher with its vector still
// set: what the sweeps would catch if the guard were missing.
TEST_F(Breaks, WithoutTheGuardABreakLeavesTheVectorPointingAtTheLauncher)
{
    machine();
    dossim_reset();
    static farptr_t handler;
    int (*program)(int, char **) = [](int, char **) -> int {
        SetupCONTROL();
        handler = dossim_ivt((uint8_t)control.intnum);
        unguard_vector();
        dossim_printf("a line of the launcher's\n");
        return 0;
    };
    // Calls 1 to 7 set up (getvect 60, 23, 24; setvect 23, 24; the upper memory reserve;
    // setvect 60), 8 and 9 take the guard away: the line is call 10.
    dossim_break_at(10);
    testing::internal::CaptureStdout();
    int status = dossim_run_program(program, 0, nullptr);
    testing::internal::GetCapturedStdout();

    ASSERT_EQ(dossim_int21_log.size(), 10u);
    EXPECT_EQ(dossim_int21_log.back().what, "write");
    EXPECT_EQ(status, 0) << "ended by the shell's handler";
    EXPECT_EQ(dossim_ivt((uint8_t)control.intnum), isr_farptr(CONTROL_ISR));
    EXPECT_EQ(handler, isr_farptr(CONTROL_ISR));
}

} // namespace
