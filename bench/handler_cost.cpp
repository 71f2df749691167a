/* The handler's cost per input request, on the built QUILLRUN.COM under the emulator: the
 * instructions executed in the launcher's own code (the played mouse driver's are not), split by
 * routine, the calls of the mouse driver and the deepest use of the private stack; with a driver
 * without the wheel and with one whose notches come as presses (keys prefixed "wheel_"); given the
 * floor reference's .COM and ELF, its handler too (keys prefixed "floor_").  Prints "key value"
 * lines for bench/run_bench.py. */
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

/* The wheel's count in BH for one request, as a player turns it: mostly still, now and then a
 * notch or a few either way. */
static uint8_t wheel_count(std::mt19937 &rng)
{
    static const int8_t counts[] = {0, 0, 0, 0, 0, 0, 1, -1, 2, -3};
    return (uint8_t)counts[rng() % 10];
}

/* Runs REQUESTS input requests and prints their figures, each key after prefix: with a driver
 * without the wheel (BH whatever it holds) when wheel is 0, else with both wheel rows mapped.
 * False after a message when a request did not come back. */
static bool measure(const char *prefix, uint8_t wheel)
{
    emu_setup_control(0x60, 256, 256);
    emu_set_wheel(wheel);
    std::mt19937 rng(1);
    uint32_t least = UINT32_MAX, most = 0, total = 0, deepest = 0, calls = 0;
    std::map<std::string, uint32_t> by_function;
    for (int i = 0; i < REQUESTS; i++) {
        set_command(1);
        uint8_t bh = wheel ? wheel_count(rng) : (uint8_t)rng();
        DriverScript driver = {(int16_t)(rng() % 41 - 20), (int16_t)(rng() % 41 - 20),
                               (uint16_t)(bh << 8 | (rng() & 7)), false, 0};
        RequestReport r = emu_request(random_caller(rng), driver);
        if (!r.returned) {
            fprintf(stderr, "%srequest %d: %s\n", prefix, i, r.error.c_str());
            return false;
        }
        least = std::min(least, r.own_instructions);
        most = std::max(most, r.own_instructions);
        total += r.own_instructions;
        deepest = std::max(deepest, r.private_stack_used);
        calls = std::max(calls, (uint32_t)r.interrupts.size());
        for (const auto &f : r.by_function)
            by_function[f.first] += f.second;
    }
    printf("%sown_instructions_min %u\n", prefix, least);
    printf("%sown_instructions_mean %.1f\n", prefix, (double)total / REQUESTS);
    printf("%sown_instructions_max %u\n", prefix, most);
    for (const auto &f : by_function)
        printf("%sroutine %s %.1f\n", prefix, f.first.c_str(), (double)f.second / REQUESTS);
    printf("%sprivate_stack_high_water %u\n", prefix, deepest);
    printf("%sdriver_calls %u\n", prefix, calls);
    return true;
}

/* Loads the program com_path with the symbols of elf_path; false after a message. */
static bool load(const char *com_path, const char *elf_path)
{
    std::string error;
    if (!emu_open(com_path, elf_path, &error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

int main(int argc, char **argv)
{
    if (argc != 1 && argc != 3) {
        fprintf(stderr, "usage: handler_cost [FLOOR.COM FLOOR.elf]\n");
        return 2;
    }
    if (!load(QR_QUILLRUN_COM, QR_QUILLRUN_ELF))
        return 1;
    printf("requests %d\n", REQUESTS);
    if (!measure("", 0) || !measure("wheel_", 3))
        return 1;
    std::mt19937 rng(2);
    set_command(0);
    RequestReport idle = emu_request(random_caller(rng), {0, 0, 0, false, 0});
    printf("own_instructions_other_command %u\n", idle.own_instructions);
    printf("private_stack_size %d\n", PRIVATE_STACK_TOP);
    printf("com_size %u\n", emu_image_size());
    /* The floor reference's handler, the same requests in the same run. */
    if (argc == 3) {
        emu_close();
        if (!load(argv[1], argv[2]) || !measure("floor_", 0))
            return 1;
    }
    return 0;
}
