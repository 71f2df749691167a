// Arbitrary file contents and one arbitrary write, through ini_puts or, for a number, ini_putl;
// now and then with no file before it, and now and then with one file operation failing.
// Always: the call succeeds and leaves no companion file, and comment lines survive a store or
// a key deletion.  Without a file, a deletion creates none.  When the names and the value can
// be written as they are: a stored value (a number as ini_getl reads it) reads back, a new file
// holds the header and the key line and nothing else, every other key that the enumerations
// reach reads what it read before, and a deleted key or section reads as absent (deleting again
// while a later twin shows up).  Lines longer than the line buffer are several lines to the
// reader, and so they must be to the writer.  Under a failing operation the call either
// reports the failure and leaves the file byte for byte as it was, or succeeds with the file
// just as without the fault; it reports every failed create, close and rename, and leaves no
// companion file either way.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "faults.h"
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

// One write as the input asks for it: a null `key` deletes the section, a null `value` the key;
// with `as_number`, `number` goes through ini_putl.
struct Write {
    const char *section, *key, *value;
    bool as_number;
    int32_t number;
};

int write(const Write &w, const std::string &path)
{
    return w.as_number ? ini_putl(w.section, w.key, w.number, path.c_str())
                       : ini_puts(w.section, w.key, w.value, path.c_str());
}

// Whether nothing but the file itself (if anything) is left in the scratch folder.
bool no_companion()
{
    std::vector<std::string> left = scratch_listing();
    return left.empty() || (left.size() == 1 && left[0] == "fuzz.ini");
}

// Makes the write and checks that it succeeded and left nothing beside the file.
void put(const Write &w, const std::string &path)
{
    check(write(w, path) == 1, "the write succeeds");
    check(no_companion(), "no companion file left");
}

// The write again on the file as it was (`start`: "<missing>" for none) with call number `n` of
// operation `kind` failing: all of it or none of it, and a failure that loses data reported.
void check_faulted(const Write &w, const std::string &path, const std::string &start,
                   const std::string &after, fault_kind kind, int n)
{
    scratch_clear();
    if (start != "<missing>")
        write_file(path, start);
    faults_reset();
    faults_arm(kind, n);
    int result = write(w, path);
    bool failed = faults_count(kind) >= n;
    faults_arm(kind, 0);
    const std::string now = read_file(path);
    check(result == 1 || now == start, "a failed write leaves the file as it was");
    check(result == 0 || now == after, "a write that succeeds under faults writes the same");
    // A remove with nothing to remove and a write of no bytes (the empty run before a quote
    // that write_quoted escapes) lose nothing when they fail; any other failure loses the new
    // content, and the call must say so.
    check(result == 0 || !failed || kind == FAULT_REMOVE || kind == FAULT_WRITE,
          "a failed operation is reported");
    check(result == 1 || failed, "a write fails only where an operation failed");
    check(no_companion(), "no companion file left after a failure");
    // The file as the write without faults left it, for the checks that follow.
    scratch_clear();
    if (after != "<missing>")
        write_file(path, after);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int op = in.ConsumeIntegralInRange<int>(0, 7); // 0: delete section, 1: delete key
    const bool nameless = in.ConsumeIntegralInRange<int>(0, 5) == 0;
    const bool no_file = in.ConsumeIntegralInRange<int>(0, 7) == 0;
    const bool as_number = op >= 2 && in.ConsumeIntegralInRange<int>(0, 3) == 0;
    // Half the runs then fail one operation: call number fault_at of kind `fault`.
    const int fault = in.ConsumeIntegralInRange<int>(0, 2 * FAULT_KINDS - 1);
    const int fault_at = in.ConsumeIntegralInRange<int>(1, 12);
    const int32_t number = as_number ? in.ConsumeIntegral<int32_t>() : 0;
    const std::string section = in.ConsumeRandomLengthString(30);
    const std::string key = in.ConsumeRandomLengthString(30);
    const std::string value = as_number ? std::to_string(number) : in.ConsumeRandomLengthString(60);
    const std::string before = no_file ? "" : in.ConsumeRemainingBytesAsString();
    const char *sp = nameless ? nullptr : section.c_str();
    const char *kp = op == 0 ? nullptr : key.c_str();
    const char *vp = op <= 1 ? nullptr : value.c_str();
    const std::string sname = nameless ? "" : section.c_str();
    const Write w{sp, kp, vp, as_number, number};

    scratch_clear();
    const std::string path = scratch_path("fuzz.ini");
    if (!no_file)
        write_file(path, before);
    const std::string start = read_file(path);
    const bool exact =
        writable_section(sname) && writable_key(key.c_str()) && writable_value(value.c_str());
    const auto old = exact ? read_view(path) : decltype(read_view(path)){};

    put(w, path);
    const std::string after = read_file(path);
    if (fault < FAULT_KINDS)
        check_faulted(w, path, start, after, (fault_kind)fault, fault_at);
    if (no_file) {
        check((after == "<missing>") == (op <= 1), "a file is created for a store alone");
        // The header when there is a section, then the key line.
        if (exact && op >= 2) {
            char name[600];
            ini_getsection(0, name, sizeof name, path.c_str());
            check(line_pieces(after).size() == (sname.empty() ? 1u : 2u) && name == sname,
                  "a new file holds the header and the key line");
        }
    }
    // A name or a value with a line end in it writes lines of its own, and a key that begins
    // like a comment matches a comment line; any other store or key deletion keeps the comments.
    const char *kstart = key.c_str();
    while (is_blank(*kstart))
        kstart++;
    if (op != 0 && !no_file && one_line(sname) && one_line(key.c_str()) &&
        one_line(value.c_str()) && *kstart != ';' && *kstart != '#')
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
        put(w, path);
    }

    if (op >= 2)
        check(gets(sp, kp, path) == value.c_str(), "a stored value reads back");
    if (as_number)
        check(ini_getl(sp, kp, ~number, path.c_str()) == number, "a stored number reads back");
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
