// Random INI files and random chains of writes: after storing a value it reads back, every other
// key of every section reads what it read before, the section list changes only as asked,
// comments survive, and after a delete the key or the section reads as absent.  The files hold
// lines longer than the line buffer, with headers and entries in their later pieces.
//
// INI_PROPERTY_ROUNDS and INI_PROPERTY_SEED in the environment make a longer or another run.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>
#include "ini/ini.h"
#include "ini_files.h"

namespace
{

// Distinct names even when letter case is ignored, so that a file never holds a header or, in one
// section, a key twice: the first-match rule makes a later twin visible after a delete.
const char *const SECTIONS[] = {"s", "Sec Two", " sp ", "x\xA0y", "a:b", "k=v", "KeyDefinitions"};
const char *const KEYS[] = {"k",
                            "key2",
                            "my key",
                            "a:b",
                            "x.y",
                            "c\xE9"
                            "f",
                            "Fire"};
const int NSECTIONS = sizeof SECTIONS / sizeof SECTIONS[0];
const int NKEYS = sizeof KEYS / sizeof KEYS[0];
const char *const ABSENT = "\x01<absent>";

std::mt19937 rng;

int pick(int n)
{
    return (int)(rng() % (unsigned)n);
}

// Returns `name` with its ASCII letters in random case.
std::string random_case(const char *name)
{
    std::string s = name;
    for (char &c : s)
        if (pick(2) && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            c ^= 0x20;
    return s;
}

// A value that reads back unchanged once stored: no line end, no leading blank, and no blank
// other than a space at its end (a space there makes the writer quote it).
std::string random_value()
{
    static const char chars[] = "abcXYZ019 ;#\"\\=:[]\x80\xE9\xFF\t";
    std::string v;
    int n = pick(4) == 0 ? 0 : pick(20);
    for (int i = 0; i < n; i++)
        v += chars[pick(sizeof chars - 1)];
    while (!v.empty() && (signed char)v[0] <= ' ')
        v.erase(0, 1);
    while (!v.empty() && (signed char)v.back() <= ' ' && v.back() != ' ')
        v.pop_back();
    return v;
}

// One entry line as people write them: any spacing, either separator, quotes, a comment.
std::string random_entry(const char *key)
{
    std::string value = random_value();
    std::string sep = "=";
    if (strchr(key, ':') == nullptr && value.find('=') == std::string::npos && pick(4) == 0)
        sep = ":";
    std::string line = std::string(pick(3) ? "" : "  ") + random_case(key) +
                       (pick(2) ? "" : " \t") + sep + (pick(2) ? "" : " ");
    if (pick(2)) {
        line += '"';
        for (char c : value)
            line += c == '"' ? std::string("\\\"") : std::string(1, c);
        line += '"';
    } else {
        line += value;
    }
    if (pick(4) == 0)
        line += " ; note";
    return line;
}

// A line that the reader skips: a comment, a blank line, stray text, a line of high bytes, or
// a comment longer than the line buffer.
std::string random_filler()
{
    switch (pick(7)) {
    case 0:
        return "; comment " + std::to_string(pick(1000));
    case 1:
        return "  # k = " + std::to_string(pick(1000));
    case 2:
        return "";
    case 3:
        return " \t ";
    case 4:
        return "stray text";
    case 5:
        return "\xFF\x80";
    default: {
        // Lengths around the 511-byte pieces, where a line end can fall into a piece of its own.
        const int lengths[] = {509, 510, 511, 1021, 1022, 400 + pick(700)};
        return pick(8) ? ";c" : ";" + std::string(lengths[pick(6)] - 1, 'L');
    }
    }
}

// Now and then a run that fills the line buffer, stray text or a comment: what follows it on the
// same line is a line of its own to the reader, and must be to the writer.
std::string random_glue()
{
    switch (pick(16)) {
    case 0:
        return std::string(511, 'x');
    case 1:
        return ";" + std::string(510, 'g');
    default:
        return "";
    }
}

// A random file: a nameless part, then sections in random order, with entries, fillers and now
// and then a '[' line without ']', which ends a section.  Headers and entries may stand behind a
// run that fills the line buffer.
std::string random_file()
{
    const char *eol = pick(3) ? "\n" : "\r\n";
    std::string f;
    std::vector<int> order;
    for (int i = 0; i < NSECTIONS; i++)
        order.push_back(i);
    std::shuffle(order.begin(), order.end(), rng);
    int nsections = pick(NSECTIONS + 1);
    for (int b = -1; b < nsections; b++) {
        if (b >= 0) {
            const char *forms[] = {"[%s]", "  [%s]  ; header", "[%s]tail"};
            char header[80];
            snprintf(header, sizeof header, forms[pick(3)],
                     random_case(SECTIONS[order[b]]).c_str());
            f += random_glue() + header + eol;
        }
        std::vector<int> keys;
        for (int i = 0; i < NKEYS; i++)
            if (pick(2))
                keys.push_back(i);
        std::shuffle(keys.begin(), keys.end(), rng);
        for (int k : keys) {
            if (pick(3) == 0)
                f += random_filler() + eol;
            f += random_glue() + random_entry(KEYS[k]) + eol;
        }
        if (pick(10) == 0)
            f += std::string("[broken") + eol + "k=hidden" + eol;
    }
    if (pick(5) == 0 && !f.empty())
        f.resize(f.size() - strlen(eol)); // no line end after the last line
    return f;
}

std::string lower(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c ^= 0x20;
    return s;
}

// What the reader sees: every section of the pool and the nameless one, every key of the pool.
struct View {
    std::map<std::pair<int, int>, std::string> values; // section -1 is the nameless one
    std::vector<std::string> sections;
};

View read_view(const std::string &path)
{
    View v;
    char buf[600];
    for (int s = -1; s < NSECTIONS; s++)
        for (int k = 0; k < NKEYS; k++) {
            ini_gets(s < 0 ? nullptr : SECTIONS[s], KEYS[k], ABSENT, buf, sizeof buf, path.c_str());
            v.values[{s, k}] = buf;
        }
    for (int16_t i = 0; ini_getsection(i, buf, sizeof buf, path.c_str()) > 0; i++)
        v.sections.push_back(lower(buf));
    return v;
}

int rounds_from_environment()
{
    const char *r = getenv("INI_PROPERTY_ROUNDS");
    return r ? atoi(r) : 400;
}

} // namespace

TEST(IniProperty, RandomWritesKeepEverythingElse)
{
    const char *seed_text = getenv("INI_PROPERTY_SEED");
    unsigned seed = seed_text ? (unsigned)strtoul(seed_text, nullptr, 10) : 20240601u;
    rng.seed(seed);
    const int rounds = rounds_from_environment();
    const std::string path = scratch_path("prop.ini");
    int calls = 0, untouched = 0;

    for (int round = 0; round < rounds && !HasFailure(); round++) {
        scratch_clear();
        write_file(path, random_file());
        for (int step = 0; step < 8 && !HasFailure(); step++) {
            const std::string before = read_file(path);
            const View old = read_view(path);
            int s = pick(NSECTIONS + 1) - 1, k = pick(NKEYS), op = pick(20);
            std::string section = s < 0 ? "" : random_case(SECTIONS[s]);
            const char *sp = s < 0 && pick(2) ? nullptr : section.c_str();
            std::string key = random_case(KEYS[k]);
            std::string value = random_value();
            if (op >= 17 && old.values.at({s, k}) != ABSENT)
                value = old.values.at({s, k}); // store what is stored already
            const bool del_section = op == 0 || op == 1, del_key = op == 2 || op == 3;
            SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round) +
                         " step " + std::to_string(step) + " file " +
                         testing::PrintToString(before) + " section " + section + " key " + key +
                         " value " + value +
                         (del_section ? " (delete section)"
                          : del_key   ? " (delete key)"
                                      : ""));

            int result = ini_puts(sp, del_section ? nullptr : key.c_str(),
                                  del_section || del_key ? nullptr : value.c_str(), path.c_str());
            calls++;
            ASSERT_EQ(result, 1);
            ASSERT_EQ(scratch_listing(), std::vector<std::string>{"prop.ini"});
            const std::string after = read_file(path);
            const View now = read_view(path);

            for (const auto &entry : old.values) {
                int es = entry.first.first, ek = entry.first.second;
                bool target_section = es == s, target = target_section && ek == k;
                std::string expect = entry.second;
                if (del_section && target_section)
                    expect = ABSENT;
                else if (target)
                    expect = del_key ? ABSENT : value;
                EXPECT_EQ(now.values.at(entry.first), expect)
                    << "section " << es << " key " << KEYS[ek];
            }

            std::vector<std::string> sections = old.sections;
            std::string wanted = lower(section);
            auto at = std::find(sections.begin(), sections.end(), wanted);
            if (s >= 0 && del_section && at != sections.end())
                sections.erase(at);
            if (s >= 0 && !del_section && !del_key && at == sections.end())
                sections.push_back(wanted);
            EXPECT_EQ(now.sections, sections);

            auto kept = comment_lines(before);
            if (del_section)
                kept.erase(std::remove_if(kept.begin(), kept.end(),
                                          [&](const auto &c) { return c.first == wanted; }),
                           kept.end());
            EXPECT_EQ(comment_lines(after), kept);

            if (!del_section && !del_key && old.values.at({s, k}) == value) {
                EXPECT_EQ(after, before) << "an unchanged value must leave the file alone";
                untouched++;
            }
        }
    }
    printf("property test: %d calls on %d files (seed %u), %d with the value already stored\n",
           calls, rounds, seed, untouched);
}
