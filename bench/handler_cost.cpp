/* The handler's cost per input request, on the built QUILLRUN.COM under the emulator: the
 * instructions executed in the launcher's own code (the played mouse driver's are not), split by
 * routine, and the deepest use of the private stack.  Prints "key value" lines for
 * bench/run_bench.py. */
#include "machine.h"

#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <map>
#include <random>
#include <string>

/* Requests measured; the motion and the caller's registers vary, as in a game. */
static const int REQUESTS = 500;

/* Sets `command` in the block. */
static void set_command(uint16_t command)
{
    uint8_t block[BLOCK_SIZE];
    emu_read_block(block);
    block[BLOCK_COMMAND] = (uint8_t)command;
    block[BLOCK_COMMAND + 1] = (uint8_t)(command >> 8);
    emu_write_block(block);
}

/* A game's registers at its input poll: arbitrary values, a stack in its own segment. */
static CpuState game_state(std::mt19937 &rng)
{
    CpuState s;
    s.eax = rng();
    s.ebx = rng();
    s.ecx = rng();
    s.edx = rng();
    s.esi = rng();
    s.edi = rng();
    s.ebp = rng();
    s.esp = (rng() & 0xFFFF0000u) | 0x7FFE;
    s.eflags = 0x0202 | (rng() & 0x0CD5);
    s.ds = s.es = s.fs = s.gs = (uint16_t)rng();
    s.ss = CALLER_SS_FIRST;
    return s;
}

int main(void)
{
    std::string error;
    if (!emu_open(QR_QUILLRUN_COM, QR_QUILLRUN_ELF, &error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    emu_setup_control(0x60, 256, 256);
    std::mt19937 rng(1);
    uint32_t least = UINT32_MAX, most = 0, total = 0, deepest = 0;
    std::map<std::string, uint32_t> by_function;
    for (int i = 0; i < REQUESTS; i++) {
        set_command(1);
        DriverScript driver = {(int16_t)(rng() % 41 - 20), (int16_t)(rng() % 41 - 20),
                               (uint16_t)(rng() & 7), false, 0};
        RequestReport r = emu_request(game_state(rng), driver);
        if (!r.returned) {
            fprintf(stderr, "request %d: %s\n", i, r.error.c_str());
            return 1;
        }
        least = std::min(least, r.own_instructions);
        most = std::max(most, r.own_instructions);
        total += r.own_instructions;
        deepest = std::max(deepest, r.private_stack_used);
        for (const auto &f : r.by_function)
            by_function[f.first] += f.second;
    }
    set_command(0);
    RequestReport idle = emu_request(game_state(rng), {0, 0, 0, false, 0});

    printf("requests %d\n", REQUESTS);
    printf("own_instructions_min %u\n", least);
    printf("own_instructions_mean %.1f\n", (double)total / REQUESTS);
    printf("own_instructions_max %u\n", most);
    printf("own_instructions_other_command %u\n", idle.own_instructions);
    for (const auto &f : by_function)
        printf("routine %s %.1f\n", f.first.c_str(), (double)f.second / REQUESTS);
    printf("private_stack_high_water %u\n", deepest);
    printf("private_stack_size %d\n", PRIVATE_STACK_TOP);
    printf("com_size %u\n", emu_image_size());
    return 0;
}
