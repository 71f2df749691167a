// The INI reader's public reads: lexical rules, enumerations, buffer bounds.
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

// One ini_gets request against a fixture file; a null `file` means no file at all.
struct GetsCase {
    // A std::string keeps the NUL bytes that some rows hold inside the text; a plain char pointer
    // would lose the rest of the file after the first one.
    std::string file;
    const char *section;
    const char *key;
    const char *def;
    // Counts the terminator too: with 5, the value abcdefgh comes back as abcd.
    int16_t size;
    std::string expect;
};

// Runs ini_gets on `content` written to a scratch file; returns the text and checks the result
// is its length.
std::string gets_from(const std::string *content, const char *section, const char *key,
                      const char *def, int16_t size)
{
    // All calls share this one scratch name, so the file must be overwritten or removed first;
    // otherwise a file left by an earlier call would answer in place of the default.
    std::string path = scratch_path("read.ini");
    if (content != nullptr)
        write_file(path, *content);
    else
        remove(path.c_str());
    // The buffer has exactly the size that the reader is told. Callers must pass at least 1,
    // because for 0 or less ini_gets stores nothing, not even the terminator that the string built
    // below relies on.
    std::vector<char> buf(size > 0 ? size : 1, 'Z');
    int16_t n = ini_gets(section, key, def, buf.data(), size, path.c_str());
    std::string text(buf.data());
    EXPECT_EQ(n, (int16_t)text.size());
    return text;
}

} // namespace

TEST(IniRead, ValuesFollowTheLexicalRules)
{
    // Longer than one 511-byte piece of a line. After "k=" a piece has room for 511 - 2 = 509
    // characters, which is why the row using this expects 509. In the row after it, 509 characters
    // fill the piece exactly, so "[more" starts a line of its own and, having no ']', ends the
    // section before j.
    const std::string x600(600, 'x');
    // Some rows depend on each other's contrast. In "a:b=c" the '=' wins over the earlier ':', so
    // the key is "a:b" and "a" is absent. A lookup ends with the first matching section: with k in
    // a second [s], the default comes back. The s suffix on literals with \0 keeps the bytes after
    // the NUL.
    const GetsCase cases[] = {
        {"[Controls]\nmousebutton0 = Fire ; comment\n", "controls", "MouseButton0", "D", 100,
         "Fire"},
        {"[s]\nk = \"a;b\" ; note\n", "s", "k", "D", 100, "a;b"},
        {"[s]\nk = \"He said \\\"hi\\\"\"\n", "s", "k", "D", 100, "He said \"hi\""},
        {"[s]\nk = \"a\"\"b\"\n", "s", "k", "D", 100, "a\"b"},
        {"[s]\nk = \"\"\n", "s", "k", "D", 100, ""},
        {"[s]\nk = \"\" ; note\n", "s", "k", "D", 100, ""},
        {"[s]\nk =\n", "s", "k", "D", 100, ""},
        {"[s]\nk = #1\n", "s", "k", "D", 100, ""},
        {"[s]\nk: v\n", "s", "k", "D", 100, "v"},
        {"[s]\na:b=c\n", "s", "a:b", "D", 100, "c"},
        {"[s]\na:b=c\n", "s", "a", "D", 100, "D"},
        {"[s]\nk = a \"b\" c\n", "s", "k", "D", 100, "a \"b\" c"},
        {"[s]\nk = \"a\" b \"c\"\n", "s", "k", "D", 100, "a\" b \"c"},
        {"[s]\nk = \"\"abc\"\"\n", "s", "k", "D", 100, "\"abc\""},
        {"[s]\nk = \"\n", "s", "k", "D", 100, ""},
        {"[s]\nk = \"abc ; rest\n", "s", "k", "D", 100, "\"abc ; rest"},
        {"[s]\nk = \"  x  \"\n", "s", "k", "D", 100, "  x  "},
        {"[s]\nk = a\\\\b\n", "s", "k", "D", 100, "a\\\\b"},
        {"[s]\nk = \"a\\\\b\"\n", "s", "k", "D", 100, "a\\\\b"},
        {"[s]\n  k   = spaced  \n", "s", "k", "D", 100, "spaced"},
        {"[s]\n  k   = spaced  \n", "s", "k ", "D", 100, "D"},
        {"[s]\nmy key = v\n", "s", "my key", "D", 100, "v"},
        {"[s]\n;k=1\n  # k = 1\n", "s", "k", "D", 100, "D"},
        {"top=1\n[s]\n", nullptr, "top", "D", 100, "1"},
        {"top=1\n[s]\n", "", "top", "D", 100, "1"},
        {"top=1\n[s]\n", "s", "top", "D", 100, "D"},
        {"[ s ]\nk=1\n", "s", "k", "D", 100, "D"},
        {"[ s ]\nk=1\n", " s ", "k", "D", 100, "1"},
        {"[s]\nj=1\n[t]\n[s]\nk=2\n", "s", "k", "D", 100, "D"},
        {"[s]\nk=1\n[s]\nk=2\n", "s", "k", "D", 100, "1"},
        {"[s]\nk=1\n[broken\nk2=2\n", "s", "k2", "D", 100, "D"},
        {"[s]\nk=abcdefgh\n", "s", "k", "D", 5, "abcd"},
        {"[s]\nk=\"ab\\\"cdef\"\n", "s", "k", "D", 5, "ab\"c"},
        {"[s]\nk=" + x600 + "\n", "s", "k", "D", 1000, std::string(509, 'x')},
        {"[s]\nk=" + std::string(509, 'x') + "[more\nj=1\n", "s", "j", "D", 100, "D"},
        {"[s]\nk=abcdefgh\n", "s", "nokey", "abcdefgh", 5, "abcd"},
        // Line ends, missing line ends, NUL bytes.
        {"[s]\r\nk = v \r\n", "s", "k", "D", 100, "v"},
        {"[s]\r\n\r\nk=\"q\" ; c\r\n", "s", "k", "D", 100, "q"},
        {"[s]\nk=v", "s", "k", "D", 100, "v"},
        {"[s]\nk=a\0b\nj=2\n"s, "s", "k", "D", 100, "a"},
        {"[s]\nk=a\0b\nj=2\n"s, "s", "j", "D", 100, "2"},
        {"[s\0]\nk=1\n"s, "s", "k", "D", 100, "D"},
        // Bytes 0x80 to 0xFF are blanks, and letter case folds only for ASCII.
        {"[s]\nk=\x82x\x82\n", "s", "k", "D", 100, "x"},
        {"[s]\ncaf\x82=1\n", "s", "caf", "D", 100, "1"},
        {"[s]\ncaf\x82=1\n", "s", "caf\x82", "D", 100, "D"},
        {"\xA0[s]\xFF\n\xFF"
         "k\xA0=\xA0v\n",
         "s", "k", "D", 100, "v"},
        {"[s]\nK\xE4Y=1\n", "s", "k\xC4y", "D", 100, "D"},
        {"[s]\nK\xE4Y=1\n", "s", "k\xE4y", "D", 100, "1"},
    };
    for (const GetsCase &c : cases) {
        // PrintToString escapes line ends and high bytes, so a failing row stays readable on one
        // line. The key is appended as a C string and must not be null in this table.
        SCOPED_TRACE(testing::PrintToString(c.file) + " key " + c.key);
        EXPECT_EQ(gets_from(&c.file, c.section, c.key, c.def, c.size), c.expect);
    }
}

TEST(IniRead, MissingFileGivesTheDefaultLiterally)
{
    EXPECT_EQ(gets_from(nullptr, "s", "k", "D", 100), "D");
    // The default is not parsed like a value from a file: its quotes stay, while the same text
    // after "k = " would lose them.
    EXPECT_EQ(gets_from(nullptr, "s", "k", "\"q\"", 100), "\"q\"");
}

TEST(IniRead, NumbersReadAsDecimal)
{
    // Text that is there but has no leading digits gives 0, while an empty value, quoted or not,
    // counts as absent and gives the default 77. Parsing stops at the first character that does
    // not fit, so 0x10 is 0, and a leading zero does not mean octal, so 010 is 10. Numbers out of
    // range are clamped: 2147483648 is one too many and gives INT32_MAX, while -2147483648 is
    // INT32_MIN itself.
    struct {
        const char *line;
        int32_t expect;
    } const cases[] = {
        {"k=12abc", 12},
        {"k=abc", 0},
        {"k=-7", -7},
        {"k=+5", 5},
        {"k=99999999999", INT32_MAX},
        {"k=-99999999999", INT32_MIN},
        {"k=2147483648", INT32_MAX},
        {"k=-2147483648", INT32_MIN},
        {"k= 12 ; c", 12},
        {"k=0x10", 0},
        {"k=010", 10},
        {"k=", 77},
        {"k=\"\"", 77},
        {"j=5", 77},
    };
    std::string path = scratch_path("num.ini");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        write_file(path, std::string("[s]\n") + c.line + "\n");
        EXPECT_EQ(ini_getl("s", "k", 77, path.c_str()), c.expect);
    }
    EXPECT_EQ(ini_getl("s", nullptr, 77, path.c_str()), 77);
    // A negative default must come through unchanged when the file does not exist.
    EXPECT_EQ(ini_getl("s", "k", -3, scratch_path("absent.ini").c_str()), -3);
}

// The names that ini_getsection (null `section`) or ini_getkey reports for indexes 0, 1, ...;
// the list ends with the first empty one.
struct EnumCase {
    std::string file;
    // Chooses ini_getkey when true and ini_getsection when false; in the second case `section` is
    // not used.
    bool keys;
    const char *section;
    std::vector<std::string> names;
};

TEST(IniRead, EnumerationsCountHeadersAndEntries)
{
    // An empty name blocks what follows it: with [a], [] and [b], index 1 is empty and index 2 is
    // empty too, so b is not reported. The "=2" entry does the same to y. A header without ']' is
    // not counted as a section, yet it ends the key list of the section before it, which hides
    // z=3.
    const EnumCase cases[] = {
        {"[a]\nx=1\n[]\n[b]\n", false, nullptr, {"a", "", ""}},
        {"  [ a ] tail\n[b\n[c]x]\n", false, nullptr, {" a ", "c", ""}},
        {"top=1\n[a]\r\n[b]\r\n", false, nullptr, {"a", "b", ""}},
        {"[s]\nx = 1\n;c=1\nnoline\n\n y :2\n[broken\nz=3\n", true, "s", {"x", "y", ""}},
        {"[s]\nx=1\n=2\ny=3\n", true, "s", {"x", "", ""}},
        {"a=1\n#c=2\nb :2\n[s]\nc=3\n", true, nullptr, {"a", "b", ""}},
        {"a=1\n#c=2\nb :2\n[s]\nc=3\n", true, "", {"a", "b", ""}},
        {"[s]\r\nk = v \r\n", true, "s", {"k", ""}},
        {"[t]\nk=1\n[S]\nm\xA0=1\n", true, "s", {"m", ""}},
        {"[t]\nk=1\n", true, "s", {""}},
    };
    std::string path = scratch_path("enum.ini");
    for (const EnumCase &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.file));
        write_file(path, c.file);
        for (size_t i = 0; i < c.names.size(); i++) {
            char buf[100];
            // Refilled for each index, so that a call which stores nothing cannot pass with the
            // name left by the previous one.
            memset(buf, 'Z', sizeof buf);
            int16_t n = c.keys ? ini_getkey(c.section, (int16_t)i, buf, sizeof buf, path.c_str())
                               : ini_getsection((int16_t)i, buf, sizeof buf, path.c_str());
            EXPECT_EQ(std::string(buf), c.names[i]) << "index " << i;
            EXPECT_EQ(n, (int16_t)c.names[i].size()) << "index " << i;
        }
    }
    // Starts non-empty to show that a missing file still makes the call store an empty string.
    char buf[10] = "Z";
    EXPECT_EQ(ini_getsection(0, buf, sizeof buf, scratch_path("absent.ini").c_str()), 0);
    EXPECT_STREQ(buf, "");
}

// A file with more headers than an int16_t counts must not let the counter wrap round to the
// "no index" value -1 and stop a name lookup at the wrong header.
TEST(IniRead, ManyHeadersDoNotWrapTheCounter)
{
    std::string content;
    // 65536 headers take a 16-bit counter through all its values, -1 included. The wrong k stands
    // in the last [x], where a search stopped too early could pick it up.
    for (int i = 0; i < 65536; i++)
        content += "[x]\n";
    content += "k=wrong\n[s]\nk=right\n";
    std::string path = scratch_path("many.ini");
    write_file(path, content);
    char buf[20];
    ini_gets("s", "k", "D", buf, sizeof buf, path.c_str());
    EXPECT_STREQ(buf, "right");
    // No section y exists, so the search has to run through all the headers and still end with the
    // default.
    ini_gets("y", "k", "D", buf, sizeof buf, path.c_str());
    EXPECT_STREQ(buf, "D");

    // The same trial for entries: the search for a missing key passes more than 65536 of them and
    // must not settle on one of the j lines.
    content = "[s]\n";
    for (int i = 0; i < 65536; i++)
        content += "j=1\n";
    content += "k=right\n";
    write_file(path, content);
    ini_gets("s", "nokey", "D", buf, sizeof buf, path.c_str());
    EXPECT_STREQ(buf, "D");
}

// Every read stays inside its buffer for every size from 1 up, and leaves exactly the text cut
// to size - 1 bytes.
TEST(IniRead, ResultsStayInsideEveryBufferSize)
{
    // The value as spelled in the file; the next string is what it reads as. The ';' belongs to
    // the value because it stands inside the quotes.
    const std::string quoted = "He said \\\"hi\\\" ; twice \\\"hi\\\"";
    const std::string value = "He said \"hi\" ; twice \"hi\"";
    const std::string file = "[section name]\nkey name = \"" + quoted + "\"\n";
    const std::string path = scratch_path("sizes.ini");
    write_file(path, file);
    enum { VALUE, DEFAULT, SECTION, KEY };
    struct {
        int what;
        std::string full;
    } const reads[] = {
        {VALUE, value},
        {DEFAULT, "default text"},
        {SECTION, "section name"},
        {KEY, "key name"},
    };
    for (const auto &r : reads) {
        // The text first fits whole at its length plus 1, and the last size leaves one byte spare.
        // For "key name", 8 characters long, sizes run from 1 to 10 and the cut ends at 9.
        for (int16_t size = 1; size <= (int16_t)r.full.size() + 2; size++) {
            SCOPED_TRACE(r.full + " size " + std::to_string(size));
            // The 8 bytes beyond `size` are guards, checked at the end of the loop body for a
            // write past the limit.
            std::vector<char> buf(size + 8, 'Z');
            int16_t n;
            if (r.what == VALUE)
                n = ini_gets("section name", "key name", "D", buf.data(), size, path.c_str());
            else if (r.what == DEFAULT)
                n = ini_gets("section name", "nokey", "default text", buf.data(), size,
                             path.c_str());
            else if (r.what == SECTION)
                n = ini_getsection(0, buf.data(), size, path.c_str());
            else
                n = ini_getkey("section name", 0, buf.data(), size, path.c_str());
            // The cut counts characters after the escapes are resolved. At size 10 the value gives
            // 9 characters, He said and the first quote, with no backslash among them.
            std::string expect = r.full.substr(0, size - 1);
            EXPECT_EQ(std::string(buf.data()), expect);
            EXPECT_EQ(n, (int16_t)expect.size());
            EXPECT_EQ(std::string(buf.data() + size, 8), std::string(8, 'Z'));
        }
    }
}

TEST(IniRead, UnusableArgumentsLeaveTheBufferAlone)
{
    const std::string path = scratch_path("args.ini");
    write_file(path, "[s]\nk=1\n");
    char buf[8];
    // One fill serves all the calls below, since none of them may write; the single comparison at
    // the end covers them together.
    memset(buf, 'Z', sizeof buf);
    EXPECT_EQ(ini_gets("s", nullptr, "D", buf, sizeof buf, path.c_str()), 0);
    EXPECT_EQ(ini_gets("s", "k", "D", buf, 0, path.c_str()), 0);
    EXPECT_EQ(ini_gets("s", "k", "D", buf, -1, path.c_str()), 0);
    // The size is usable here, so the null buffer alone has to make the call return 0.
    EXPECT_EQ(ini_gets("s", "k", "D", nullptr, 8, path.c_str()), 0);
    EXPECT_EQ(ini_getkey("s", -1, buf, sizeof buf, path.c_str()), 0);
    EXPECT_EQ(ini_getkey("s", 0, buf, 0, path.c_str()), 0);
    EXPECT_EQ(ini_getsection(-1, buf, sizeof buf, path.c_str()), 0);
    EXPECT_EQ(ini_getsection(0, buf, -5, path.c_str()), 0);
    // Compared by explicit length, because an untouched buffer holds no terminator. This differs
    // from a missing file or name, where an empty string or the default is stored.
    EXPECT_EQ(std::string(buf, sizeof buf), std::string(sizeof buf, 'Z'));
}
