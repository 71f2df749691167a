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
 *   told to run out (for modules built over the simulated DOS, see simdos/stdlib.h).
 * - DOS services called while a simulated interrupt routine runs are counted as violations.
 * - Every INT 21h call of the program and of its child is logged; at a chosen one DOS can see
 *   a Ctrl-C or meet a critical error and raise INT 23h or INT 24h as DOS does, and a program
 *   can end inside (INT 21h 4Ch), which dossim_run_program and spawnvp catch.
 *
 * dossim_reset() puts all of it back to a machine with an empty vector table, and the
 * variables of the modules built over it (add_simdos_module) back as a load leaves them. */
#ifndef QR_DOSSIM_H
#define QR_DOSSIM_H
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <dos.h>

#include <string>
#include <vector>

#define DOSSIM_DATASEG 0x1000                /* the program's segment: code, data and stack */
#define DOSSIM_MOUSE   MK_FP(0xC800, 0x0040) /* entry of the simulated INT 33h driver */

/* Forgets everything: memory and vector table zero, no driver, no runs, keys or entries, the
 * modules' variables as at load. */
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
/* Number of dos_upper_reserve calls since the reset (the simulated DOS has no upper memory). */
extern int dossim_upper_reserves;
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
/* Gives the driver the wheel extension (function 11h answers 574Dh, CX bit 0) and the wheel
 * counts that function 3 hands out in BH, one per call once 11h has been called; after the
 * last, 0.  Without it 11h is unknown and BH is the high byte of dossim_mouse_buttons. */
void dossim_mouse_wheel(const std::vector<int8_t> &notches);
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
/* What isconsole() says of standard input (0) and output (1): true after a reset; false is a
 * redirection (QUILLRUN < NUL, QUILLRUN > LOG.TXT).  What cputs() wrote to the console itself,
 * past any redirection. */
extern bool dossim_stdin_console;
extern bool dossim_stdout_console;
extern std::string dossim_console;

/* Adds an entry to the current directory as _dos_findfirst sees it (name as DOS stores it), or,
 * with a path (C:\BIN\GAME.COM), to the directory it names: find-first matches that path. */
void dossim_add_entry(const char *name, uint8_t attrib);
/* Whether find-first with the hidden bit also returns system files, as DOSBox-X's does
 * (MS-DOS and DOSBox 0.74 return them only for the system bit); false after a reset. */
extern bool dossim_findfirst_system;

/* Lets n more allocations succeed, then fails every one; a negative n never fails. */
void dossim_heap_fail_after(int n);
/* The heap's malloc and free (simdos/stdlib.h). */
extern "C" void *dossim_malloc(size_t n);
extern "C" void dossim_free(void *p);
extern int dossim_heap_live;         /* blocks allocated and not freed */
extern size_t dossim_heap_last_size; /* size asked for by the last allocation */

/* DOS services (vectors, heap, keys, directory, child runs) used inside a raised interrupt. */
extern int dossim_isr_violations;

/* --- INT 21h calls, breaks, critical errors and the end of a program --- */

#define DOSSIM_CHILDSEG 0x5000 /* the code segment of a child's DOS calls */

/* One INT 21h call: what it did ("getvect 61", "setvect 23", "exec G.EXE", "write", "key",
 * "findfirst SW.CFG" ...), whether it reaches a device (console output, EXEC, directory
 * search, key read: the calls that can meet a critical error) and whether a child made it. */
struct dossim_int21 {
    std::string what;
    bool device;
    bool child;
};
/* Every INT 21h call since the reset, in order; call number n is entry n - 1. */
extern std::vector<dossim_int21> dossim_int21_log;

/* At INT 21h call number n (from 1) DOS sees a Ctrl-C before it does the call and raises
 * INT 23h; when the handler returns, the call goes on. */
void dossim_break_at(int n);
/* At INT 21h call number n, a device call, DOS meets a critical error: it raises INT 24h with
 * AH = ah (bit 3: "fail" allowed), AL = 0 (drive A) and DI = 0 (write-protected), then acts on
 * the answer in AL: 0 ignore and 1 retry let the call go on, 3 fails it (error 83), 2 ends the
 * current program, and so does 3 when ah does not allow it.  Armed at another call, nothing. */
void dossim_criterr_at(int n, uint8_t ah);
/* The answer of the last INT 24h handler that ran; -1 when none ran. */
extern int dossim_criterr_answer;

/* While INT 23h or INT 24h runs: the far return address of the INT 21h call in progress, as
 * DOS leaves it on the stack (segment DOSSIM_DATASEG for the program's own calls,
 * DOSSIM_CHILDSEG for its child's), and the registers of the interrupt (AX in and out). */
extern farptr_t dossim_caller;
extern union REGS dossim_intregs;

/* Goes on to `target` as a handler does that chains to the one before it: runs the routine
 * there, or, when it leads nowhere known (the shell's own handler), does what the shell does:
 * it ends the current program with exit code 0. */
void dossim_chain(farptr_t target);

/* INT 21h 4Ch: ends the current program with `status`: the child while spawnvp runs one
 * (spawnvp then returns status), else the program under dossim_run_program. */
[[noreturn]] void dossim_terminate(int status);
/* Runs main as DOS runs a program: returns its exit status, whether main returned it or the
 * program ended inside; then puts INT 22h to 24h back as they were, as DOS does from the PSP.
 * (spawnvp does the same for the child.) */
int dossim_run_program(int (*main)(int, char **), int argc, char **argv);

/* Console output through INT 21h: an INT 21h "write" call, then the text on the host's
 * standard output.  Modules built over the simulated DOS take their printf and fputs from here
 * (simdos/stdio.h).  They return -1 (EOF) and print nothing when a critical error failed the
 * call; fputs to another stream than stdout is a file write, open to fault injection. */
extern "C" int dossim_printf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
extern "C" int dossim_fputs(const char *s, FILE *fp);
/* write() to handle 1 or 2 the same way (simdos/io.h): one INT 21h "write" call, then the bytes
 * on the host's standard output or error; -1 when a critical error failed the call. */
extern "C" int dossim_write(int handle, const void *buf, unsigned n);

#endif
