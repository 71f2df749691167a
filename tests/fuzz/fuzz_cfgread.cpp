// Arbitrary configuration files through the launcher's one pass and through the per-key reading
// it replaces: the same block, the same scales and the same answer to every question the
// launcher can ask (tests/unit/launch/cfg_reference.cpp), or the run fails.
//
// Input: the bytes of DUKE3D.CFG, in a scratch folder that is the current directory.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "cfg_reference.h"
#include "dossim.h"
#include "launcher/launch.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char dir[] = "/tmp/fuzz_cfgread.XXXXXX";
    if (mkdtemp(dir) == nullptr || chdir(dir) != 0) {
        perror("fuzz_cfgread: scratch folder");
        abort();
    }
    /* The launcher's own lines would drown libFuzzer's. */
    if (freopen("/dev/null", "w", stdout) == nullptr)
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *f = fopen("DUKE3D.CFG", "wb");
    if (f == nullptr || fwrite(data, 1, size, f) != size || fclose(f) != 0)
        abort();
    dossim_reset();
    dossim_add_entry("DUKE3D.CFG", _A_ARCH);
    dossim_mouse_install(0xFFFF);
    FindCFG();
    ResetCONTROL();
    InitializeDevice();
    std::string diff = mapping_differences(launcher_mapping(), reference_mapping());
    diff += reading_differences();
    if (!diff.empty()) {
        fprintf(stderr, "fuzz_cfgread: the one pass differs:\n%s", diff.c_str());
        abort();
    }
    return 0;
}
