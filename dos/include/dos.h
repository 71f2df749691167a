/* Real-mode services: software interrupts, the interrupt vector table, far memory and the
 * directory search.  A far pointer is kept as the vector table stores it: segment in the high
 * word, offset in the low word. */
#ifndef QR_DOS_H
#define QR_DOS_H
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct WORDREGS {
    uint16_t ax, bx, cx, dx, si, di, cflag, flags;
};
struct BYTEREGS {
    uint8_t al, ah, bl, bh, cl, ch, dl, dh;
};
union REGS {
    struct WORDREGS x;
    struct BYTEREGS h;
};

/* Marks a transient routine whose address start-up hands to a call that runs it and returns
 * (the callback of a pass over a file), so that the proof that nothing transient runs after
 * the release (launcher/check_resident.py) lets its address be taken: the layout gathers such
 * routines between __startup_callbacks_start and __startup_callbacks_end. */
#ifndef STARTUP_CALLBACK
#define STARTUP_CALLBACK __attribute__((section(".startup_callback.text")))
#endif

typedef uint32_t farptr_t;
#define MK_FP(seg, off) ((farptr_t)(((uint32_t)(uint16_t)(seg) << 16) | (uint16_t)(off)))
#define FP_SEG(fp)      ((uint16_t)((uint32_t)(fp) >> 16))
#define FP_OFF(fp)      ((uint16_t)(fp))

/* Loads the general registers from *in, raises interrupt intno, stores the registers and the
 * carry flag (cflag) as the interrupt returned them into *out; returns AX.  Calls no DOS
 * service of its own, so it is safe inside an interrupt handler. */
int int86(int intno, union REGS *in, union REGS *out);

farptr_t getvect(int intno);              /* INT 21h 35h */
void setvect(int intno, farptr_t vector); /* INT 21h 25h */

uint8_t peekb(uint16_t seg, uint16_t off);
uint16_t peek(uint16_t seg, uint16_t off);
void pokeb(uint16_t seg, uint16_t off, uint8_t value);
void poke(uint16_t seg, uint16_t off, uint16_t value);

/* The program's one segment (tiny model: code, data and stack share it). */
uint16_t dos_dataseg(void);
/* Linear address of a near object: segment * 16 + offset. */
uint32_t linear_address(const void *p);
/* Far address of an interrupt routine in the program's code segment. */
farptr_t isr_farptr(void (*isr)(void));

/* Upper memory for what stays while the program's last child runs (spawnvp_last).  With an
 * upper memory block free and large enough (DOS 5 and later, UMBs as HIMEM and EMM386 or
 * DOSBox give them), the block is taken now, with the allocation strategy and the UMB link
 * put back at once; just before the child is loaded the resident part moves into it, with
 * its offsets and the vectors that lead into it, and only the PSP stays in conventional
 * memory.  The block is freed when the program ends, on a break too.  1 when the move will
 * happen; 0 when there is no such block, or the program was loaded high already. */
int dos_upper_reserve(void);
/* The segment the resident part runs in while the last child runs: the upper memory block's
 * (16 paragraphs below it, for the same offsets) after dos_upper_reserve, else ours. */
uint16_t dos_resident_seg(void);
/* Linear address that a resident object has while the last child runs. */
uint32_t resident_linear_address(const void *p);

/* Ctrl-C, Ctrl-Break and critical errors while vector `intno` holds a routine of the program's.
 * DOS puts INT 22h to 24h back from the PSP when a program ends, but no other vector, so a
 * break or an "Abort" would leave `intno` pointing into freed memory.  From guard_vector to
 * unguard_vector the program's own DOS calls are served by handlers of its own:
 *  - Ctrl-C or Ctrl-Break (INT 23h): `intno` gets `previous` back, then the program ends with
 *    exit status `status`;
 *  - a critical error (INT 24h): answered "fail", so the DOS call fails (error 83) and the
 *    program goes on; where DOS does not allow that answer, `intno` gets `previous` back and
 *    the answer is "abort".
 * A child inherits the handlers; a break or a critical error in its DOS calls goes on to the
 * handlers that were there before, so the child sees what it would without them.  Call
 * guard_vector before setting `intno` and unguard_vector after putting `previous` back. */
void guard_vector(int intno, farptr_t previous, int status);
void unguard_vector(void);

extern int _doserrno;

#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_VOLID  0x08
#define _A_SUBDIR 0x10
#define _A_ARCH   0x20

/* The DOS find-first record as DOS writes it into the disk transfer area (43 bytes). */
struct find_t {
    char reserved[21];
    char attrib;
    uint16_t wr_time;
    uint16_t wr_date;
    uint32_t size;
    char name[13];
} __attribute__((packed));

/* INT 21h 4Eh: 0 when an entry matches name and attrib (and *f is filled), else the DOS
 * error code. */
unsigned _dos_findfirst(const char *name, unsigned attrib, struct find_t *f);

#ifdef __cplusplus
}
#endif
#endif
