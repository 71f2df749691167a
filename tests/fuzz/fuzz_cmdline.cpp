// Arbitrary command lines through the launcher's whole run over the simulated DOS: CheckParm
// against a model of its own, the vector option against a model of what may be taken, and
// what the run leaves behind: the vector table as it was, no heap block, and a game started
// with exactly its arguments, "-control" and the block's address.
//
// Input: a byte of machine set-up (bit i, 0 to 6: vector 60h + i is in use; bit 7: no
// mouse), the game's exit code, then the command tail, split at blanks and tabs as DOS
// start-up splits it.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "dossim.h"
#include "launcher/launch.h"

int launch_main(int argc, char **argv);

namespace
{

const char kDelims[] = "\\-/";

// Fails the run with a message: libFuzzer keeps the input.
[[noreturn]] void fail(const char *what, const std::string &detail = "")
{
    fprintf(stderr, "fuzz_cmdline: %s %s\n", what, detail.c_str());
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

// Raises the interrupt the block names a few times, as a game does.
void play(int argc, char **argv)
{
    auto *block = (ExternalControlInfo *)dossim_from_linear(strtoul(argv[argc - 1], nullptr, 10));
    if (block == nullptr)
        fail("the game cannot find the block");
    for (int i = 0; i < 3; i++) {
        block->command = CONTROL_GETINPUT;
        if (!dossim_raise((uint8_t)block->intnum))
            fail("no handler on the block's vector");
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The launcher's messages go to the host's standard output: not to the fuzzer's screen.
    if (freopen("/dev/null", "w", stdout) == nullptr)
        abort();
    setenv("COMSPEC", kComspec, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    uint8_t machine = data[0];
    uint8_t game_exit = data[1];
    std::string tail((const char *)data + 2, size - 2);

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
        tail.find_first_of("\r\n") != std::string::npos)
        return 0;
    dossim_reset();
    if (!(machine & 0x80))
        dossim_mouse_install(0xFFFF);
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
        return 0;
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
    return 0;
}
