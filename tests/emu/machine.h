/* A real-mode PC in unicorn with the built QUILLRUN.COM loaded, set up as the launcher leaves it
 * for the game (control block filled, handler on its vector, private stack allocated, memory past
 * the resident part given away, filled with INT 3), a caller
 * in a segment of its own that raises the interrupt, and an INT 33h driver played by the
 * harness.  Each request is watched: registers, every memory write, every interrupt, the
 * instructions executed in the launcher's own code and the private stack's depth.
 *
 * One machine per process: emu_open loads it, the other calls work on it. */
#ifndef QR_EMU_MACHINE_H
#define QR_EMU_MACHINE_H

#include <stdint.h>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "gameside/block.h"
#include "tests/common/carry_rules.h"

/* Where the pieces lie in the 1 MB address space. */
enum : uint16_t {
    LOAD_SEGMENT = 0x1000,   /* the launcher's PSP; its image starts at offset 0x100 */
    CALLER_SEGMENT = 0x3000, /* the game's "INT intnum; HLT" */
    DRIVER_SEGMENT = 0x3100, /* vector 33h points at offset 0 here: an IRET the harness watches */
    CALLER_SS_FIRST = 0x4000,
    CALLER_SS_LAST = 0x8FFF /* the caller's stack segments, clear of everything above */
};

/* The private stack's size and the depth at which the handler starts on it. */
enum { PRIVATE_STACK_SIZE = 2048, PRIVATE_STACK_TOP = 2040 };

/* The registers a caller can observe across the interrupt. */
struct CpuState {
    uint32_t eax, ebx, ecx, edx, esi, edi, ebp, esp;
    uint32_t eflags;
    uint16_t ds, es, fs, gs, ss;
};

/* What the played INT 33h driver answers during one request. */
struct DriverScript {
    int16_t motion_x; /* function 0Bh: CX */
    int16_t motion_y; /* function 0Bh: DX */
    uint16_t buttons; /* function 3: BX, a wheel driver's count in BH */
    /* A sloppy driver: returns with every 32-bit register it does not answer in changed, DS
     * and ES changed, a high half in ESP and its own flags (DF set); FS and GS kept. */
    bool hostile;
    uint32_t noise; /* seed of the values a hostile driver leaves behind */
};

/* One interrupt raised while the handler ran, with AX at the moment it was raised. */
struct InterruptSeen {
    uint8_t intno;
    uint16_t ax;
};

/* A memory write outside what the handler's path may change. */
struct StrayWrite {
    uint32_t address; /* linear */
    uint32_t size;
};

struct RequestReport {
    bool returned;     /* the handler's IRET came back to the caller's next instruction */
    std::string error; /* why not, when it did not */
    CpuState after;
    std::vector<InterruptSeen> interrupts; /* raised on the handler's path, in order */
    /* Depths below the caller's SP (1 = the byte at SP-1) of every caller-stack byte written,
     * sorted, the 6-byte interrupt frame included. */
    std::vector<uint32_t> caller_stack_depths;
    std::vector<StrayWrite> stray_writes;
    uint32_t own_instructions; /* executed in the launcher's image; the driver is not */
    std::map<std::string, uint32_t> by_function; /* own instructions per routine */
    uint32_t private_stack_used;    /* bytes below the start pointer no longer holding paint */
    bool private_stack_top_written; /* any of the 8 bytes above the start pointer changed */
    bool interrupts_enabled;        /* IF was seen set in the launcher's code */
};

/* Loads the .COM image at LOAD_SEGMENT:0100 and its ELF's symbols; false with a reason.  Any
 * program that names its block, scales, handler and stack variables as the launcher does can
 * be loaded (the benchmark's floor reference, too). */
bool emu_open(const char *com_path, const char *elf_path, std::string *error);

/* Forgets the loaded program, so that emu_open may load another one. */
void emu_close(void);

/* Offset of a symbol of the launcher within its segment; aborts the test run when absent. */
uint32_t emu_symbol(const char *name);

/* Size of a symbol as the ELF records it (0 for a label). */
uint32_t emu_symbol_size(const char *name);

/* Size in bytes of QUILLRUN.COM as loaded. */
uint32_t emu_image_size(void);

/* Puts the machine where main and SetupCONTROL leave it before the game starts: the block reset
 * and mapped, `intnum` set, both scales, the private stack taken from the heap, the handler on
 * vector intnum and the played driver on 33h. */
void emu_setup_control(uint16_t intnum, int32_t scale0, int32_t scale1);

/* Puts the wheel as InitializeDevice leaves it: mask 0 for a driver without one, else the
 * rows of its mapped directions (1 up, 2 down) mapped and no notch pending.  The setup above
 * leaves it at 0. */
void emu_set_wheel(uint8_t mask);

/* Sets the carry's rules; emu_setup_control sets those of the plain product of its scales
 * (-nocarry), each factor held within 32767. */
void emu_set_carry(const CarryCaseRules &rules);

/* What waits of rule r, in the record's units. */
int64_t emu_carry_rest(int r);

void emu_read_block(uint8_t block[BLOCK_SIZE]);
void emu_write_block(const uint8_t block[BLOCK_SIZE]);

/* Reads or writes the 32-bit variable of the launcher named by symbol. */
uint32_t emu_read32(const char *symbol);
void emu_write32(const char *symbol, uint32_t value);

/* Runs one request: the caller, with its registers from state, raises `intnum` (as the block
 * holds it) and the driver answers from script. */
RequestReport emu_request(const CpuState &state, const DriverScript &script);

/* A game's registers as it raises the interrupt, drawn from `rng`: every register random, SP
 * even, the flags a game may have set (the arithmetic ones, DF and IF; TF would trap into the
 * game's debugger), the stack segment one of the caller's. */
CpuState random_caller(std::mt19937 &rng);

#endif
