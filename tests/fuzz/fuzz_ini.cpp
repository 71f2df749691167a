// Arbitrary file contents and arbitrary requests for every public read of the INI module.  Each
// result buffer is a heap block of exactly the size passed, so the sanitizer sees any byte
// written or read beyond it; every read must leave a terminated text that fits and return its
// length.  The answers must also agree with each other: a read into a short buffer gives the
// start of what a buffer that holds any line gives, a value found does not depend on the
// default, every key an enumeration names is found, an enumeration ends for good at its first
// empty name, and ini_getl is the number that the value's text says, as a model of its own
// reads it.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <memory>
#include <string>
#include <vector>
#include "ini_files.h"
#include "ini/ini.h"

namespace
{

// Room for any value, name or default: a line piece is at most INI_BUFFERSIZE - 1 bytes.
const int16_t kWhole = 600;
// Positions tried in each enumeration: a large fuzzed file stays quick, as each read rescans it.
const int16_t kMostNames = 12;
// Two defaults that no value read with the other one can be mistaken for.
const char kDefA[] = "\x01<A>";
const char kDefB[] = "\x01<B>";

// Fails the run with a message: libFuzzer keeps the input.
[[noreturn]] void fail(const char *what, const std::string &detail = "")
{
    fprintf(stderr, "fuzz_ini: %s %s\n", what, detail.c_str());
    abort();
}

// Returns the text `s`, or a null pointer when the input says so.
const char *maybe_null(FuzzedDataProvider &in, const std::string &s)
{
    return in.ConsumeIntegralInRange<int>(0, 7) == 0 ? nullptr : s.c_str();
}

// Fills the `size`-byte buffer with a byte that no read stores there.
void fill(char *buf, int16_t size)
{
    if (buf != nullptr)
        memset(buf, 'Z', (size_t)size);
}

// Checks what a read left in its `size`-byte buffer against the length it returned: a refused
// call returns 0 and leaves the buffer alone, any other leaves a text that fits and, when
// `whole` is given, is `*whole` cut to the buffer.
void check_result(const char *buf, int16_t size, int16_t n, bool refused,
                  const std::string *whole = nullptr)
{
    if (refused) {
        for (int16_t i = 0; buf != nullptr && i < size; i++)
            if (buf[i] != 'Z')
                fail("a refused read wrote into the buffer");
        if (n != 0)
            fail("a refused read returned", std::to_string(n));
        return;
    }
    size_t len = strnlen(buf, (size_t)size);
    if (len >= (size_t)size || n != (int16_t)len)
        fail("result for a text that does not fit",
             std::to_string(n) + " for " + std::to_string(len) + " in " + std::to_string(size));
    if (whole != nullptr && whole->substr(0, (size_t)size - 1) != std::string(buf, len))
        fail("a short buffer is not the start of the whole",
             "\"" + std::string(buf, len) + "\" of \"" + *whole + "\"");
}

// The value of `key` in `section`, and whether there is one: a value is what both defaults
// give alike, and only an absent key gives each its own.
std::string value_of(const char *section, const char *key, const std::string &path, bool *found)
{
    char a[kWhole], b[kWhole];
    ini_gets(section, key, kDefA, a, kWhole, path.c_str());
    ini_gets(section, key, kDefB, b, kWhole, path.c_str());
    *found = strcmp(a, kDefA) != 0 || strcmp(b, kDefB) != 0;
    if (*found && strcmp(a, b) != 0)
        fail("the value depends on the default", std::string(a) + " / " + b);
    return a;
}

// The number a text says, read as C's strtol reads base 10 (white space, a sign, the digits up
// to the first other byte; none: 0) and held to 32 bits.
int32_t model_number(const std::string &text)
{
    size_t i = 0;
    while (i < text.size() && strchr(" \t\n\v\f\r", text[i]) != nullptr && text[i] != '\0')
        i++;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        i++;
    int64_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++)
        v = v > INT64_C(1) << 33 ? v : v * 10 + (text[i] - '0');
    v = negative ? -v : v;
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v;
}

// The names an enumeration gives at positions 0 to kMostNames - 1 (`section` null: the
// headers), each into a buffer that holds any; checks that the first empty one ends it.
std::vector<std::string> names_of(const char *section, bool headers, const std::string &path)
{
    std::vector<std::string> names;
    bool ended = false;
    for (int16_t i = 0; i < kMostNames; i++) {
        char buf[kWhole];
        int16_t n = headers ? ini_getsection(i, buf, kWhole, path.c_str())
                            : ini_getkey(section, i, buf, kWhole, path.c_str());
        if (ended && n != 0)
            fail("a name after the enumeration's end", buf);
        ended |= n == 0;
        names.push_back(buf);
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    std::string section = in.ConsumeRandomLengthString(40);
    std::string key = in.ConsumeRandomLengthString(40);
    std::string def = in.ConsumeRandomLengthString(40);
    const int16_t bufsize = in.ConsumeIntegralInRange<int16_t>(-1, 600);
    const int16_t idx = in.ConsumeIntegralInRange<int16_t>(-1, kMostNames - 1);
    const char *sp = maybe_null(in, section);
    const char *kp = maybe_null(in, key);
    const std::string path = scratch_path("fuzz.ini");
    write_file(path, in.ConsumeRemainingBytesAsString());

    // What a buffer that holds any line gets: the value (or the default), the names.
    bool found = false;
    std::string value = kp != nullptr ? value_of(sp, kp, path, &found) : "";
    std::string whole_value = found ? value : def.c_str();
    std::vector<std::string> headers = names_of(nullptr, true, path);
    std::vector<std::string> keys = names_of(sp, false, path);

    std::unique_ptr<char[]> buf(new char[bufsize > 0 ? bufsize : 1]);
    char *b = bufsize > 0 ? buf.get() : nullptr;
    const bool refused_value = b == nullptr || kp == nullptr;
    const bool refused_name = b == nullptr || idx < 0;
    fill(b, bufsize);
    check_result(b, bufsize, ini_gets(sp, kp, def.c_str(), b, bufsize, path.c_str()), refused_value,
                 &whole_value);
    fill(b, bufsize);
    check_result(b, bufsize, ini_getsection(idx, b, bufsize, path.c_str()), refused_name,
                 idx >= 0 ? &headers[(size_t)idx] : nullptr);
    fill(b, bufsize);
    check_result(b, bufsize, ini_getkey(sp, idx, b, bufsize, path.c_str()), refused_name,
                 idx >= 0 ? &keys[(size_t)idx] : nullptr);

    // The number: the default without a value, else what the text's first 63 bytes say.
    int32_t number = ini_getl(sp, kp, 7, path.c_str());
    std::string text = value.substr(0, 63);
    int32_t want = !found || text.empty() ? 7 : model_number(text);
    if (number != want)
        fail("ini_getl", std::to_string(number) + " for \"" + text + "\"");

    // Every key the enumeration names is there to be read in its section.
    for (const std::string &k : keys) {
        if (k.empty())
            break;
        value_of(sp, k.c_str(), path, &found);
        if (!found)
            fail("an enumerated key is not found", k);
    }

    // A missing file gives the default, cut to the buffer.
    fill(b, bufsize);
    int16_t n = ini_gets(sp, "k", def.c_str(), b, bufsize, scratch_path("absent.ini").c_str());
    std::string literal = def.c_str();
    check_result(b, bufsize, n, b == nullptr, &literal);
    return 0;
}
