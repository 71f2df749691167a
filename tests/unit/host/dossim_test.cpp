// The simulated DOS behaves as the DOS services it stands for, where the launcher's tests rely
// on it.
#include <gtest/gtest.h>

#include <errno.h>
#include <string.h>

#include <conio.h>
#include <dos.h>
#include <process.h>

#include "dossim.h"

namespace
{

// The tests compare counters with exact numbers, so the simulator must start afresh for each one:
// a call left over from an earlier test would turn an expected 1 into 2.
class DosSim : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dossim_reset();
    }
};

TEST_F(DosSim, VectorTableIsTheFirstKilobyteOfMemory)
{
    // A vector is four bytes, offset word first, low byte first. Vector 0x61 starts at 0x184, so
    // 0x78 lies at 0x184 and the segment 0x1234 at 0x186.
    setvect(0x61, MK_FP(0x1234, 0x5678));
    EXPECT_EQ(peek(0, 0x61 * 4), 0x5678);
    EXPECT_EQ(peek(0, 0x61 * 4 + 2), 0x1234);
    EXPECT_EQ(peekb(0, 0x61 * 4), 0x78);
    // Writing the table directly changes what getvect returns but does not count as a setvect
    // call, so the counter below stays at 1.
    poke(0, 0x62 * 4 + 2, 0xABCD);
    EXPECT_EQ(getvect(0x162), MK_FP(0xABCD, 0)); // only the low 8 bits name the vector
    EXPECT_EQ(dossim_setvect_calls, 1);
    // Segment:offset wraps at 1 MB, as on an 8086.
    pokeb(0xFFFF, 0x0010, 0x5A);
    // 0xFFFF0 + 0x10 is 0x100000, one past the last address, so the byte lands at 0.
    EXPECT_EQ(peekb(0, 0), 0x5A);
    // 0xCF is the IRET opcode: this vector points to a routine that returns at once, while an
    // occupied one points to other code.
    dossim_iret_vector(0x70);
    farptr_t v = getvect(0x70);
    EXPECT_EQ(peekb(FP_SEG(v), FP_OFF(v)), 0xCF);
    dossim_occupy_vector(0x71);
    v = getvect(0x71);
    EXPECT_NE(v, 0u);
    EXPECT_NE(peekb(FP_SEG(v), FP_OFF(v)), 0xCF);
}

int hits;
void routine(void)
{
    hits++;
    getvect(0); // a DOS service inside an interrupt
}

TEST_F(DosSim, RaisedInterruptRunsTheRoutineItsVectorHolds)
{
    hits = 0;
    farptr_t token = isr_farptr(routine);
    EXPECT_EQ(FP_SEG(token), DOSSIM_DATASEG);
    EXPECT_NE(peekb(FP_SEG(token), FP_OFF(token)), 0xCF);
    // Raising a vector that holds no routine returns 0 and, as the later check for 0 shows, is not
    // counted as an empty call; int86 on such a vector is.
    EXPECT_EQ(dossim_raise(0x65), 0);
    setvect(0x65, token);
    EXPECT_EQ(dossim_raise(0x65), 1);
    union REGS r = {};
    int86(0x65, &r, &r);
    EXPECT_EQ(hits, 2);
    // Both runs, one by dossim_raise and one by int86, call getvect once while the interrupt is
    // active.
    EXPECT_EQ(dossim_isr_violations, 2);
    EXPECT_EQ(dossim_empty_calls, 0);
    int86(0x66, &r, &r);
    EXPECT_EQ(dossim_empty_calls, 1);
}

TEST_F(DosSim, MouseDriverAnswersAsScripted)
{
    union REGS in = {}, out = {};
    int86(0x33, &in, &out);
    EXPECT_EQ(dossim_empty_calls, 1) << "no driver until one is installed";
    dossim_mouse_install(0xFFFF);
    // Function 3 returns the low byte, 0x03, in BL and the high byte, 0x01, in BH.
    dossim_mouse_buttons(0x0103);
    dossim_mouse_motion(-5, 7);
    in.x.ax = 0;
    EXPECT_EQ(int86(0x33, &in, &out), 0xFFFF);
    in.x.ax = 3;
    int86(0x33, &in, &out);
    EXPECT_EQ(out.h.bl, 3);
    EXPECT_EQ(out.h.bh, 1);
    in.x.ax = 0x0B;
    int86(0x33, &in, &out);
    // The registers are unsigned, so -5 arrives as 0xFFFB and needs the cast.
    EXPECT_EQ((int16_t)out.x.cx, -5);
    EXPECT_EQ((int16_t)out.x.dx, 7);
    int86(0x33, &in, &out);
    EXPECT_EQ(out.x.cx | out.x.dx, 0) << "no motion once the queue is empty";
    // The call made before the driver was installed is recorded too, so index 2 is the button
    // query.
    ASSERT_EQ(dossim_calls.size(), 5u);
    EXPECT_EQ(dossim_calls[2].in.x.ax, 3);
}

const char *g_seen;
void game(int argc, char **argv)
{
    g_seen = argc == 3 ? argv[2] : nullptr;
}

TEST_F(DosSim, SpawnRecordsRunsAndRefusesATailOver126Characters)
{
    std::string a(124, 'a'); // " " + 124 + " b" = 127
    // The list points into the buffer of a, so shortening a below also shortens this argument.
    char *too_long[] = {(char *)"G.EXE", &a[0], (char *)"b", nullptr};
    EXPECT_EQ(spawnvp(P_WAIT, "G.EXE", too_long), -1);
    EXPECT_EQ(errno, E2BIG);
    EXPECT_TRUE(dossim_runs.empty());

    a.resize(123); // 126: fits
    dossim_spawn_exit = 9;
    dossim_game = game;
    EXPECT_EQ(spawnvp(P_WAIT, "G.EXE", too_long), 9);
    ASSERT_EQ(dossim_runs.size(), 1u);
    EXPECT_EQ(dossim_runs[0].argv[1], a);
    EXPECT_STREQ(g_seen, "b");

    // A scripted failure is still recorded as a run, unlike the tail refused above.
    dossim_spawn_errno = ENOENT;
    EXPECT_EQ(spawnvp(P_WAIT, "NONE.EXE", too_long), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(dossim_runs.size(), 2u);
}

TEST_F(DosSim, FindFirstFindsHiddenOnlyWhenAskedAndNeverSystemOrDirectories)
{
    dossim_add_entry("HID.CFG", _A_HIDDEN);
    dossim_add_entry("SYS.CFG", _A_SYSTEM);
    dossim_add_entry("DIR.CFG", _A_SUBDIR);
    dossim_add_entry("RO.CFG", _A_RDONLY | _A_ARCH);
    struct find_t f;
    EXPECT_NE(_dos_findfirst("HID.CFG", 0, &f), 0u);
    // The search ignores case, and the name comes back as it was added.
    EXPECT_EQ(_dos_findfirst("hid.cfg", _A_HIDDEN, &f), 0u);
    EXPECT_STREQ(f.name, "HID.CFG");
    EXPECT_NE(_dos_findfirst("SYS.CFG", _A_HIDDEN, &f), 0u);
    EXPECT_NE(_dos_findfirst("DIR.CFG", _A_HIDDEN, &f), 0u);
    EXPECT_EQ(_dos_findfirst("RO.CFG", _A_HIDDEN, &f), 0u);
    EXPECT_NE(_dos_findfirst("NONE.CFG", _A_HIDDEN, &f), 0u);
}

TEST_F(DosSim, KeysAndHeapAreScripted)
{
    dossim_push_key('a');
    EXPECT_EQ(kbhit(), 1);
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(kbhit(), 0);
    // With the queue empty, getch returns Enter instead of waiting.
    EXPECT_EQ(getch(), '\r');
    EXPECT_EQ(dossim_getch_calls, 2);

    // One allocation succeeds and the next returns null. The failed request still sets the last
    // size, but does not count as live.
    dossim_heap_fail_after(1);
    void *p = dossim_malloc(2048);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(dossim_malloc(16), nullptr);
    EXPECT_EQ(dossim_heap_last_size, 16u);
    EXPECT_EQ(dossim_heap_live, 1);
    dossim_free(p);
    EXPECT_EQ(dossim_heap_live, 0);
}

} // namespace
