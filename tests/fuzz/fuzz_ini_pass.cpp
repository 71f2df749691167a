// Arbitrary files through the one pass (ini_pass) and through the per-key reads: every header
// position, every section's key positions and every key's value must be what the pass handed
// over (tests/unit/ini/ini_pass_check.cpp), or the run fails.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "ini_files.h"
#include "ini_pass_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = scratch_path("pass.ini");
    write_file(path, std::string((const char *)data, size));
    std::string diff = pass_differences(path);
    if (!diff.empty()) {
        fprintf(stderr, "fuzz_ini_pass: the pass differs from the per-key reads:\n%s",
                diff.c_str());
        abort();
    }
    return 0;
}
