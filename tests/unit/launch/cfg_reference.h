// The per-key reading of the game's configuration: every value and every position by its own
// INI call on `inifile`, as the launcher read it before its one pass (launcher/cfgread.cpp).
// The pass must give exactly what this gives; the unit test and the fuzz target compare them.
#ifndef QR_CFG_REFERENCE_H
#define QR_CFG_REFERENCE_H
#include <stdint.h>

#include <string>
#include <vector>

// What the mapping leaves: the control block's 116 bytes and the two scales.
struct CfgMapping {
    std::vector<uint8_t> block;
    int32_t scale0;
    int32_t scale1;
};

// The mapping of `inifile` into a block reset to its defaults, by the per-key reading; the
// launcher's `control` is left as it was.
CfgMapping reference_mapping(void);

// The mapping that InitializeDevice (the one pass) has left in `control` and the scales.
CfgMapping launcher_mapping(void);

// Where the one pass's answers (CFG_GetString, CFG_GetNumber, CFG_GetKeyName and
// translate_gamefunc_str) differ from the per-key reading's on `inifile`, every key, buffer
// size and position that matters tried: one line each, "" when they agree.
std::string reading_differences(void);

// The two mappings' differences, "" when they are the same.
std::string mapping_differences(const CfgMapping &got, const CfgMapping &want);

#endif
