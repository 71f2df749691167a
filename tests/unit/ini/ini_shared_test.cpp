// What the INI reader and writer share: the bounded copy in its three modes, the blanks and
// the assertions, which name the module.
#include <gtest/gtest.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include "ini/ini.h"
#include "ini/ini_shared.h"
#include "ini_files.h"

using namespace std::string_literals;

// One save_strncpy call; `expect` holds all `maxlen` bytes that the mode must write, and the
// bytes after those must stay untouched.
struct CopyCase {
    const char *source;
    uint16_t maxlen;
    quote_option option;
    std::string expect;
};

TEST(IniShared, SaveStrncpyModes)
{
    const CopyCase cases[] = {
        {"ab\"c", 10, QUOTE_ENQUOTE, "\"ab\\\"c\"\0"s},
        {"ab\"c", 6, QUOTE_ENQUOTE, "\"ab\"\0"s},
        {"abcdef", 5, QUOTE_ENQUOTE, "\"ab\"\0"s},
        {"abc", 3, QUOTE_ENQUOTE, "\"\"\0"s},
        {"abc", 2, QUOTE_ENQUOTE, "a\0"s},
        {"abc", 1, QUOTE_ENQUOTE, "\0"s},
        {"abc", 1, QUOTE_DEQUOTE, "\0"s},
        {"abc", 1, QUOTE_NONE, "\0"s},
        {"\"", 5, QUOTE_ENQUOTE, "\"\\\"\"\0"s},
        {"\"", 4, QUOTE_ENQUOTE, "\"\"\0"s},
        {"a\\\"b", 20, QUOTE_ENQUOTE, "\"a\\\\\"b\"\0"s},
        {"a\"\"b", 10, QUOTE_DEQUOTE, "a\"b\0"s},
        {"a\\\"b", 10, QUOTE_DEQUOTE, "a\"b\0"s},
        {"a\\\\b", 10, QUOTE_DEQUOTE, "a\\\\b\0"s},
        {"\"a\"", 10, QUOTE_DEQUOTE, "\"a\"\0"s},
        {"a\"\"b", 3, QUOTE_DEQUOTE, "a\"\0"s},
        {"ab\"", 3, QUOTE_DEQUOTE, "ab\0"s},
        {"abc", 6, QUOTE_NONE, "abc\0\0\0"s},
        {"abcdef", 4, QUOTE_NONE, "abc\0"s},
    };
    for (const CopyCase &c : cases) {
        SCOPED_TRACE(std::string(c.source) + " maxlen " + std::to_string(c.maxlen));
        char dest[40];
        memset(dest, 'Z', sizeof dest);
        EXPECT_EQ(save_strncpy(dest, c.source, c.maxlen, c.option), dest);
        size_t written = c.option == QUOTE_NONE ? c.maxlen : strlen(dest) + 1;
        EXPECT_EQ(std::string(dest, written), c.expect);
        EXPECT_EQ(std::string(dest + c.maxlen, 4), "ZZZZ");
    }
}

// What QUOTE_ENQUOTE makes of a text reads back as that text through an entry line as the writer
// writes it.  (A comment after it would not do for a text ending in a backslash: the closing
// quote would read as an escaped one.)
TEST(IniShared, EnquotedValuesReadBack)
{
    const char *const values[] = {"a;b",  "12\"",           "x ",      "\"",
                                  "\"\"", "a\\\"b",         "a;b\\",   "#",
                                  "\\",   "say \"\"hi\"\"", "  both  "};
    const std::string path = scratch_path("enq.ini");
    for (const char *v : values) {
        SCOPED_TRACE(v);
        char line[64];
        save_strncpy(line, v, sizeof line, QUOTE_ENQUOTE);
        write_file(path, std::string("[s]\nk=") + line + "\r\n");
        char buf[64];
        ini_gets("s", "k", "D", buf, sizeof buf, path.c_str());
        EXPECT_STREQ(buf, v);
    }
}

TEST(IniShared, BlankHandling)
{
    char blanks[] = " \t\r\n\x01\x80\xA0\xFF";
    EXPECT_EQ(skipleading(blanks), blanks + strlen(blanks));
    EXPECT_EQ(skiptrailing(blanks + 3, blanks), blanks);
    EXPECT_EQ(skiptrailing(blanks, blanks), blanks);
    EXPECT_STREQ(striptrailing(blanks), "");

    char text[] = "\xFF x y\x80 ";
    EXPECT_EQ(skipleading(text), text + 2);
    EXPECT_EQ(skiptrailing(text + strlen(text), text), text + 5);
    EXPECT_STREQ(striptrailing(text), "\xFF x y");
}

TEST(IniSharedDeathTest, AssertionsNameTheModule)
{
    char buf[4];
    EXPECT_DEATH(save_strncpy(buf, "a", 0, QUOTE_NONE),
                 "^Assertion failed: maxlen>0, file ini, line [0-9]+\n");
    EXPECT_DEATH(save_strncpy(buf, "a", 4, (quote_option)3),
                 "^Assertion failed: 0, file ini, line [0-9]+\n");
    FILE *fp = tmpfile();
    EXPECT_DEATH(getkeystring(&fp, nullptr, nullptr, -1, -1, buf, sizeof buf),
                 "^Assertion failed: Key != NULL \\|\\| idxKey >= 0, file ini, line [0-9]+\n");
    fclose(fp);
    EXPECT_DEATH(getkeystring(nullptr, "s", "k", -1, -1, buf, sizeof buf),
                 "^Assertion failed: fp != NULL, file ini, line [0-9]+\n");
}
