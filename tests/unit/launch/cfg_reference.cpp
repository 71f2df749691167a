#include "cfg_reference.h"

#include <stdio.h>
#include <string.h>

#include "ini/ini.h"
#include "launcher/launch.h"

namespace
{

// The [controls] keys tried: those the pass collects, others the launcher may ask for, and
// the same names in other cases, which the pass must not take for its own.
const char *const kKeys[] = {"MouseAnalogScale0",
                             "MouseAnalogScale1",
                             "MouseButton0",
                             "MouseButton1",
                             "MouseButton2",
                             "MouseButtonClicked0",
                             "MouseButtonClicked1",
                             "MouseButtonClicked2",
                             "ControllerType",
                             "mousebutton0",
                             "MOUSEANALOGSCALE1",
                             "MouseButton",
                             ""};
// The button keys, in the order the launcher maps them: key i to buttonmap[i % 3][i / 3].
const char *const kButtons[6] = {"MouseButton0",        "MouseButton1",
                                 "MouseButton2",        "MouseButtonClicked0",
                                 "MouseButtonClicked1", "MouseButtonClicked2"};
// Buffer sizes: the launcher's, ini_getl's, short ones that cut values and quotes, and the
// refused ones.
const int16_t kSizes[] = {CFG_NAMESIZE, 64, 5, 2, 1, 0, -1};
const int kBytes = 600;
const char kFill = 'Z';

// The position of `name` among the keys of [KeyDefinitions] by one ini_getkey per position,
// as translate_gamefunc_str's contract says.
int16_t reference_translate(const char *name)
{
    char key[CFG_NAMESIZE];
    for (int16_t k = 0; k < GAMEFUNC_CODES; k++) {
        if (ini_getkey("KeyDefinitions", k, key, sizeof key, inifile) <= 0)
            break;
        if (strncmp(key, name, sizeof key - 1) == 0)
            return k;
    }
    return GAMEFUNC_NOTFOUND;
}

// Appends a line to `diff` when two buffers of kBytes or two results differ.
void compare(std::string &diff, const std::string &what, const char *got, const char *want,
             long got_result, long want_result)
{
    if (got_result != want_result || memcmp(got, want, kBytes) != 0)
        diff += what + ": \"" + std::string(got, strnlen(got, kBytes)) + "\" (" +
                std::to_string(got_result) + "), not \"" +
                std::string(want, strnlen(want, kBytes)) + "\" (" + std::to_string(want_result) +
                ")\n";
}

// Compares the string and number answers for one key.
void compare_key(std::string &diff, const char *key)
{
    for (int16_t size : kSizes) {
        char got[kBytes], want[kBytes];
        memset(got, kFill, sizeof got);
        memset(want, kFill, sizeof want);
        int16_t g = CFG_GetString(key, "NULL", size > 0 ? got : nullptr, size);
        int16_t w = ini_gets("controls", key, "NULL", size > 0 ? want : nullptr, size, inifile);
        compare(diff, std::string("value of ") + key + ", size " + std::to_string(size), got, want,
                g, w);
    }
    int32_t g = CFG_GetNumber(key, 65554);
    int32_t w = ini_getl("controls", key, 65554, inifile);
    if (g != w)
        diff += std::string("number of ") + key + ": " + std::to_string(g) + ", not " +
                std::to_string(w) + "\n";
}

// Compares translate_gamefunc_str with the per-key lookup for `name`.
void compare_name(std::string &diff, const char *name)
{
    int16_t g = translate_gamefunc_str(name);
    int16_t w = reference_translate(name);
    if (g != w)
        diff += std::string("code of \"") + name + "\": " + std::to_string(g) + ", not " +
                std::to_string(w) + "\n";
}

} // namespace

CfgMapping reference_mapping(void)
{
    ExternalControlInfo saved = control;
    ResetCONTROL();
    ExternalControlInfo block = control;
    control = saved;
    block.analogaxesmap[0] = 0;
    block.analogaxesmap[1] = 5;
    for (int i = 0; i < 6; i++) {
        char name[CFG_NAMESIZE];
        ini_gets("controls", kButtons[i], "NULL", name, sizeof name, inifile);
        block.buttonmap[i % 3][i / 3] = (uint8_t)reference_translate(name);
    }
    CfgMapping m;
    m.block.assign((const uint8_t *)&block, (const uint8_t *)&block + sizeof block);
    m.scale0 = ini_getl("controls", "MouseAnalogScale0", 65554, inifile) / 256;
    m.scale1 = ini_getl("controls", "MouseAnalogScale1", 65554, inifile) / 256;
    return m;
}

CfgMapping launcher_mapping(void)
{
    CfgMapping m;
    m.block.assign((const uint8_t *)&control, (const uint8_t *)&control + sizeof control);
    m.scale0 = mouseaxis0;
    m.scale1 = mouseaxis1;
    return m;
}

std::string mapping_differences(const CfgMapping &got, const CfgMapping &want)
{
    std::string diff;
    for (size_t i = 0; i < want.block.size(); i++) {
        if (got.block[i] != want.block[i])
            diff += "block byte " + std::to_string(i) + ": " + std::to_string(got.block[i]) +
                    ", not " + std::to_string(want.block[i]) + "\n";
    }
    if (got.scale0 != want.scale0 || got.scale1 != want.scale1)
        diff += "scales " + std::to_string(got.scale0) + " " + std::to_string(got.scale1) +
                ", not " + std::to_string(want.scale0) + " " + std::to_string(want.scale1) + "\n";
    return diff;
}

std::string reading_differences(void)
{
    std::string diff;
    for (const char *key : kKeys)
        compare_key(diff, key);
    // Every position the launcher can ask for and a few past it, in each buffer size, and the
    // name found there looked up; then the names the mapping and the wheel look up.
    for (int16_t k = -1; k < GAMEFUNC_CODES + 4; k++) {
        for (int16_t size : {(int16_t)CFG_NAMESIZE, (int16_t)200, (int16_t)4, (int16_t)1}) {
            char got[kBytes], want[kBytes];
            memset(got, kFill, sizeof got);
            memset(want, kFill, sizeof want);
            int16_t g = CFG_GetKeyName(k, got, size);
            int16_t w = ini_getkey("KeyDefinitions", k, want, size, inifile);
            compare(diff, "key " + std::to_string(k) + ", size " + std::to_string(size), got, want,
                    g, w);
            if (size == 200 && w > 0)
                compare_name(diff, want);
        }
    }
    for (const char *button : kButtons) {
        char value[CFG_NAMESIZE];
        ini_gets("controls", button, "NULL", value, sizeof value, inifile);
        compare_name(diff, value);
    }
    for (const char *name : {"NULL", "", "Previous_Weapon", "Next_Weapon", "Fire", "fire"})
        compare_name(diff, name);
    return diff;
}
