// The launcher beside the games' network launcher COMMIT.EXE: the vector that COMMIT.DAT gives
// COMMIT is never Quillrun's, and COMMIT's tail keeps room for the "-net" and address that it
// appends for the game.
#include "launch_fixture.h"

#include <string.h>

namespace
{

// A COMMIT.DAT as the games' SETUP writes it (its comments cut short), with `vector` as its
// VECTOR value.
std::string commit_dat(const std::string &vector)
{
    return "[Commit]\r\n;COMMIT data file\r\n; VECTOR\r\n; - ~ find an empty one\r\n"
           "; - 0x60..0x69 specify one\r\n; \r\nCOMMTYPE = 3\r\nNUMPLAYERS = 2\r\n"
           "PAUSE = 0\r\nVECTOR = " +
           vector +
           "\r\nSOCKETNUMBER = 34889\r\nLAUNCHNAME = \"DUKE3D.EXE\"\r\n"
           "COMPORT = 2\r\n";
}

// Gives vector n an owner whose code is no IRET.
void own(uint8_t n)
{
    *dossim_byte(0x5000 + n, 0) = 0x55;
    dossim_set_ivt(n, MK_FP(0x5000 + n, 0));
}

const char kLeft60[] = "Vector 0x60 is left to COMMIT: COMMIT.DAT gives it VECTOR = 0x60.\n";

struct CommitScan {
    const char *name;
    const char *dat;     // COMMIT.DAT's text, or null for none
    uint8_t owned;       // vectors 0x60 to 0x60 + owned - 1 in use
    uint16_t chosen;     // 0: no game
    const char *message; // printed before the game
};

class CommitVectorScan : public LaunchTest, public ::testing::WithParamInterface<CommitScan>
{
};

TEST_P(CommitVectorScan, PassesOverCommitsVectorAndSaysSoWhenItWasFree)
{
    if (GetParam().dat != nullptr)
        add_file("COMMIT.DAT", GetParam().dat);
    for (uint8_t i = 0; i < GetParam().owned; i++)
        own((uint8_t)(0x60 + i));
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    args({"-launch", "COMMIT.EXE", "/ns"});
    testing::internal::CaptureStdout();
    int32_t status = LaunchGAME();
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(dossim_getch_calls, 0);
    EXPECT_EQ(dossim_ivt_snapshot(), before);
    if (GetParam().chosen == 0) {
        EXPECT_EQ(out, GetParam().message);
        EXPECT_TRUE(dossim_runs.empty());
        EXPECT_NE(status, 0);
        return;
    }
    EXPECT_EQ(control.intnum, GetParam().chosen);
    EXPECT_EQ(out, std::string(GetParam().message) + "\nReturned from COMMIT.EXE\n\n");
}

const std::string kDat60 = commit_dat("0x60");
const std::string kDat66 = commit_dat("0x66");
const std::string kDatFree = commit_dat("~");
const std::string kDatLower = "[commit]\nvector=0X60 ; SETUP's own\n";
const std::string kDatWrong = commit_dat("96");
const std::string kDatOther = "[Network]\r\nVECTOR = 0x60\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, CommitVectorScan,
    ::testing::Values(
        CommitScan{"Vector60", kDat60.c_str(), 0, 0x61, kLeft60},
        CommitScan{"WrittenInOtherCase", kDatLower.c_str(), 0, 0x61, kLeft60},
        // COMMIT already on it: in use like any other vector, nothing to say.
        CommitScan{"Vector60InUse", kDat60.c_str(), 1, 0x61, ""},
        CommitScan{"VectorFindsItsOwn", kDatFree.c_str(), 0, 0x60, ""},
        CommitScan{"NoFile", nullptr, 0, 0x60, ""},
        CommitScan{"NotAVectorCommitTakes", kDatWrong.c_str(), 0, 0x60, ""},
        CommitScan{"AnotherSection", kDatOther.c_str(), 0, 0x60, ""},
        CommitScan{"Vector66WithTheRestInUse", kDat66.c_str(), 6, 0,
                   "Vector 0x66 is left to COMMIT: COMMIT.DAT gives it VECTOR = 0x66.\n"
                   "ERROR: no vector of 0x60 to 0x66 is free for Quillrun, and 0x66 is "
                   "COMMIT's.\nYou can specify a vector with the -vector 0x<num> parameter.\n"
                   "The game was not started.\n"},
        CommitScan{"Vector66AllInUse", kDat66.c_str(), 7, 0,
                   "ERROR: no vector of 0x60 to 0x66 is free for Quillrun, and 0x66 is "
                   "COMMIT's.\nYou can specify a vector with the -vector 0x<num> parameter.\n"
                   "The game was not started.\n"}),
    CaseName());

// The vector option beside the vector that COMMIT.DAT gives COMMIT.
class CommitVector : public LaunchTest
{
};

TEST_F(CommitVector, VectorOptionEqualToCommitsIsRefusedAndAnotherIsTaken)
{
    add_file("COMMIT.DAT", kDat60);
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    args({"-vector", "0x60", "-launch", "COMMIT.EXE"});
    testing::internal::CaptureStdout();
    int32_t status = LaunchGAME();
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.substr(0, out.find("Use -vector")),
              "ERROR: vector 0x60 is COMMIT's: COMMIT.DAT gives it VECTOR = 0x60,\nand COMMIT "
              "takes it for its network driver, so the game's requests would go\nto COMMIT. "
              "Give COMMIT VECTOR = ~ in COMMIT.DAT, or choose another vector.\n");
    EXPECT_NE(status, 0);
    EXPECT_TRUE(dossim_runs.empty());
    EXPECT_EQ(dossim_ivt_snapshot(), before);

    args({"-vector", "0x62", "-launch", "COMMIT.EXE"});
    testing::internal::CaptureStdout();
    LaunchGAME();
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(control.intnum, 0x62);
    EXPECT_EQ(dossim_runs.size(), 1u);
}

// The longest tail that leaves COMMIT its 13 characters, and one more, for the program names
// given: COMMIT (by any path and in any case) and another game.
struct TailCase {
    const char *name;
    const char *program;
    int extra; // characters beyond the longest tail COMMIT takes
    bool runs;
};

class CommitTail : public LaunchTest, public ::testing::WithParamInterface<TailCase>
{
};

TEST_P(CommitTail, LeavesRoomForWhatCommitAppends)
{
    // " /ns" and " -control" and the address, the rest in one argument of letters.
    std::string address = std::to_string(linear_address(&control));
    int fixed = 4 + 9 + 1 + (int)address.size();
    std::string filler(126 - 13 - fixed - 1 + GetParam().extra, 'a');
    args({"-launch", GetParam().program, "/ns", filler});
    std::vector<uint8_t> before = dossim_ivt_snapshot();
    testing::internal::CaptureStdout();
    int32_t status = LaunchGAME();
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(dossim_ivt_snapshot(), before);
    EXPECT_EQ(dossim_heap_live, 0);
    if (GetParam().runs) {
        ASSERT_EQ(dossim_runs.size(), 1u) << out;
        EXPECT_EQ(out, std::string("\nReturned from ") + GetParam().program + "\n\n");
        return;
    }
    EXPECT_TRUE(dossim_runs.empty());
    EXPECT_NE(status, 0);
    EXPECT_EQ(out, std::string("ERROR: could not run ") + GetParam().program +
                       ":\n  its command line would be 114 characters: COMMIT adds up to 13 "
                       "more (-net\n  and an address) for the game, and DOS passes at most "
                       "126, so 113 is the most.\n  Leave out some of the game's arguments.\n"
                       "The game was not started.\n");
}

INSTANTIATE_TEST_SUITE_P(Programs, CommitTail,
                         ::testing::Values(TailCase{"CommitAtTheLimit", "COMMIT.EXE", 0, true},
                                           TailCase{"CommitOneOver", "COMMIT.EXE", 1, false},
                                           TailCase{"CommitByPath", "C:\\DUKE3D\\commit.exe", 1,
                                                    false},
                                           TailCase{"AnotherGame", "DUKE3D.EXE", 1, true},
                                           TailCase{"NotCommitByName", "XCOMMIT.EXE", 1, true}),
                         CaseName());

} // namespace
