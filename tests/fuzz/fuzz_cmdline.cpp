// Arbitrary command lines through the launcher's whole run over the simulated DOS, with or
// without a game's configuration file: CheckParm against a model of its own, the vector option
// against a model of what may be taken, and what the run leaves behind: the vector table as it
// was, no heap block, and a game started with exactly its arguments, "-control" and the block's
// address.  The block the game reads is held to models of -scale and -wheel over the file as
// the INI module reads it key by key: the factors (and the motion the handler gives by them),
// the buttons' functions and the wheel's rows; a -scale or -wheel value the models refuse
// starts no game.
//
// Input: a byte of machine set-up (bit i, 0 to 6: vector 60h + i is in use; bit 7: no
// mouse), the game's exit code, a byte of file set-up (bits 0 and 1: no configuration file,
// DUKE3D.CFG, SW.CFG or BLOOD.CFG; bit 2: the driver has a wheel), then the command tail, split
// at blanks and tabs as DOS start-up splits it, up to a line feed; what follows it is the
// file's text (none: a file of our own).
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dossim.h"
#include "ini/ini.h"
#include "launcher/launch.h"
#include "launcher/scales.h"

int launch_main(int argc, char **argv);

namespace
{

const char kDelims[] = "\\-/";

// The folder the fuzzer was started in (its corpus and artifact paths may be relative to it),
// and ours, which holds the configuration files and is the current folder while an input runs.
char start_folder[4096];
char cfg_folder[] = "/tmp/fuzz_cmdline.XXXXXX";

// Fails the run with a message: libFuzzer keeps the input, where its paths say.
[[noreturn]] void fail(const char *what, const std::string &detail = "")
{
    fprintf(stderr, "fuzz_cmdline: %s %s\n", what, detail.c_str());
    if (chdir(start_folder) != 0)
        fprintf(stderr, "fuzz_cmdline: cannot go back to %s\n", start_folder);
    abort();
}

// The words of `tail`, as DOS start-up splits a command tail: at blanks and tabs.
std::vector<std::string> split(const std::string &tail)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : tail) {
        if (c == ' ' || c == '\t') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

bool delim(char c)
{
    return c != '\0' && strchr(kDelims, c) != nullptr;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
}

// Whether `arg` carries option `name`: its first token, after the leading delimiters and up to
// the next one, is `name` in any case of the ASCII letters.
bool carries(const std::string &arg, const char *name)
{
    size_t at = 0;
    while (at < arg.size() && delim(arg[at]))
        at++;
    size_t end = at;
    while (end < arg.size() && !delim(arg[end]) && arg[end] != '\0')
        end++;
    std::string token = arg.substr(at, end - at);
    if (token.empty() || token.size() != strlen(name))
        return false;
    for (size_t i = 0; i < token.size(); i++) {
        if (lower(token[i]) != lower(name[i]))
            return false;
    }
    return true;
}

const char kComspec[] = "C:\\COMMAND.COM";

// The first position from 1 but `skip` whose argument carries `name`, or 0.
int16_t first_carrying(const std::vector<std::string> &argv, const char *name, size_t skip)
{
    for (size_t i = 1; i < argv.size(); i++) {
        if (i != skip && carries(argv[i], name))
            return (int16_t)i;
    }
    return 0;
}

// The model of CheckParm: the same, never at the program name after the first launch option.
int16_t model_checkparm(const std::vector<std::string> &argv, const char *name)
{
    int16_t launch = first_carrying(argv, "launch", 0);
    return first_carrying(argv, name, launch != 0 ? (size_t)launch + 1 : 0);
}

// The model of the vector option: the vector that `text` names and that may be taken, or -1;
// bit i of `occupied` tells that vector 60h + i has an owner.
int model_vector(const std::string &text, uint8_t occupied)
{
    if (text.size() < 3 || text[0] != '0' || text[1] != 'x')
        return -1;
    unsigned long value = 0;
    for (size_t i = 2; i < text.size(); i++) {
        char c = lower(text[i]);
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0)
            return -1;
        value = value > 0xFF ? 0x100 : value * 16 + (unsigned long)d;
    }
    bool usable = value >= 0x30 && value <= 0xFF && value != 0x33 && value != 0x41 &&
                  value != 0x43 && value != 0x46 && (value < 0x70 || value > 0x77);
    bool owned = value >= 0x60 && value <= 0x66 && (occupied & (1 << (value - 0x60)));
    return usable && !owned ? (int)value : -1;
}

// The model of a -scale value: two percentages "X,Y", each an optional sign and decimal digits
// (leading zeros say nothing) from -SCALE_MAX to SCALE_MAX; false when it is not that.
bool model_scale(const std::string &text, int32_t percent[2])
{
    size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    const std::string parts[2] = {text.substr(0, comma), text.substr(comma + 1)};
    for (int a = 0; a < 2; a++) {
        const std::string &part = parts[a];
        size_t at = !part.empty() && (part[0] == '-' || part[0] == '+');
        if (at == part.size())
            return false;
        int64_t v = 0;
        for (size_t i = at; i < part.size(); i++) {
            if (part[i] < '0' || part[i] > '9')
                return false;
            v = v > SCALE_MAX ? v : v * 10 + (part[i] - '0');
        }
        if (v > SCALE_MAX)
            return false;
        percent[a] = (int32_t)(part[0] == '-' ? -v : v);
    }
    return true;
}

// The model of a -wheel value: "UP,DOWN", two names that are not empty around one comma, each
// cut as a function name is compared; false when it is not that.
bool model_wheel(const std::string &text, std::string names[2])
{
    size_t comma = text.find(',');
    if (comma == std::string::npos || comma == 0 || comma + 1 == text.size() ||
        text.find(',', comma + 1) != std::string::npos)
        return false;
    names[0] = text.substr(0, comma).substr(0, CFG_NAMESIZE - 1);
    names[1] = text.substr(comma + 1).substr(0, CFG_NAMESIZE - 1);
    return true;
}

// The game's configuration files the launcher looks for, and the one the input names (none: "").
const char *const kCfgNames[] = {"DUKE3D.CFG", "SW.CFG", "BLOOD.CFG", "REDNECK.CFG"};
// The file written when the input names one but gives no text.
const char kOwnCfg[] = "[Controls]\nControllerType = 3\nMouseAnalogScale0 = 65536\n"
                       "MouseAnalogScale1 = -32768\nMouseButton0 = \"Fire\"\n"
                       "MouseButton1 = \"Open\"\nMouseButtonClicked2 = \"Move_Forward\"\n"
                       "[KeyDefinitions]\nMove_Forward = \"Up\" \"Kpad8\"\nFire = \"Ctrl\"\n"
                       "Open = \"Space\"\nPrevious_Weapon = \"\"\nNext_Weapon = \"\"\n";

// The game function code of `name` as the key-by-key reading of `cfg` gives it: its position
// among the first GAMEFUNC_CODES keys of [KeyDefinitions], compared as cut to CFG_NAMESIZE - 1.
int16_t model_code(const char *cfg, const std::string &name)
{
    char key[CFG_NAMESIZE];
    for (int16_t k = 0; k < GAMEFUNC_CODES; k++) {
        if (ini_getkey("KeyDefinitions", k, key, sizeof key, cfg) <= 0)
            break;
        if (strncmp(key, name.c_str(), sizeof key - 1) == 0)
            return k;
    }
    return GAMEFUNC_NOTFOUND;
}

// The motion the driver gives at each request, and what the game read in the block after it.
const int16_t kMotion[2] = {3, -2};
std::vector<int32_t> game_axes;

// Raises the interrupt the block names a few times with some motion, as a game does.
void play(int argc, char **argv)
{
    auto *block = (ExternalControlInfo *)dossim_from_linear(strtoul(argv[argc - 1], nullptr, 10));
    if (block == nullptr)
        fail("the game cannot find the block");
    for (int i = 0; i < 3; i++) {
        dossim_mouse_motion(kMotion[0], kMotion[1]);
        block->command = CONTROL_GETINPUT;
        if (!dossim_raise((uint8_t)block->intnum))
            fail("no handler on the block's vector");
        game_axes.push_back(block->axes[0]);
        game_axes.push_back(block->axes[1]);
    }
}

// floor(n / d) for d > 0.
int64_t floor_div(int64_t n, int64_t d)
{
    return n / d - (n % d < 0 ? 1 : 0);
}

// The whole steps the game of `cfg` makes of one request's value on axis `a`, counted in the
// value's direction, by its own rounding as measured on the real games (Duke Nukem 3D: turning
// toward zero, moving down from the other side; Shadow Warrior: its own scaling by the file's
// value `v` first, then up); in *size the axis units a step is worth.  False for a game whose
// rounding was not measured.
bool game_steps(const char *cfg, int a, int32_t value, int32_t v, int64_t *steps, double *size)
{
    if (strcmp(cfg, "DUKE3D.CFG") == 0) {
        *steps = a == 0 ? value / 64 : -floor_div(-(int64_t)value, 64);
        *size = 64;
        return true;
    }
    if (strcmp(cfg, "SW.CFG") == 0) {
        int64_t x = floor_div((int64_t)value * v, 65536);
        int64_t unit = a == 0 ? 256 : 64;
        int64_t up = a == 0 ? (x < 0 ? -((-x + unit - 1) / unit) : (x + unit - 1) / unit)
                            : -floor_div(-x, unit);
        *steps = v < 0 ? -up : up;
        *size = (double)(unit << 16) / (v < 0 ? -(double)v : (double)v);
        return true;
    }
    return false;
}

// What -scale and -wheel leave in the block of a game that ran, against the models over `cfg`
// (empty: no file); `wheel`: the driver has one.
void check_device(const std::vector<std::string> &words, const char *cfg, bool wheel)
{
    int32_t factor[2];
    for (int a = 0; a < 2; a++)
        factor[a] = ini_getl("controls", scalekeys[a], 65554, cfg) / 256;
    int16_t p = model_checkparm(words, "scale");
    int32_t percent[2] = {100, 100};
    if (p != 0 && (p + 1 >= (int16_t)words.size() || !model_scale(words[p + 1], percent)))
        fail("a game ran with a -scale the model refuses", words[p]);
    for (int a = 0; a < 2; a++)
        factor[a] = (int32_t)((int64_t)factor[a] * percent[a] / 100);
    if (mouseaxis0 != factor[0] || mouseaxis1 != factor[1])
        fail("the factors", std::to_string(mouseaxis0) + "," + std::to_string(mouseaxis1) +
                                " for " + std::to_string(factor[0]) + "," +
                                std::to_string(factor[1]));
    // The motion: with -nocarry each request's plain product (the factor held within
    // CARRY_FACTOR_MAX); with the carry the sum over the requests is what the mouse moved
    // times the exact factor, within one of the game's steps, and never more.  A whole factor
    // of 0 leaves the axis dead either way.
    for (int a = 0; a < 2; a++) {
        int32_t held = factor[a] > CARRY_FACTOR_MAX    ? CARRY_FACTOR_MAX
                       : factor[a] < -CARRY_FACTOR_MAX ? -CARRY_FACTOR_MAX
                                                       : factor[a];
        double moved = 0, got = 0;
        for (size_t i = (size_t)a; i < game_axes.size(); i += 2) {
            if (!carry.on && game_axes[i] != kMotion[a] * held)
                fail("the plain product the game read", std::to_string(game_axes[i]));
            moved += (double)kMotion[a] * carry.per_mickey[a] / CARRY_UNIT;
            got += game_axes[i];
        }
        double step = (double)carry.step[a] / carry.per[a];
        step = step < 0 ? -step : step;
        if ((factor[a] == 0) != (carry.per_mickey[a] == 0))
            fail("a dead axis", std::to_string(carry.per_mickey[a]));
        if (carry.on && (carry.divisor[a] < CARRY_UNIT && carry.divisor[a] > -CARRY_UNIT))
            fail("a step finer than a unit", std::to_string(carry.divisor[a]));
        // A step the carry counts is the game's rounded up to whole carry units: the game may
        // fall short by that rounding, at most one part in `divisor` of the motion.
        double size = moved < 0 ? -moved : moved;
        double rounding = size / (carry.divisor[a] < 0 ? -carry.divisor[a] : carry.divisor[a]);
        // A request's steps are written in whole units of the axis, toward zero (or, where the
        // game rounds up, a part of a unit further down, so that it still counts each step
        // whole): the axis's own sum may differ from the steps by under a unit a request, the
        // steps from the motion never by more than the carry holds.
        double requests = (double)game_axes.size() / 2;
        double below = carry.bias[a] != 0 ? requests : 0;
        double apart = step + rounding + requests + 1;
        if ((got < 0 ? -got : got) > size + 1 + below || moved - got > apart || got - moved > apart)
            fail("the motion the game read", std::to_string(got) + " for " + std::to_string(moved));
        // What the game makes of it: whole steps, never more than the motion is worth and
        // short of it by what waits, one step (or one unit where a step is finer than a unit,
        // which the game rounds up to a step on each request).
        int64_t steps = 0, one;
        double per_step = 0;
        bool measured = carry.on && carry.per_mickey[a] != 0;
        for (size_t i = (size_t)a; measured && i < game_axes.size(); i += 2) {
            measured = game_steps(cfg, a, game_axes[i], scale_value[a], &one, &per_step);
            steps += one;
        }
        if (measured) {
            double worth = moved / per_step, fine = per_step < 1 ? requests : 0;
            double waits = (per_step < 1 ? 1 / per_step + 1 : 1) + rounding;
            double made = (double)steps;
            if ((made < 0 ? -made : made) > (worth < 0 ? -worth : worth) + fine + 1e-6 ||
                (worth < 0 ? made - worth : worth - made) > waits + 1e-6)
                fail("the steps the game made",
                     std::to_string(steps) + " for " + std::to_string(worth));
        }
    }

    for (int i = 0; i < 6; i++) {
        char name[CFG_NAMESIZE];
        ini_gets("controls", buttonkeys[i], "NULL", name, sizeof name, cfg);
        if (control.buttonmap[i % 3][i / 3] != model_code(cfg, name))
            fail("a button's function", buttonkeys[i]);
    }

    int16_t w = model_checkparm(words, "wheel");
    int16_t off = model_checkparm(words, "nowheel");
    std::string names[2] = {"Previous_Weapon", "Next_Weapon"};
    if (w != 0 && (off != 0 || w + 1 >= (int16_t)words.size() || !model_wheel(words[w + 1], names)))
        fail("a game ran with a -wheel the model refuses", words[w]);
    for (int d = 0; d < 2; d++) {
        const uint8_t *row = control.buttonmap[WHEEL_UP_ROW + d];
        int16_t code = wheel && off == 0 ? model_code(cfg, names[d]) : GAMEFUNC_NOTFOUND;
        bool mapped = code != GAMEFUNC_NOTFOUND;
        uint8_t want[2] = {(uint8_t)(mapped ? code : CONTROL_UNMAPPED),
                           (uint8_t)(mapped ? GAMEFUNC_NOTFOUND : CONTROL_UNMAPPED)};
        if (row[0] != want[0] || row[1] != want[1] || !(wheel_mask & (1 << d)) != !mapped)
            fail("the wheel's row", names[d]);
    }
}

// CheckParm over `words` as the launcher's own command line, for the names the launcher asks
// for and one from the input.
void check_checkparm(const std::vector<std::string> &words, std::vector<char *> &argv)
{
    myargc = (int)words.size();
    myargv = argv.data();
    std::string own = words.size() > 1 ? words.back().substr(0, 8) : "x";
    for (const char *name : {"launch", "vector", "?", "help", own.c_str()}) {
        if (name[0] == '\0' || strpbrk(name, kDelims) != nullptr)
            continue;
        int16_t got = CheckParm(name);
        int16_t want = model_checkparm(words, name);
        if (got != want)
            fail("CheckParm",
                 std::string(name) + ": " + std::to_string(got) + " for " + std::to_string(want));
    }
}

// SCALE_Init and WHEEL_Init on their own over the command line in myargv, against the models
// both ways: a value the model takes is taken, with the model's factors, and one it refuses is
// refused.
void check_options(const std::vector<std::string> &words, std::vector<char *> &argv)
{
    dossim_reset();
    myargc = (int)words.size();
    myargv = argv.data();
    const int32_t base[2] = {256, -128};
    mouseaxis0 = base[0];
    mouseaxis1 = base[1];
    int16_t p = model_checkparm(words, "scale");
    int32_t percent[2] = {100, 100};
    bool valid = p == 0 || (p + 1 < (int16_t)words.size() && model_scale(words[p + 1], percent));
    if ((SCALE_Init() == 0) != valid)
        fail("SCALE_Init against the model", p != 0 ? words[p] : "");
    if (valid &&
        (mouseaxis0 != base[0] * percent[0] / 100 || mouseaxis1 != base[1] * percent[1] / 100))
        fail("the factors of -scale",
             std::to_string(mouseaxis0) + "," + std::to_string(mouseaxis1));

    dossim_mouse_install(0xFFFF);
    dossim_mouse_wheel({});
    ResetCONTROL();
    int16_t w = model_checkparm(words, "wheel");
    std::string names[2];
    valid = w == 0 || (model_checkparm(words, "nowheel") == 0 && w + 1 < (int16_t)words.size() &&
                       model_wheel(words[w + 1], names));
    if ((WHEEL_Init() == 0) != valid)
        fail("WHEEL_Init against the model", w != 0 ? words[w] : "");
}

// Removes the configuration files and their folder.
void remove_cfg_folder(void)
{
    for (const char *name : kCfgNames)
        remove((std::string(cfg_folder) + "/" + name).c_str());
    rmdir(cfg_folder);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The launcher's messages go to the host's standard output: not to the fuzzer's screen.
    if (freopen("/dev/null", "w", stdout) == nullptr)
        abort();
    setenv("COMSPEC", kComspec, 1);
    // The configuration files are real files in the current folder: a folder of our own, gone
    // when the run ends.
    if (getcwd(start_folder, sizeof start_folder) == nullptr || mkdtemp(cfg_folder) == nullptr)
        abort();
    atexit(remove_cfg_folder);
    return 0;
}

// One input, run in our folder.
static void run_input(const uint8_t *data, size_t size)
{
    if (size < 3)
        return;
    uint8_t machine = data[0];
    uint8_t game_exit = data[1];
    uint8_t files = data[2];
    std::string tail((const char *)data + 3, size - 3);
    std::string text;
    size_t end = tail.find('\n');
    if (end != std::string::npos) {
        text = tail.substr(end + 1);
        tail.erase(end);
    }
    const char *cfg = (files & 3) != 0 ? kCfgNames[(files & 3) - 1] : "";

    std::vector<std::string> words = split(tail);
    words.insert(words.begin(), "QUILLRUN.COM");
    std::vector<std::string> copy = words; // the launcher's own, which it may not change
    std::vector<char *> argv;
    for (std::string &w : copy)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    check_checkparm(words, argv);

    // The whole run, only with what DOS can give: a tail of at most 127 bytes, no NUL.
    if (tail.size() > 127 || tail.find('\0') != std::string::npos ||
        tail.find('\r') != std::string::npos)
        return;
    check_options(words, argv);
    dossim_reset();
    for (const char *name : kCfgNames)
        remove(name);
    if (cfg[0] != '\0') {
        FILE *fp = fopen(cfg, "wb");
        if (fp == nullptr)
            abort();
        const std::string &body = text.empty() ? std::string(kOwnCfg) : text;
        fwrite(body.data(), 1, body.size(), fp);
        fclose(fp);
        dossim_add_entry(cfg, 0);
    }
    if (!(machine & 0x80))
        dossim_mouse_install(0xFFFF);
    if (files & 4)
        dossim_mouse_wheel({});
    game_axes.clear();
    for (int i = 0; i < 7; i++) {
        if (machine & (1 << i))
            dossim_occupy_vector((uint8_t)(0x60 + i));
    }
    dossim_push_key('y');
    dossim_spawn_exit = game_exit;
    dossim_game = play;
    std::vector<uint8_t> before = dossim_ivt_snapshot();

    int status = dossim_run_program(launch_main, (int)words.size(), argv.data());

    for (size_t i = 0; i < words.size(); i++) {
        if (copy[i].c_str() != std::string(words[i]) || argv[i] != &copy[i][0])
            fail("the command line was changed", words[i]);
    }
    if (dossim_ivt_snapshot() != before)
        fail("the vector table differs after the run");
    if (dossim_heap_live != 0 || control_started != 0)
        fail("the handler's stack or vector was left behind");
    if (dossim_isr_violations != 0)
        fail("DOS was called from the handler");
    if (dossim_runs.empty()) {
        if (status != 0 && status != LAUNCH_FAILURE)
            fail("exit status without a game", std::to_string(status));
        return;
    }

    // A game ran: with the name after the launch option, every argument after it, then
    // "-control" and the block's address, on the vector the option named.
    int16_t p = model_checkparm(words, "launch");
    if (p == 0 || p + 1 >= (int16_t)words.size() || dossim_runs.size() != 1)
        fail("a game ran without a launch option and a name");
    std::vector<std::string> want(words.begin() + p + 1, words.end());
    const std::string &name = words[p + 1];
    if (name.size() >= 4 && stricmp(name.c_str() + name.size() - 4, ".bat") == 0)
        want.insert(want.begin(), {kComspec, "/C"}); // a batch file runs through COMSPEC
    want.push_back("-control");
    want.push_back(std::to_string(linear_address(&control)));
    if (dossim_runs[0].argv != want || dossim_runs[0].path != want[0])
        fail("the game's arguments");
    if (status != game_exit)
        fail("the game's exit code was not passed on", std::to_string(status));
    int16_t v = model_checkparm(words, "vector");
    if (v != 0) {
        int vector =
            v + 1 < (int16_t)words.size() ? model_vector(words[v + 1], machine & 0x7F) : -1;
        if (vector < 0 || control.intnum != vector)
            fail("a game ran on a vector the option did not name", words[v]);
    } else if (control.intnum < 0x60 || control.intnum > 0x66) {
        fail("the scan took a vector outside 60h to 66h");
    }
    check_device(words, cfg, files & 4);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (chdir(cfg_folder) != 0)
        fail("cannot enter", cfg_folder);
    run_input(data, size);
    if (chdir(start_folder) != 0)
        fail("cannot go back to", start_folder);
    return 0;
}
