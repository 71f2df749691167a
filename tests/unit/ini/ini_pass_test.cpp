// The one pass over a file: what it hands over, in what order, and that it is exactly what the
// per-key reads find, on files made to catch a difference of the format's corners and on the
// project's own configuration files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "ini/ini.h"
#include "ini_files.h"
#include "ini_pass_check.h"

namespace
{

// A call as one line: "[S]" for a header, "S: K = V" for an entry.
std::vector<std::string> lines_of(const std::vector<PassCall> &calls)
{
    std::vector<std::string> out;
    // An empty section or key leaves its place empty in the line: an entry under [] with no key
    // and the value "empty name" comes out as ":  = empty name", with two spaces after the colon.
    for (const PassCall &c : calls)
        out.push_back(c.is_header ? "[" + c.section + "]"
                                  : c.section + ": " + c.key + " = " + c.value);
    return out;
}

TEST(IniPass, HandsHeadersAndEntriesInFileOrder)
{
    std::string path = scratch_path("pass.ini");
    // The line "[broken" has no closing bracket: it ends section A without giving a header, so
    // "lost = 2" is handed over under no name at all. The second k is still handed over, since the
    // pass does not drop duplicates as a read by name does.
    write_file(path, "lead = 1\n; note = no\n[A]\n  k  =  \"v ; w\" ; c\nstray words\n"
                     "k = again\n[broken\nlost = 2\n[ B ] tail\n# x = y\nm: \"say \\\"hi\\\"\"\n"
                     "[]\n= empty name\n");
    int opened = 0;
    // Blanks inside the brackets belong to the section name, hence " B ", while the text after the
    // closing bracket is dropped.
    std::vector<std::string> want = {
        ": lead = 1",          "[A]", "A: k = v ; w",   "A: k = again", "[ B ]",
        " B : m = say \"hi\"", "[]",  ":  = empty name"};
    EXPECT_EQ(lines_of(pass_calls(path, &opened)), want);
    // The call to pass_calls above fills this in, so the check has to follow it.
    EXPECT_EQ(opened, 1);
}

// A nonzero result lets the pass go on and 0 ends it: the first call counts to 1 and returns true,
// the second counts to 2 and returns false.
int stop_after_two(const char *, const char *, const char *, void *UserData)
{
    return ++*static_cast<int *>(UserData) < 2;
}

TEST(IniPass, EndsWhereTheCallbackSaysOrWithoutAFile)
{
    std::string path = scratch_path("stop.ini");
    // Run to its end, this file would give four calls: [a], k, l and [b].
    write_file(path, "[a]\nk=1\nl=2\n[b]\n");
    int calls = 0;
    // Being stopped by the callback still counts as success; the result 0 below stands for a file
    // that is not there.
    EXPECT_EQ(ini_pass(stop_after_two, &calls, path.c_str()), 1);
    EXPECT_EQ(calls, 2);
    calls = 0;
    EXPECT_EQ(ini_pass(stop_after_two, &calls, scratch_path("absent.ini").c_str()), 0);
    EXPECT_EQ(calls, 0);
}

struct FileCase {
    const char *name;
    std::string text;
};

class IniPassAgrees : public ::testing::TestWithParam<FileCase>
{
};

TEST_P(IniPassAgrees, WithThePerKeyReads)
{
    std::string path = scratch_path("agree.ini");
    // The file is replaced whole, so the cases can share one name without seeing each other's
    // text.
    write_file(path, GetParam().text);
    // On a mismatch the returned text names each differing read, its buffer size and both values,
    // so the failure message shows where to look.
    EXPECT_EQ(pass_differences(path), "");
}

// It opens with its own header, so it closes whatever section a case was in, and lines a case adds
// after it fall under KeyDefinitions.
const std::string kKeys = "[KeyDefinitions]\nMove_Forward = \"Up\" \"Kpad8\"\nFire = \"Ctrl\"\n"
                          "Open = \"Space\"\nPrevious_Weapon = \"\"\nNext_Weapon = \"\"\n";

// Some lengths and splits here are exact. In KeyInALaterPiece, "Junk = " is 7 bytes and the 504
// that follow fill a 511-byte piece, so MouseButton0 starts the next piece and reads as an entry
// of its own. In HighBytesAreBlanks the literal breaks before "Fire" because F is a hex digit and
// would otherwise join the \x82 escape.
INSTANTIATE_TEST_SUITE_P(
    Corners, IniPassAgrees,
    ::testing::Values(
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
        FileCase{"EmptyNamesEndEnumerations", "[Controls]\nMouseButton0 = Next_Weapon\n"
                                              "[KeyDefinitions]\nFire=\"\"\n=\"\"\nNext=\"\"\n"
                                              "[]\nk = 1\n[After]\n"},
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
                                           "\"\"x\"\n[KeyDefinitions]\n" + std::string(99, 'F') +
                                           " = 1\n" + std::string(150, 'F') + "x = 2\n"},
        FileCase{"LongLinePieces", "[Controls]\nMouseButton0 = " + std::string(600, 'x') + "\n" +
                                       "Note = " + std::string(505, 'n') + "[Keys\n" +
                                       "MouseButton1 = Fire\n" + kKeys},
        FileCase{"KeyInALaterPiece",
                 "[Controls]\nJunk = " + std::string(504, 'j') + "MouseButton0 = Fire\n" + kKeys},
        FileCase{"EntriesBeforeTheHeaders", "MouseButton0 = Open\nOpen = 1\n[Controls]\n" + kKeys},
        FileCase{"Empty", ""}),
    CaseName());

// The project's own configuration files, as the games write them.
TEST(IniPass, AgreesWithThePerKeyReadsOnOwnFiles)
{
    for (const char *name : {"duke3d.cfg", "sw.cfg"}) {
        SCOPED_TRACE(name);
        std::string text = read_file(std::string(QR_OWN_FIXTURES_DIR) + "/" + name);
        // Without this check, the marker for an unreadable file would itself be written out as a
        // stray line, and the comparison would pass having tested nothing.
        ASSERT_NE(text, "<missing>");
        std::string path = scratch_path("own.ini");
        write_file(path, text);
        EXPECT_EQ(pass_differences(path), "");
    }
}

} // namespace
