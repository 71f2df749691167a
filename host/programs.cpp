// The simulated DOS's programs: a child run recorded (and played, when a test gives one), the
// vectors a program's PSP keeps put back when it ends, and a program's end unwinding to where
// it was run.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <dos.h>
#include <process.h>

#include "dossim.h"
#include "dossim_parts.h"

using namespace sim;

std::vector<dossim_run> dossim_runs;
int dossim_spawn_exit;
int dossim_spawn_errno;
void (*dossim_game)(int argc, char **argv);

// The programs running, and how a program's end unwinds to them.
int sim::in_child;
static int in_run;
static std::string last_program; // what spawn_program names
struct program_end {
    int status;
};

void sim::reset_programs(void)
{
    dossim_runs.clear();
    dossim_spawn_exit = 0;
    dossim_spawn_errno = 0;
    dossim_game = nullptr;
    last_program.clear();
    in_child = in_run = 0;
}

// The 12 bytes of vectors 22h to 24h, which DOS keeps in a program's PSP.
static std::vector<uint8_t> psp_vectors(void)
{
    return std::vector<uint8_t>(memory + 4 * 0x22, memory + 4 * 0x25);
}

// Puts vectors 22h to 24h back from the copy, as DOS does when a program ends.
static void restore_psp_vectors(const std::vector<uint8_t> &saved)
{
    memcpy(memory + 4 * 0x22, saved.data(), saved.size());
}

int spawnvp(int mode, const char *path, char *const argv[])
{
    dos_service();
    last_program = path != nullptr ? path : "";
    fflush(stdout); // as DOS would show it: everything printed before the game starts
    if (mode != P_WAIT) {
        errno = EINVAL;
        return -1;
    }
    size_t tail = 0;
    for (int i = 1; argv[i] != nullptr; i++)
        tail += 1 + strlen(argv[i]);
    if (tail > 126) {
        errno = E2BIG;
        return -1;
    }
    if (int21(std::string("exec ") + path, true)) {
        errno = EINVAL; // DOS's error 83, "fail on INT 24h"
        return -1;
    }
    dossim_run run;
    run.path = path;
    int argc = 0;
    for (; argv[argc] != nullptr; argc++)
        run.argv.push_back(argv[argc]);
    dossim_runs.push_back(run);
    if (dossim_spawn_errno != 0) {
        errno = dossim_spawn_errno;
        return -1;
    }
    if (dossim_game != nullptr) {
        std::vector<std::string> copy = run.argv; // the child's own copy, as DOS gives it
        std::vector<char *> child;
        for (std::string &s : copy)
            child.push_back(&s[0]);
        child.push_back(nullptr);
        std::vector<uint8_t> saved = psp_vectors();
        int ended = -1;
        in_child++;
        try {
            dossim_game(argc, child.data());
        } catch (const program_end &end) {
            ended = end.status;
        }
        in_child--;
        restore_psp_vectors(saved);
        fflush(stdout);
        int21("exit code", false);
        if (ended >= 0)
            return ended;
    }
    return dossim_spawn_exit;
}

const char *spawn_program(void)
{
    return last_program.c_str();
}

int spawnvp_last(const char *path, char *const argv[], int (*after)(int result))
{
    return after(spawnvp(P_WAIT, path, argv));
}

void dossim_chain(farptr_t target)
{
    void (*routine)(void) = routine_at(target);
    if (routine == nullptr)
        dossim_terminate(0);
    routine();
}

void dossim_terminate(int status)
{
    if (in_child == 0 && in_run == 0) {
        fprintf(stderr, "dossim: a program ended outside dossim_run_program\n");
        abort();
    }
    throw program_end{status};
}

int dossim_run_program(int (*main)(int, char **), int argc, char **argv)
{
    std::vector<uint8_t> saved = psp_vectors();
    int status;
    in_run++;
    try {
        status = main(argc, argv);
    } catch (const program_end &end) {
        status = end.status;
    }
    in_run--;
    restore_psp_vectors(saved);
    dossim_breaks_reset();
    return status;
}
