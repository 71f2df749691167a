/* The simulated DOS behind the host platform layer: what a unit test sets up before it runs
 * DOS code on the host, and inspects afterwards.
 *
 * - Memory: 1 MB, addressed segment:offset with the 8086's wrap at 1 MB; the interrupt vector
 *   table is its first 1 KB, so peek() and getvect() see the same vectors.
 * - The program: one segment, DOSSIM_DATASEG.  linear_address() hands out addresses in that
 *   segment and dossim_from_linear() maps them back, as a game maps the address it was given.
 *   isr_farptr() gives each routine a far address in that segment, and a software interrupt
 *   raised on a vector that holds one (dossim_raise, int86) calls the routine.
 * - An INT 33h driver with a scripted reset answer, button word and queue of motion counts, and
 *   a log of every int86 call.
 * - Child programs: spawnvp records each run and calls a hook that plays the game.
 * - A key queue for getch, the entries of the current directory for _dos_findfirst (the files
 *   themselves, if read, are real files in the real current directory), and a heap that can be
 *   told to run out (for modules built with QR_HOST_SIMHEAP, see stdlib.h).
 * - DOS services called while a simulated interrupt routine runs are counted as violations.
 *
 * dossim_reset() puts all of it back to a machine with an empty vector table. */
#ifndef QR_DOSSIM_H
#define QR_DOSSIM_H
#include <stddef.h>
#include <stdint.h>
#include <dos.h>

#include <string>
#include <vector>

#define DOSSIM_DATASEG 0x1000                /* the program's segment: code, data and stack */
#define DOSSIM_MOUSE   MK_FP(0xC800, 0x0040) /* entry of the simulated INT 33h driver */

/* Forgets everything: memory and vector table zero, no driver, no runs, keys or entries. */
void dossim_reset(void);

/* --- Memory and vectors --- */

/* Byte at segment:offset, wrapping at 1 MB like an 8086. */
uint8_t *dossim_byte(uint16_t seg, uint16_t off);
/* Vector n as the table holds it, and a write to the table that is not a setvect call (what
 * another resident program would have done before the launcher started). */
farptr_t dossim_ivt(uint8_t n);
void dossim_set_ivt(uint8_t n, farptr_t target);
/* Makes vector n point at code that is not an IRET (a resident owner). */
void dossim_occupy_vector(uint8_t n);
/* Makes vector n point at an IRET byte (installed but unused). */
void dossim_iret_vector(uint8_t n);
/* The whole table, to compare before and after a run. */
std::vector<uint8_t> dossim_ivt_snapshot(void);
/* Number of setvect calls since the reset. */
extern int dossim_setvect_calls;
/* The object whose linear_address() was `linear`, or null. */
void *dossim_from_linear(uint32_t linear);

/* --- Interrupts --- */

/* Raises software interrupt n as a game's INT instruction would: the routine that vector n
 * holds runs (an isr_farptr routine or the mouse driver).  1 when something ran, 0 when the
 * vector led nowhere known. */
int dossim_raise(uint8_t n);

/* --- The INT 33h driver --- */

/* Puts the driver on vector 33h; its reset (function 0) answers AX = reset_ax. */
void dossim_mouse_install(uint16_t reset_ax);
/* BX that function 3 returns (buttons in BL; a wheel driver's count in BH). */
void dossim_mouse_buttons(uint16_t bx);
/* Queues one answer of function 0Bh; an empty queue answers no motion. */
void dossim_mouse_motion(int16_t cx, int16_t dx);

struct dossim_call {
    int intno;
    union REGS in;
};
/* Every int86 call since the reset, in order. */
extern std::vector<dossim_call> dossim_calls;
/* int86 calls through a vector that holds nothing known (null, an IRET or a stray pointer). */
extern int dossim_empty_calls;

/* --- Child programs --- */

struct dossim_run {
    std::string path;
    std::vector<std::string> argv;
};
/* Every spawnvp call that got as far as DOS, in order. */
extern std::vector<dossim_run> dossim_runs;
/* The next runs' outcome: the exit code, or, when dossim_spawn_errno is nonzero, a failure
 * (-1) with that errno.  A command tail over 126 characters always fails with E2BIG. */
extern int dossim_spawn_exit;
extern int dossim_spawn_errno;
/* Called during each successful run with the child's argument vector: plays the game. */
extern void (*dossim_game)(int argc, char **argv);

/* --- Keyboard, directory, heap --- */

/* Queues one key for getch; getch on an empty queue returns a carriage return. */
void dossim_push_key(int key);
extern int dossim_getch_calls;

/* Adds an entry to the current directory as _dos_findfirst sees it (name as DOS stores it). */
void dossim_add_entry(const char *name, uint8_t attrib);

/* Lets n more allocations succeed, then fails every one; a negative n never fails. */
void dossim_heap_fail_after(int n);
extern int dossim_heap_live;         /* blocks allocated and not freed */
extern size_t dossim_heap_last_size; /* size asked for by the last allocation */

/* DOS services (vectors, heap, keys, directory, child runs) used inside a raised interrupt. */
extern int dossim_isr_violations;

#endif
