#include "ini_pass_check.h"

#include <string.h>

#include "ini/ini.h"

namespace
{

// Buffer sizes tried for every read: the pass's own, a usual one and sizes that cut.
const int16_t kSizes[] = {INI_BUFFERSIZE, 64, 5, 1};
// Bounds on what is tried, so that a large fuzzed file stays quick: each read rescans the file.
const size_t kMostSections = 24;
const size_t kMostKeys = 48;

int take_call(const char *Section, const char *Key, const char *Value, void *UserData)
{
    auto *calls = static_cast<std::vector<PassCall> *>(UserData);
    calls->push_back(PassCall{Section, Key == nullptr, Key != nullptr ? Key : "",
                              Value != nullptr ? Value : ""});
    return 1;
}

// The names compared as the reader compares them.
bool same_name(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && strnicmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// What the pass handed over, by header: index 0 the entries before the first header, index
// h + 1 those under header h.
struct Model {
    std::vector<std::string> headers;
    std::vector<std::vector<PassCall>> entries;
};

Model model_of(const std::vector<PassCall> &calls)
{
    Model m;
    m.entries.emplace_back();
    for (const PassCall &c : calls) {
        if (c.is_header) {
            m.headers.push_back(c.section);
            m.entries.emplace_back();
        } else {
            m.entries.back().push_back(c);
        }
    }
    return m;
}

// The entries a read of `section` searches: those before the first header for "", else those
// under the first header of that name; null when there is no such header.
const std::vector<PassCall> *section_entries(const Model &m, const std::string &section)
{
    if (section.empty())
        return &m.entries[0];
    for (size_t h = 0; h < m.headers.size(); h++) {
        if (same_name(m.headers[h], section))
            return &m.entries[h + 1];
    }
    return nullptr;
}

// Names up to the first empty one, as an enumeration gives them.
std::vector<std::string> enumeration(const std::vector<std::string> &names)
{
    std::vector<std::string> out;
    for (const std::string &n : names) {
        if (n.empty())
            break;
        out.push_back(n);
    }
    return out;
}

// Appends a line to `diff` when the text a read left in its `size`-byte buffer, or the length it
// returned, is not `want` cut to the buffer.
void compare(std::string &diff, const std::string &what, int16_t size, const char *got,
             int16_t got_n, const std::string &want)
{
    std::string expect = want.substr(0, (size_t)size - 1);
    size_t len = strnlen(got, (size_t)size);
    if (len < (size_t)size && got_n == (int16_t)len && expect == got)
        return;
    diff += what + ", size " + std::to_string(size) + ": \"" + std::string(got, len) + "\" (" +
            std::to_string(got_n) + "), not \"" + expect + "\"\n";
}

} // namespace

std::vector<PassCall> pass_calls(const std::string &path, int *opened)
{
    std::vector<PassCall> calls;
    int r = ini_pass(take_call, &calls, path.c_str());
    if (opened != nullptr)
        *opened = r;
    return calls;
}

std::string pass_differences(const std::string &path)
{
    const char *file = path.c_str();
    Model m = model_of(pass_calls(path));
    std::string diff;
    char buf[INI_BUFFERSIZE];

    std::vector<std::string> headers = enumeration(m.headers);
    for (size_t i = 0; i <= headers.size() && i <= kMostSections; i++) {
        for (int16_t size : kSizes) {
            int16_t n = ini_getsection((int16_t)i, buf, size, file);
            compare(diff, "header " + std::to_string(i), size, buf, n,
                    i < headers.size() ? headers[i] : "");
        }
    }

    // Each section as a read names it: "" and the headers' names, the first of each name.
    std::vector<std::string> sections = {""};
    for (size_t h = 0; h < m.headers.size() && sections.size() <= kMostSections; h++) {
        if (section_entries(m, m.headers[h]) == &m.entries[h + 1] && !m.headers[h].empty())
            sections.push_back(m.headers[h]);
    }
    for (const std::string &s : sections) {
        const std::vector<PassCall> &entries = *section_entries(m, s);
        std::vector<std::string> names;
        for (const PassCall &e : entries)
            names.push_back(e.key);
        std::vector<std::string> keys = enumeration(names);
        for (size_t i = 0; i <= keys.size() && i <= kMostKeys; i++) {
            for (int16_t size : kSizes) {
                int16_t n = ini_getkey(s.c_str(), (int16_t)i, buf, size, file);
                compare(diff, "[" + s + "] key " + std::to_string(i), size, buf, n,
                        i < keys.size() ? keys[i] : "");
            }
        }
        // The value of each name is its first entry's; a name the section lacks gives the
        // default.
        std::vector<std::string> tried = {"no such key"};
        for (size_t i = 0; i < entries.size() && tried.size() <= kMostKeys; i++)
            tried.push_back(entries[i].key);
        for (const std::string &k : tried) {
            std::string want = "DEFAULT";
            for (const PassCall &e : entries) {
                if (same_name(e.key, k)) {
                    want = e.value;
                    break;
                }
            }
            for (int16_t size : kSizes) {
                int16_t n = ini_gets(s.c_str(), k.c_str(), "DEFAULT", buf, size, file);
                compare(diff, "[" + s + "] " + k, size, buf, n, want);
            }
        }
    }
    // A section no header names gives the default for any key, and no key positions.
    int16_t n = ini_gets("no such section", "k", "DEFAULT", buf, sizeof buf, file);
    if (section_entries(m, "no such section") == nullptr)
        compare(diff, "[no such section] k", sizeof buf, buf, n, "DEFAULT");
    return diff;
}
