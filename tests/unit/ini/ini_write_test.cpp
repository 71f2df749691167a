// The INI writer: what each kind of call does to a file, quoting, numbers, long lines, bytes
// 0x80 to 0xFF and file names.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>
#include <string>
#include <vector>
#include "ini/ini.h"
#include "ini_files.h"

using namespace std::string_literals;

namespace
{

const char *const MISSING = "<missing>"; // read_file's answer for a file that is not there

// One ini_puts call: the file before (MISSING: no file), the arguments, the file after.
struct PutCase {
    const char *name;
    std::string before;
    const char *section;
    const char *key;
    const char *value;
    std::string after;
    int result;
};

// Runs `c` in an empty scratch folder; checks the result, the file, and that nothing else is
// left there.
void run_put(const PutCase &c, const std::string &filename = "test.ini")
{
    SCOPED_TRACE(c.name);
    scratch_clear();
    std::string path = scratch_path(filename);
    if (c.before != MISSING)
        write_file(path, c.before);
    EXPECT_EQ(ini_puts(c.section, c.key, c.value, path.c_str()), c.result);
    EXPECT_EQ(read_file(path), c.after);
    std::vector<std::string> expect;
    if (c.after != MISSING)
        expect.push_back(filename);
    EXPECT_EQ(scratch_listing(), expect);
}

// The example file: a comment, an indented line and a blank line before the second header.
const std::string EXAMPLE = "; mouse\n"
                            "[controls]\n"
                            "MouseButton0 = Fire ; main\n"
                            "  MouseButton1 = Strafe\n"
                            "\n"
                            "[KeyDefinitions]\n"
                            "Fire = A\n";

// The example as every rewrite lays it out.
const std::string NORMALISED = "; mouse\n"
                               "\n"
                               "[controls]\n"
                               "MouseButton0 = Fire ; main\n"
                               "MouseButton1 = Strafe\n"
                               "\n"
                               "[KeyDefinitions]\n"
                               "Fire = A\n";

} // namespace

TEST(IniWrite, CasesOfTheExampleFile)
{
    const PutCase cases[] = {
        {"unchanged value", EXAMPLE, "controls", "MouseButton0", "Fire", EXAMPLE, 1},
        {"unchanged, other case", EXAMPLE, "CONTROLS", "mousebutton0", "Fire", EXAMPLE, 1},
        {"replace", EXAMPLE, "controls", "MouseButton1", "Jump",
         "; mouse\n\n[controls]\nMouseButton0 = Fire ; main\nMouseButton1=Jump\n\n"
         "[KeyDefinitions]\nFire = A\n",
         1},
        {"insert before a section", EXAMPLE, "controls", "MouseButton2", "Run",
         "; mouse\n\n[controls]\nMouseButton0 = Fire ; main\nMouseButton1 = Strafe\n"
         "MouseButton2=Run\n\n[KeyDefinitions]\nFire = A\n",
         1},
        {"append to the last section", EXAMPLE, "KeyDefinitions", "Jump", "B",
         NORMALISED + "\nJump=B\n", 1},
        {"new section", EXAMPLE, "misc", "Scale", "100", NORMALISED + "\n[misc]\nScale=100\n", 1},
        {"delete a section", EXAMPLE, "controls", nullptr, nullptr,
         "; mouse\n[KeyDefinitions]\nFire = A\n", 1},
        {"delete a missing key", EXAMPLE, "controls", "Nothing", nullptr,
         "; mouse\n\n[controls]\nMouseButton0 = Fire ; main\nMouseButton1 = Strafe\n"
         "[KeyDefinitions]\nFire = A\n",
         1},
        {"delete a key", EXAMPLE, "controls", "MouseButton0", nullptr,
         "; mouse\n\n[controls]\nMouseButton1 = Strafe\n\n[KeyDefinitions]\nFire = A\n", 1},
        {"delete a missing section", EXAMPLE, "misc", nullptr, nullptr, NORMALISED, 1},
        {"nameless section, new key", EXAMPLE, nullptr, "Top", "1",
         "; mouse\nTop=1\n\n[controls]\nMouseButton0 = Fire ; main\nMouseButton1 = Strafe\n\n"
         "[KeyDefinitions]\nFire = A\n",
         1},
        {"delete the nameless section", EXAMPLE, nullptr, nullptr, nullptr,
         "[controls]\nMouseButton0 = Fire ; main\nMouseButton1 = Strafe\n\n"
         "[KeyDefinitions]\nFire = A\n",
         1},
        {"delete the nameless section, empty name", "a=1\nb=2\n", "", nullptr, nullptr, "", 1},
        {"no file", MISSING, "controls", "MouseButton0", "Fire", "[controls]\nMouseButton0=Fire\n",
         1},
        {"no file, nameless", MISSING, nullptr, "MouseButton0", "Fire", "MouseButton0=Fire\n", 1},
        {"no file, delete a key", MISSING, "controls", "MouseButton0", nullptr, MISSING, 1},
        {"no file, delete a section", MISSING, "controls", nullptr, "x", MISSING, 1},
        {"empty file", "", "controls", "MouseButton0", "Fire", "\n[controls]\nMouseButton0=Fire\n",
         1},
        {"no final line end", "[controls]\nA=1", "controls", "K", "V", "[controls]\nA=1\nK=V\n", 1},
        {"first match only", "[s]\nk=1\nk=2\n[S]\nk=3\n", "s", "K", "9",
         "[s]\nK=9\nk=2\n\n[S]\nk=3\n", 1},
        {"a ':' separator gives way", "[s]\n  k : old ; c\n", "s", "k", "new", "[s]\nk=new\n", 1},
        {"CR LF lines", "[s]\r\nk=1\r\n\r\n[t]\r\nj=2\r\n", "s", "k", "2",
         "[s]\r\nk=2\n\n[t]\r\nj=2\r\n", 1},
        {"CR LF, unchanged", "[s]\r\nk = \"1\" \r\n", "s", "k", "1", "[s]\r\nk = \"1\" \r\n", 1},
    };
    for (const PutCase &c : cases)
        run_put(c);
}

TEST(IniWrite, ValuesAreQuotedWhereTheReaderNeedsIt)
{
    struct {
        const char *value;
        const char *text;
    } const cases[] = {
        {"a;b", "\"a;b\""}, {"12\"", "\"12\\\"\""},     {"x ", "\"x \""},   {"  lead", "  lead"},
        {"a#b", "\"a#b\""}, {"a\\\"b", "\"a\\\\\"b\""}, {"tab\t", "tab\t"}, {"", ""},
        {"a\\b", "a\\b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        // Replacing a key line composes it in the buffer; inserting one before a header writes
        // it straight to the file.  Both give the same text.
        run_put({"replace", "[s]\nk=1\n[t]\n", "s", "k", c.value,
                 std::string("[s]\nk=") + c.text + "\n\n[t]\n", 1});
        run_put({"insert", "[s]\nk=1\n[t]\n", "s", "j", c.value,
                 std::string("[s]\nk=1\nj=") + c.text + "\n\n[t]\n", 1});
    }
}

TEST(IniWrite, NumbersAsDecimalText)
{
    const int32_t values[] = {0, 7, -1, -65536, 65536, INT32_MIN, INT32_MAX, INT32_MIN + 1};
    const std::string path = scratch_path("num.ini");
    for (int32_t v : values) {
        SCOPED_TRACE(v);
        scratch_clear();
        EXPECT_EQ(ini_putl("s", "n", v, path.c_str()), 1);
        EXPECT_EQ(read_file(path), "[s]\nn=" + std::to_string(v) + "\n");
        EXPECT_EQ(ini_getl("s", "n", 12345, path.c_str()), v);
    }
}

// The composed key line holds at most 510 characters with its line end; the line inserted before
// a header is not composed in the buffer and so is written whole.
TEST(IniWrite, LongValuesAreCutOnlyWhenComposed)
{
    const std::string v(600, 'v');
    run_put({"plain", "[s]\nk=1\n", "s", "k", v.c_str(), "[s]\nk=" + v.substr(0, 507) + "\n", 1});
    const std::string q = v + ";";
    run_put(
        {"quoted", "[s]\nk=1\n", "s", "k", q.c_str(), "[s]\nk=\"" + v.substr(0, 505) + "\"\n", 1});
    run_put({"inserted", "[s]\n[t]\n", "s", "k", q.c_str(), "[s]\nk=\"" + q + "\"\n\n[t]\n", 1});
    const std::string key(600, 'k');
    run_put({"long key", "", nullptr, key.c_str(), "v", "\n" + key.substr(0, 508) + "=\n", 1});
}

// A line longer than the 511-byte read buffer is several lines to the reader, one a piece, and
// so it is to the writer: a header or a key in a later piece is acted on where it stands, and
// the pieces not acted on keep their bytes, however the pieces fall.  A replaced or dropped key
// line takes the pieces of its old value along.
TEST(IniWrite, LongLinesSurviveWhole)
{
    const std::string x511(511, 'x');
    const std::string x600(600, 'x');
    // 511 characters and a line end: the second piece is the line end alone.
    const std::string line511 = "; " + std::string(509, 'c') + "\n";
    // Indented, with a second piece that begins with '[' and a third that looks like an entry.
    const std::string tricky = "   ;" + std::string(507, 'y') + "[t]" + std::string(508, 'z') +
                               "k=1" + std::string(100, 'w') + "\n";
    const PutCase cases[] = {
        {"511 characters", "[s]\n" + line511 + "j=1\n", "s", "k", "v",
         "[s]\n" + line511 + "j=1\n\nk=v\n", 1},
        // The second piece ends section s, so j=1 lies in section t: the new key goes between
        // the first two pieces.
        {"pieces that look like lines", "[s]\n" + tricky + "j=1\n\n[t]\nm=1\n", "s", "j", "2",
         "[s]\n" + tricky.substr(0, 511) + "j=2\n\n" + tricky.substr(511) + "j=1\n\n[t]\nm=1\n", 1},
        {"key in a later piece", "[s]\n" + x511 + "k=1\n", "s", "k", "2", "[s]\n" + x511 + "k=2\n",
         1},
        {"key deleted from a later piece", "[s]\n" + x511 + "k=1\nj=1\n", "s", "k", nullptr,
         "[s]\n" + x511 + "j=1\n", 1},
        {"header in a later piece", x511 + "[s]\nk=1\n", "s", "k", "2", x511 + "[s]\nk=2\n", 1},
        {"section deleted from a later piece", "a=1\n" + x511 + "[s]\nk=1\n[t]\n", "s", nullptr,
         nullptr, "a=1\n" + x511 + "[t]\n", 1},
        {"long key line replaced", "[s]\nk=" + x600 + "\nj=1\n", "s", "k", "v", "[s]\nk=v\nj=1\n",
         1},
        {"long key line deleted", "[s]\nk=" + x600 + "\nj=1\n", "s", "k", nullptr, "[s]\nj=1\n", 1},
        {"long header kept", "[s] " + x600 + "\nj=1\n", "s", "k", "v",
         "[s] " + x600 + "\nj=1\n\nk=v\n", 1},
        {"long header deleted", "a=1\n[s] " + x600 + "\nj=" + x600 + "\n[t]\n", "s", nullptr,
         nullptr, "a=1\n[t]\n", 1},
        {"long last line without line end", "[s]\n" + line511.substr(0, 511), "t", "k", "v",
         "[s]\n" + line511.substr(0, 511) + "\n[t]\nk=v\n", 1},
    };
    for (const PutCase &c : cases) {
        run_put(c);
        // What the writer did is what the reader reads.
        char buf[16];
        ini_gets(c.section, c.key != nullptr ? c.key : "k", "D", buf, sizeof buf,
                 scratch_path("test.ini").c_str());
        EXPECT_STREQ(buf, c.value != nullptr ? c.value : "D") << c.name;
    }
}

// Bytes 0x80 to 0xFF are blanks to the reader, so names match across them, but a copied line
// keeps them: only ASCII indentation goes.  NUL bytes in a copied line are kept too.
TEST(IniWrite, CopiedLinesKeepTheirBytes)
{
    const PutCase cases[] = {
        {"high bytes", "[s]\n\x82k=1\n  \xA0j=2\n\xFF\n \x80[t]\n", "s", "k", "3",
         "[s]\nk=3\n\xA0j=2\n\xFF\n\n\x80[t]\n", 1},
        {"high bytes around a name", "[s]\n\xA0m\xFF=1\n", "s", "m", "2", "[s]\nm=2\n", 1},
        {"NUL bytes", "[s]\na=1\0tail\n\0\nj=1\n"s, "s", "j", "2", "[s]\na=1\0tail\n\0\nj=2\n"s, 1},
    };
    for (const PutCase &c : cases)
        run_put(c);
    const std::string path = scratch_path("test.ini");
    char buf[10];
    ini_gets("s", "j", "D", buf, sizeof buf, path.c_str());
    EXPECT_STREQ(buf, "2");
}

// The companion files are named by replacing the last character of the file name; a name that
// already ends in '~' must not become its own temporary file.
TEST(IniWrite, FileNamesEndingInTheMarks)
{
    const char *const names[] = {"game.cf~", "game.cf$", "game.cf_", "x"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        run_put({"replace", "[s]\nk=1\n", "s", "k", "2", "[s]\nk=2\n", 1}, name);
    }
}

TEST(IniWrite, UnusableFileNames)
{
    scratch_clear();
    EXPECT_EQ(ini_puts("s", "k", "v", ""), 0);
    EXPECT_EQ(ini_puts("s", "k", nullptr, ""), 1);
    EXPECT_EQ(ini_puts("s", nullptr, nullptr, ""), 1);

    // A name longer than the buffer would be cut into another name: it is refused.
    std::string path = scratch_path("test.ini");
    write_file(path, "[s]\nk=1\n");
    std::string longname = scratch_path("");
    while (longname.size() < 600)
        longname += "./";
    longname += "test.ini";
    char buf[4];
    EXPECT_EQ(ini_gets("s", "k", "D", buf, sizeof buf, longname.c_str()), 1);
    EXPECT_EQ(ini_puts("s", "k", "2", longname.c_str()), 0);
    EXPECT_EQ(read_file(path), "[s]\nk=1\n");
    EXPECT_EQ(scratch_listing(), std::vector<std::string>{"test.ini"});
}

TEST(IniWriteDeathTest, NullFileName)
{
    EXPECT_DEATH(ini_puts("s", "k", "v", nullptr),
                 "^Assertion failed: Filename!=NULL, file ini, line [0-9]+\n");
}
