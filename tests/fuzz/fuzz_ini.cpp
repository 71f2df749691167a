// Arbitrary file contents and arbitrary requests for every public read of the INI module.  Each
// result buffer is a heap block of exactly the size passed, so the sanitizer sees any byte
// written or read beyond it; every read must leave a terminated text that fits and return its
// length.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <memory>
#include <string>
#include "ini_files.h"
#include "ini/ini.h"

// Returns the text `s`, or a null pointer when the input says so.
static const char *maybe_null(FuzzedDataProvider &in, const std::string &s)
{
    return in.ConsumeIntegralInRange<int>(0, 7) == 0 ? nullptr : s.c_str();
}

// Fills the `size`-byte buffer with a byte that no read stores there.
static void fill(char *buf, int16_t size)
{
    if (buf != nullptr)
        memset(buf, 'Z', (size_t)size);
}

// Checks what a read left in its `size`-byte buffer against the length it returned: a refused
// call returns 0 and leaves the buffer alone, any other leaves a text that fits.
static void check_result(const char *buf, int16_t size, int16_t n, bool refused)
{
    if (refused) {
        for (int16_t i = 0; buf != nullptr && i < size; i++)
            if (buf[i] != 'Z')
                abort();
        if (n != 0)
            abort();
        return;
    }
    size_t len = strnlen(buf, (size_t)size);
    if (len >= (size_t)size || n != (int16_t)len) {
        fprintf(stderr, "result %d for a text of %zu bytes in %d\n", n, len, size);
        abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    std::string section = in.ConsumeRandomLengthString(40);
    std::string key = in.ConsumeRandomLengthString(40);
    std::string def = in.ConsumeRandomLengthString(40);
    const int16_t bufsize = in.ConsumeIntegralInRange<int16_t>(-1, 600);
    const int16_t idx = in.ConsumeIntegralInRange<int16_t>(-1, 20);
    const char *sp = maybe_null(in, section);
    const char *kp = maybe_null(in, key);
    const std::string path = scratch_path("fuzz.ini");
    write_file(path, in.ConsumeRemainingBytesAsString());

    std::unique_ptr<char[]> buf(new char[bufsize > 0 ? bufsize : 1]);
    char *b = bufsize > 0 ? buf.get() : nullptr;
    const bool refused_value = b == nullptr || kp == nullptr;
    const bool refused_name = b == nullptr || idx < 0;
    fill(b, bufsize);
    check_result(b, bufsize, ini_gets(sp, kp, def.c_str(), b, bufsize, path.c_str()),
                 refused_value);
    fill(b, bufsize);
    check_result(b, bufsize, ini_getsection(idx, b, bufsize, path.c_str()), refused_name);
    fill(b, bufsize);
    check_result(b, bufsize, ini_getkey(sp, idx, b, bufsize, path.c_str()), refused_name);
    ini_getl(sp, kp, 7, path.c_str());
    // A missing file gives the default, cut to the buffer.
    fill(b, bufsize);
    int16_t n = ini_gets(sp, "k", def.c_str(), b, bufsize, scratch_path("absent.ini").c_str());
    check_result(b, bufsize, n, b == nullptr);
    if (b != nullptr && strncmp(b, def.c_str(), (size_t)bufsize - 1) != 0) {
        fprintf(stderr, "default not given\n");
        abort();
    }
    return 0;
}
