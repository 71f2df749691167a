// The writer under failing file operations: whatever fails, the INI file ends up either with
// the new content and the result 1, or byte for byte as it was and the result 0, and no
// companion file is left beside it.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "faults.h"
#include "ini/ini.h"
#include "ini_files.h"

namespace
{

// A call to make under faults, with the file before it and after it when nothing fails.
struct Scenario {
    const char *name;
    const char *before; // null: no file
    const char *section;
    const char *key;
    const char *value;
    const char *after;
};

const Scenario SCENARIOS[] = {
    {"replace", "; c\n[s]\nk=1\n\n[t]\nj=2\n", "s", "k", "\"9\"",
     "; c\n\n[s]\nk=\"\\\"9\\\"\"\n\n[t]\nj=2\n"},
    {"insert before a section", "[s]\nk=1\n[t]\nj=2\n", "s", "n", "a;b",
     "[s]\nk=1\nn=\"a;b\"\n\n[t]\nj=2\n"},
    {"new section", "[s]\nk=1\n", "u", "n", "1", "[s]\nk=1\n\n[u]\nn=1\n"},
    {"delete a section", "[s]\nk=1\n[t]\nj=2\n", "s", nullptr, nullptr, "[t]\nj=2\n"},
    {"create", nullptr, "s", "k", "1", "[s]\nk=1\n"},
};

const char *const KIND_NAMES[] = {"create", "write", "close", "remove", "rename"};

// Runs the scenario with call `n` of `kind` failing (n = 0: nothing fails); returns the result
// and checks that the outcome is all or nothing with no file left over.
int run_faulted(const Scenario &s, fault_kind kind, int n)
{
    scratch_clear();
    const std::string path = scratch_path("game.cfg");
    const std::string before = s.before ? s.before : "<missing>";
    if (s.before)
        write_file(path, s.before);
    faults_reset();
    faults_arm(kind, n);
    int result = ini_puts(s.section, s.key, s.value, path.c_str());
    faults_arm(kind, 0);
    EXPECT_EQ(read_file(path), result ? std::string(s.after) : before) << "result " << result;
    std::vector<std::string> left = scratch_listing();
    std::vector<std::string> expect;
    if (read_file(path) != "<missing>")
        expect.push_back("game.cfg");
    EXPECT_EQ(left, expect);
    return result;
}

} // namespace

TEST(IniFaults, EveryFailingOperationLeavesTheFileAsItWas)
{
    for (const Scenario &s : SCENARIOS) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(run_faulted(s, FAULT_WRITE, 0), 1);
        int counts[FAULT_KINDS];
        for (int k = 0; k < FAULT_KINDS; k++)
            counts[k] = faults_count((fault_kind)k);
        EXPECT_GT(counts[FAULT_WRITE], 0);
        EXPECT_GT(counts[FAULT_CLOSE], 0);
        int failures_reported = 0;
        for (int k = 0; k < FAULT_KINDS; k++) {
            for (int n = 1; n <= counts[k]; n++) {
                SCOPED_TRACE(std::string(KIND_NAMES[k]) + " number " + std::to_string(n));
                int result = run_faulted(s, (fault_kind)k, n);
                // Only a remove that finds nothing to remove may fail without consequence.
                if (k != FAULT_REMOVE)
                    EXPECT_EQ(result, 0);
                failures_reported += result == 0;
            }
        }
        EXPECT_GT(failures_reported, 0);
    }
}

// On DOS a read-only INI file can be renamed but not removed: the rewrite must give up and put
// it back rather than leave it beside its replacement.
TEST(IniFaults, TheOldFileThatCannotBeRemoved)
{
    const Scenario &s = SCENARIOS[0];
    run_faulted(s, FAULT_REMOVE, 0);
    int removes = faults_count(FAULT_REMOVE);
    EXPECT_EQ(run_faulted(s, FAULT_REMOVE, removes), 0);
}

// A rename failing after the old file has moved aside must bring the old file back.
TEST(IniFaults, TheNewFileThatCannotTakeTheName)
{
    const Scenario &s = SCENARIOS[1];
    run_faulted(s, FAULT_RENAME, 0);
    EXPECT_EQ(faults_count(FAULT_RENAME), 2);
    EXPECT_EQ(run_faulted(s, FAULT_RENAME, 2), 0);
}
