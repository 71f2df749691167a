/* What the run-time's own files share; programs see only dos/include. */
#ifndef QR_DOS_RT_H
#define QR_DOS_RT_H
#include <dos.h>
#include <stdint.h>

/* The command tail in a PSP, at offset 80h: a count byte, then the text and the CR that ends it
 * in TAIL_BYTES bytes, so a tail holds at most TAIL_MAX characters. */
#define TAIL_BYTES 127
#define TAIL_MAX   126

/* Raises INT 21h with *r (DS = ES = our segment); returns AX, or -1 with `_doserrno` and
 * `errno` set from DOS's error code when DOS reports carry. */
int32_t dos_int21(union REGS *r);

/* INT 21h function ax that takes a far pointer in DS:DX.  DS is kept. */
extern "C" void dos_int21_ds_dx(uint16_t ax, farptr_t p);

/* Ends the program: INT 21h 4Ch with the low 8 bits of status as the exit code. */
extern "C" void dos_terminate(int status) __attribute__((noreturn));

/* Records, once, the allocation strategy and the UMB link as the program finds them, and its
 * PSP: a child is loaded low, and both are put back after it (resident/upper.h). */
void dos_memory_record(void);

/* Records a DOS error code in `_doserrno` and its C meaning in `errno`. */
extern "C" void dos_set_error(int code);

/* The program's PSP segment (tiny model: our one segment). */
uint16_t dos_psp(void);

/* Offset of the value of environment variable name ("NAME", matched exactly) in the
 * environment segment env, or -1 when it is not set. */
int32_t env_find(uint16_t env, const char *name);

/* The environment segment from the PSP; 0 when DOS gave none. */
uint16_t env_segment(void);

/* Length of the NUL-terminated string at seg:off. */
uint16_t far_strlen(uint16_t seg, uint16_t off);

/* Copies n bytes from seg:off to the near dst. */
void far_copy(void *dst, uint16_t seg, uint16_t off, uint16_t n);

/* Writes out every output stream's pending bytes; used before a child runs and at exit. */
void streams_flush_all(void);

/* INT 21h 4B00h with DS:DX = path and ES:BX = block; survives a DOS that destroys every
 * register, SS:SP included.  Returns 0, or the DOS error code. */
extern "C" int dos_exec(const char *path, void *block);

/* Moves onto the resident stack, below the heap's end, and calls fn there; fn must not return.
 * What called this is abandoned with the stack it ran on (the start-up stack, which goes with
 * the transient part). */
extern "C" void dos_run_resident(void (*fn)(void)) __attribute__((noreturn));

/* The near offset of a pointer into our segment. */
static inline uint16_t near_off(const void *p)
{
    return (uint16_t)(uintptr_t)p;
}

#endif
