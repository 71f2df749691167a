// Arbitrary file contents and one arbitrary write.  Always: the call succeeds and leaves no
// companion file, and comment lines survive a store or a key deletion.  When the names and the
// value can be written as they are: a stored value reads back, every other key that the
// enumerations reach reads what it read before, and a deleted key or section reads as absent
// (deleting again while a later twin shows up).  Lines longer than the line buffer are several
// lines to the reader, and so they must be to the writer.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "ini_files.h"
#include "ini/ini.h"

namespace
{

const char ABSENT[] = "\x01<absent>";
const int MAXNAMES = 8;

bool is_blank(char c)
{
    return c != '\0' && (signed char)c <= ' ';
}

std::string lower(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c ^= 0x20;
    return s;
}

bool one_line(const std::string &s)
{
    return s.find('\n') == std::string::npos;
}

// A section name that a header line carries unchanged.
bool writable_section(const std::string &s)
{
    return s.find_first_of("]\n") == std::string::npos && s.size() <= 100;
}

// A key name that reads back as itself from the line the writer makes.
bool writable_key(const std::string &k)
{
    if (k.find_first_of("=\n") != std::string::npos || k.size() > 100)
        return false;
    return k.empty() ||
           (!is_blank(k[0]) && !is_blank(k.back()) && k[0] != ';' && k[0] != '#' && k[0] != '[');
}

// A value that reads back as itself once written (the writer quotes only for a trailing space).
bool writable_value(const std::string &v)
{
    if (v.find('\n') != std::string::npos || v.size() > 200)
        return false;
    return v.empty() || (!is_blank(v[0]) && (!is_blank(v.back()) || v.back() == ' '));
}

bool same_name(const char *a, const std::string &b)
{
    return lower(a ? a : "") == lower(b);
}

std::string gets(const char *section, const char *key, const std::string &path)
{
    char buf[600];
    ini_gets(section, key, ABSENT, buf, sizeof buf, path.c_str());
    return buf;
}

// Every (section, key) that the enumerations reach, with its value; section "" is the nameless.
std::map<std::pair<std::string, std::string>, std::string> read_view(const std::string &path)
{
    std::map<std::pair<std::string, std::string>, std::string> view;
    std::vector<std::string> sections{""};
    char buf[600];
    for (int16_t i = 0; i < MAXNAMES && ini_getsection(i, buf, sizeof buf, path.c_str()) > 0; i++)
        sections.push_back(buf);
    for (const std::string &s : sections)
        for (int16_t i = 0;
             i < MAXNAMES && ini_getkey(s.c_str(), i, buf, sizeof buf, path.c_str()) > 0; i++)
            view[{s, buf}] = gets(s.c_str(), buf, path);
    return view;
}

void check(bool ok, const char *what)
{
    if (!ok) {
        fprintf(stderr, "invariant broken: %s\n", what);
        abort();
    }
}

// Calls ini_puts and checks that it succeeded and left nothing beside the file.
void put(const char *section, const char *key, const char *value, const std::string &path)
{
    check(ini_puts(section, key, value, path.c_str()) == 1, "the write succeeds");
    std::vector<std::string> left = scratch_listing();
    check(left.empty() || (left.size() == 1 && left[0] == "fuzz.ini"), "no companion file left");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int op = in.ConsumeIntegralInRange<int>(0, 7); // 0: delete section, 1: delete key
    const bool nameless = in.ConsumeIntegralInRange<int>(0, 5) == 0;
    const std::string section = in.ConsumeRandomLengthString(30);
    const std::string key = in.ConsumeRandomLengthString(30);
    const std::string value = in.ConsumeRandomLengthString(60);
    const std::string before = in.ConsumeRemainingBytesAsString();
    const char *sp = nameless ? nullptr : section.c_str();
    const char *kp = op == 0 ? nullptr : key.c_str();
    const char *vp = op <= 1 ? nullptr : value.c_str();
    const std::string sname = nameless ? "" : section.c_str();

    scratch_clear();
    const std::string path = scratch_path("fuzz.ini");
    write_file(path, before);
    const bool exact =
        writable_section(sname) && writable_key(key.c_str()) && writable_value(value.c_str());
    const auto old = exact ? read_view(path) : decltype(read_view(path)){};

    put(sp, kp, vp, path);
    std::string after = read_file(path);
    // A name or a value with a line end in it writes lines of its own, and a key that begins
    // like a comment matches a comment line; any other store or key deletion keeps the comments.
    const char *kstart = key.c_str();
    while (is_blank(*kstart))
        kstart++;
    if (op != 0 && one_line(sname) && one_line(key.c_str()) && one_line(value.c_str()) &&
        *kstart != ';' && *kstart != '#')
        check(comment_lines(after) == comment_lines(before), "comments survive");
    if (!exact)
        return 0;

    // Deletes again while a later twin of the key or section shows up.
    // Each round drops at least one line as the reader reads them, so there are no more rounds
    // than those.
    const int rounds = (int)line_pieces(before).size() + 2;
    for (int round = 0; op <= 1 && round < rounds; round++) {
        bool visible = op == 1 && gets(sp, kp, path) != ABSENT;
        for (const auto &e : old)
            visible |= op == 0 && same_name(sp, e.first.first) &&
                       gets(sp, e.first.second.c_str(), path) != ABSENT;
        if (!visible)
            break;
        check(round < rounds - 1, "repeated deletes end");
        put(sp, kp, vp, path);
    }

    if (op >= 2)
        check(gets(sp, kp, path) == value.c_str(), "a stored value reads back");
    if (op == 1)
        check(gets(sp, kp, path) == ABSENT, "a deleted key reads as absent");
    for (const auto &e : old) {
        bool in_section = same_name(sp, e.first.first);
        bool target = in_section && lower(e.first.second) == lower(key.c_str());
        std::string now = gets(e.first.first.c_str(), e.first.second.c_str(), path);
        if ((op == 0 && in_section) || (op == 1 && target))
            check(now == ABSENT, "a deleted item reads as absent");
        else if (!target)
            check(now == e.second, "every other key reads as before");
    }
    return 0;
}
