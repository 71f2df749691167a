/* The emulated machine: unicorn in 16-bit mode, with the harness doing what the processor's
 * interrupt delivery and the mouse driver would do. */
#include "machine.h"
#include "elf_symbols.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <set>
#include <unicorn/unicorn.h>

enum : uint32_t {
    MEMORY_SIZE = 1u << 20,
    IMAGE_OFFSET = 0x100,
    FLAG_TF = 0x100,
    FLAG_IF = 0x200,
    FLAG_DF = 0x400,
    /* Far beyond the handler's path: only a runaway gets there. */
    INSTRUCTION_LIMIT = 200000
};

static uc_engine *uc;
static std::vector<ElfSymbol> symbols;
static std::vector<ElfSymbol> functions; /* sorted by address, for the per-routine counts */
static uint32_t image_size;
static uint32_t resident_end; /* offset of the first byte given back before the game starts */

/* Linear addresses of what the handler's path may write, besides the two stacks. */
struct WritableRange {
    uint32_t first, end;
};
static std::vector<WritableRange> writable;
static uint32_t private_stack; /* linear address of the 2048-byte block */

/* The request in progress. */
static RequestReport *report;
static DriverScript script;
static bool caller_raised;
static uint32_t caller_ss_base;
static uint16_t caller_sp;
static std::set<uint32_t> caller_depths;

/* Linear address of offset off in the launcher's segment. */
static uint32_t image_linear(uint32_t off)
{
    return (uint32_t)LOAD_SEGMENT * 16 + off;
}

/* Reads register id (as 32 bits; segment registers come back zero-extended). */
static uint32_t reg_read(int id)
{
    uint32_t value = 0;
    uc_reg_read(uc, id, &value);
    return value;
}

static void reg_write(int id, uint32_t value)
{
    uc_reg_write(uc, id, &value);
}

static uint16_t mem_read16(uint32_t linear)
{
    uint8_t b[2];
    uc_mem_read(uc, linear, b, 2);
    return (uint16_t)(b[0] | b[1] << 8);
}

static void mem_write16(uint32_t linear, uint16_t value)
{
    uint8_t b[2] = {(uint8_t)value, (uint8_t)(value >> 8)};
    uc_mem_write(uc, linear, b, 2);
}

static void mem_write32(uint32_t linear, uint32_t value)
{
    mem_write16(linear, (uint16_t)value);
    mem_write16(linear + 2, (uint16_t)(value >> 16));
}

/* A 32-bit value that depends only on x: the noise of a hostile driver. */
static uint32_t mix(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352d;
    x ^= x >> 15;
    x *= 0x846ca68b;
    x ^= x >> 16;
    return x;
}

/* Delivers interrupt intno as a real-mode processor does: FLAGS, CS and IP of the next
 * instruction pushed on SS:SP (16-bit wrap, the high half of ESP untouched), IF and TF
 * cleared, CS:IP loaded from the vector table. */
static void deliver_interrupt(uint8_t intno)
{
    uint32_t ss_base = reg_read(UC_X86_REG_SS) * 16;
    uint32_t esp = reg_read(UC_X86_REG_ESP);
    uint32_t eflags = reg_read(UC_X86_REG_EFLAGS);
    uint16_t sp = (uint16_t)esp;
    uint16_t frame[3] = {(uint16_t)reg_read(UC_X86_REG_EIP), (uint16_t)reg_read(UC_X86_REG_CS),
                         (uint16_t)eflags};
    for (int i = 2; i >= 0; i--) {
        sp = (uint16_t)(sp - 2);
        mem_write16(ss_base + sp, frame[i]);
    }
    reg_write(UC_X86_REG_ESP, (esp & 0xFFFF0000u) | sp);
    reg_write(UC_X86_REG_EFLAGS, eflags & ~(FLAG_IF | FLAG_TF));
    reg_write(UC_X86_REG_CS, mem_read16(intno * 4u + 2));
    reg_write(UC_X86_REG_EIP, mem_read16(intno * 4u));
}

/* Every INT instruction: the caller's goes through the vector table to the handler, INT 33h
 * to the played driver; any other stops the run, since nothing else may be raised. */
static void on_interrupt(uc_engine *, uint32_t intno, void *)
{
    uint16_t cs = (uint16_t)reg_read(UC_X86_REG_CS);
    if (!caller_raised && cs == CALLER_SEGMENT) {
        caller_raised = true;
        for (uint32_t depth = 1; depth <= 6; depth++)
            caller_depths.insert(depth);
        deliver_interrupt((uint8_t)intno);
        return;
    }
    report->interrupts.push_back({(uint8_t)intno, (uint16_t)reg_read(UC_X86_REG_EAX)});
    if (intno == 0x33) {
        deliver_interrupt(0x33);
        return;
    }
    char text[64];
    snprintf(text, sizeof text, "interrupt %02Xh raised at %04X:%04X", intno, cs,
             (unsigned)reg_read(UC_X86_REG_EIP));
    report->error = text;
    uc_emu_stop(uc);
}

/* The driver's IRET is about to run: answer the function in AX first. */
static void on_driver(uc_engine *, uint64_t, uint32_t, void *)
{
    uint16_t function = (uint16_t)reg_read(UC_X86_REG_EAX);
    uint32_t ecx = reg_read(UC_X86_REG_ECX);
    uint32_t edx = reg_read(UC_X86_REG_EDX);
    uint32_t ebx = reg_read(UC_X86_REG_EBX);
    if (script.hostile) {
        uint32_t n = script.noise;
        ecx = mix(n + 1);
        edx = mix(n + 2);
        ebx = mix(n + 3);
        reg_write(UC_X86_REG_EAX, mix(n + 4));
        reg_write(UC_X86_REG_ESI, mix(n + 5));
        reg_write(UC_X86_REG_EDI, mix(n + 6));
        reg_write(UC_X86_REG_EBP, mix(n + 7));
        reg_write(UC_X86_REG_DS, (uint16_t)mix(n + 8));
        reg_write(UC_X86_REG_ES, (uint16_t)mix(n + 9));
        uint32_t esp = reg_read(UC_X86_REG_ESP);
        reg_write(UC_X86_REG_ESP, (mix(n + 10) | 1) << 16 | (esp & 0xFFFF));
        /* Its own flags in the frame, as a driver that leaves with RETF 2 would give. */
        uint32_t frame_flags = reg_read(UC_X86_REG_SS) * 16 + (uint16_t)(esp + 4);
        uint16_t flags = mem_read16(frame_flags);
        flags =
            (uint16_t)((flags & (FLAG_IF | FLAG_TF)) | 0x0002 | FLAG_DF | (mix(n + 11) & 0x08D5));
        mem_write16(frame_flags, flags);
    }
    if (function == 0x0B) {
        ecx = (ecx & 0xFFFF0000u) | (uint16_t)script.motion_x;
        edx = (edx & 0xFFFF0000u) | (uint16_t)script.motion_y;
    } else if (function == 3) {
        ebx = (ebx & 0xFFFF0000u) | script.buttons;
        ecx = (ecx & 0xFFFF0000u) | 320; /* the cursor position, unused */
        edx = (edx & 0xFFFF0000u) | 100;
    }
    reg_write(UC_X86_REG_EBX, ebx);
    reg_write(UC_X86_REG_ECX, ecx);
    reg_write(UC_X86_REG_EDX, edx);
}

/* An instruction of the launcher's image: counted, attributed to its routine, and IF checked
 * (the processor cleared it; the handler must neither set nor clear it). */
static void on_own_code(uc_engine *, uint64_t address, uint32_t, void *)
{
    report->own_instructions++;
    uint32_t off = (uint32_t)address - image_linear(0);
    auto next = std::upper_bound(functions.begin(), functions.end(), off,
                                 [](uint32_t a, const ElfSymbol &s) { return a < s.value; });
    if (next != functions.begin())
        report->by_function[(next - 1)->name]++;
    if (reg_read(UC_X86_REG_EFLAGS) & FLAG_IF)
        report->interrupts_enabled = true;
}

/* True when [address, address + size) lies inside one of the writable ranges. */
static bool is_writable(uint32_t address, uint32_t size)
{
    for (const WritableRange &r : writable) {
        if (address >= r.first && address + size <= r.end)
            return true;
    }
    return false;
}

/* Every memory write: sorted into the caller's stack, the private stack, the handler's
 * variables, or a stray write. */
static void on_write(uc_engine *, uc_mem_type, uint64_t address, int size, int64_t, void *)
{
    uint32_t a = (uint32_t)address;
    if (a >= caller_ss_base && a < caller_ss_base + 0x10000) {
        for (int i = 0; i < size; i++) {
            uint16_t off = (uint16_t)(a + i - caller_ss_base);
            caller_depths.insert((uint16_t)(caller_sp - off) == 0 ? 0x10000u
                                                                  : (uint16_t)(caller_sp - off));
        }
        return;
    }
    if (a >= private_stack && a + size <= private_stack + PRIVATE_STACK_TOP)
        return;
    if (!is_writable(a, (uint32_t)size))
        report->stray_writes.push_back({a, (uint32_t)size});
}

/* The symbol named name, or null. */
static const ElfSymbol *find_symbol(const char *name)
{
    for (const ElfSymbol &s : symbols) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

uint32_t emu_symbol(const char *name)
{
    const ElfSymbol *s = find_symbol(name);
    if (s == nullptr) {
        fprintf(stderr, "QUILLRUN.elf has no symbol %s\n", name);
        abort();
    }
    return s->value;
}

uint32_t emu_symbol_size(const char *name)
{
    emu_symbol(name);
    return find_symbol(name)->size;
}

uint32_t emu_image_size(void)
{
    return image_size;
}

/* Reads the whole file at path; false when it cannot. */
static bool read_file(const char *path, std::vector<uint8_t> *data)
{
    FILE *f = fopen(path, "rb");
    if (f == NULL)
        return false;
    int c;
    while ((c = fgetc(f)) != EOF)
        data->push_back((uint8_t)c);
    fclose(f);
    return true;
}

bool emu_open(const char *com_path, const char *elf_path, std::string *error)
{
    std::vector<uint8_t> image;
    if (!read_file(com_path, &image)) {
        *error = std::string("cannot read ") + com_path;
        return false;
    }
    if (image.size() + IMAGE_OFFSET > 0x10000) {
        *error = std::string(com_path) + " does not fit in one segment";
        return false;
    }
    if (!elf_read_symbols(elf_path, &symbols, error))
        return false;
    for (const ElfSymbol &s : symbols) {
        if (s.function)
            functions.push_back(s);
    }
    std::sort(functions.begin(), functions.end(),
              [](const ElfSymbol &a, const ElfSymbol &b) { return a.value < b.value; });
    image_size = (uint32_t)image.size();

    uc_err err = uc_open(UC_ARCH_X86, UC_MODE_16, &uc);
    if (err == UC_ERR_OK)
        err = uc_mem_map(uc, 0, MEMORY_SIZE, UC_PROT_ALL);
    if (err != UC_ERR_OK) {
        *error = std::string("unicorn: ") + uc_strerror(err);
        return false;
    }
    /* A PSP as DOS makes it: INT 20h at 0, the first segment beyond the block at 2. */
    uint8_t psp[4] = {0xCD, 0x20, 0x00, 0xA0};
    uc_mem_write(uc, image_linear(0), psp, sizeof psp);
    uc_mem_write(uc, image_linear(IMAGE_OFFSET), image.data(), image.size());
    /* As start-up does: BSS zero, whatever the file holds there. */
    std::vector<uint8_t> zero(emu_symbol("__bss_end") - emu_symbol("__bss_start"), 0);
    uc_mem_write(uc, image_linear(emu_symbol("__bss_start")), zero.data(), zero.size());
    /* Beyond the resident part the memory is the game's while the handler runs: the transient
     * part was given back before the game started.  INT 3 all over it stops any run that
     * strays there. */
    /* A program without a transient part (the floor reference) keeps its whole image. */
    const char *kept =
        find_symbol("__resident_paragraphs") ? "__resident_paragraphs" : "__image_paragraphs";
    resident_end = emu_symbol(kept) * 16;
    std::vector<uint8_t> released(0x10000 - resident_end, 0xCC);
    uc_mem_write(uc, image_linear(resident_end), released.data(), released.size());
    uint8_t iret = 0xCF;
    uc_mem_write(uc, (uint32_t)DRIVER_SEGMENT * 16, &iret, 1);

    uc_hook hook;
    uc_hook_add(uc, &hook, UC_HOOK_INTR, (void *)on_interrupt, nullptr, 1, 0);
    uc_hook_add(uc, &hook, UC_HOOK_CODE, (void *)on_driver, nullptr, (uint64_t)DRIVER_SEGMENT * 16,
                (uint64_t)DRIVER_SEGMENT * 16);
    uc_hook_add(uc, &hook, UC_HOOK_CODE, (void *)on_own_code, nullptr, image_linear(IMAGE_OFFSET),
                image_linear(resident_end) - 1);
    uc_hook_add(uc, &hook, UC_HOOK_MEM_WRITE, (void *)on_write, nullptr, 1, 0);
    return true;
}

void emu_read_block(uint8_t block[BLOCK_SIZE])
{
    uc_mem_read(uc, image_linear(emu_symbol("control")), block, BLOCK_SIZE);
}

void emu_write_block(const uint8_t block[BLOCK_SIZE])
{
    uc_mem_write(uc, image_linear(emu_symbol("control")), block, BLOCK_SIZE);
}

uint32_t emu_read32(const char *symbol)
{
    uint8_t b[4];
    uc_mem_read(uc, image_linear(emu_symbol(symbol)), b, 4);
    return (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
}

void emu_write32(const char *symbol, uint32_t value)
{
    mem_write32(image_linear(emu_symbol(symbol)), value);
}

/* Adds the bytes [off, off + size) of the launcher's segment to what the handler may write. */
static void allow_write(uint32_t off, uint32_t size)
{
    writable.push_back({image_linear(off), image_linear(off) + size});
}

void emu_setup_control(uint16_t intnum, int32_t scale0, int32_t scale1)
{
    /* The block after main's reset and InitializeDevice's mapping of a configuration. */
    uint8_t block[BLOCK_SIZE];
    memset(block, 0, sizeof block);
    block[BLOCK_ID] = 0xAD;
    block[BLOCK_ID + 1] = 0xDE;
    block[BLOCK_INTNUM] = (uint8_t)intnum;
    memset(block + BLOCK_BUTTONMAP, 0x7F, 64);
    memset(block + BLOCK_ANALOGAXESMAP, 0x7F, 6);
    memset(block + BLOCK_DIGITALAXESMAP, 0x7F, 12);
    const uint8_t rows[6] = {0, 4, 21, 63, 63, 63};
    memcpy(block + BLOCK_BUTTONMAP, rows, sizeof rows);
    block[BLOCK_ANALOGAXESMAP] = 0;
    block[BLOCK_ANALOGAXESMAP + 1] = 5;
    emu_write_block(block);
    emu_write32("mouseaxis0", (uint32_t)scale0);
    emu_write32("mouseaxis1", (uint32_t)scale1);

    /* SetupCONTROL: the stack is the heap's first block, after malloc's 4-byte header. */
    uint32_t stack = emu_symbol("__heap_start") + 4;
    if (stack + PRIVATE_STACK_SIZE > emu_symbol("__heap_end")) {
        fprintf(stderr, "the heap cannot hold the handler's stack\n");
        abort();
    }
    private_stack = image_linear(stack);
    emu_write32("control_stack", stack);
    uint8_t seg[2] = {(uint8_t)LOAD_SEGMENT, (uint8_t)(LOAD_SEGMENT >> 8)};
    uc_mem_write(uc, image_linear(emu_symbol("control_stacksegment")), seg, 2);
    emu_write32("control_stackpointer", stack + PRIVATE_STACK_TOP);
    emu_write32("oldcontrolvector",
                (uint32_t)mem_read16(intnum * 4u + 2) << 16 | mem_read16(intnum * 4u));
    mem_write16(intnum * 4u, (uint16_t)emu_symbol("CONTROL_ISR"));
    mem_write16(intnum * 4u + 2, LOAD_SEGMENT);
    mem_write16(0x33 * 4, 0);
    mem_write16(0x33 * 4 + 2, DRIVER_SEGMENT);
    emu_write32("control_started", 1);

    /* The handler's path writes only these: the sampled fields, the saved stack and the
     * wheel's state. */
    writable.clear();
    uint32_t control = emu_symbol("control");
    allow_write(control + BLOCK_AXES, 8);
    allow_write(control + BLOCK_BUTTONSTATE, 4);
    allow_write(emu_symbol("old_stacksegment"), 2);
    allow_write(emu_symbol("old_stackpointer"), 4);
    if (find_symbol("wheel_mask") != nullptr) {
        allow_write(emu_symbol("wheel_held"), 1);
        allow_write(emu_symbol("wheel_pending"), 2);
    }
    emu_set_wheel(0);
    if (find_symbol("carry") != nullptr) {
        /* The carry's counts and what waits. */
        allow_write(emu_symbol("carry") + CARRY_COUNT, 2);
        allow_write(emu_symbol("carry") + CARRY_COUNT + 4, 2);
        allow_write(emu_symbol("carry") + CARRY_REST, 12);
        auto held = [](int32_t f) { return f > 32767 ? 32767 : f < -32767 ? -32767 : f; };
        CarryCaseRules plain = {{held(scale0) * 25600, held(scale1) * 25600},
                                {25600, 25600, 25600},
                                {1, 1, 1},
                                {1, 1},
                                0,
                                {0, 0, 0}};
        emu_set_carry(plain);
    }
}

void emu_set_carry(const CarryCaseRules &rules)
{
    uint32_t carry = emu_symbol("carry");
    for (int a = 0; a < 2; a++) {
        mem_write32(image_linear(carry + CARRY_PER_MICKEY + 4 * a), (uint32_t)rules.per_mickey[a]);
        mem_write32(image_linear(carry + CARRY_PER + 4 * a), (uint32_t)rules.per[a]);
    }
    for (int r = 0; r < 3; r++) {
        mem_write32(image_linear(carry + CARRY_REST + 4 * r), 0);
        mem_write32(image_linear(carry + CARRY_DIVISOR + 4 * r), (uint32_t)rules.divisor[r]);
        mem_write32(image_linear(carry + CARRY_STEP + 4 * r), (uint32_t)rules.step[r]);
        mem_write32(image_linear(carry + CARRY_BIAS + 4 * r), (uint32_t)rules.bias[r]);
    }
    uc_mem_write(uc, image_linear(carry + CARRY_AIM), &rules.aim, 1);
}

int64_t emu_carry_rest(int r)
{
    uint8_t b[4];
    uc_mem_read(uc, image_linear(emu_symbol("carry") + CARRY_REST + 4 * r), b, 4);
    return (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 |
                     (uint32_t)b[3] << 24);
}

void emu_close(void)
{
    uc_close(uc);
    uc = nullptr;
    symbols.clear();
    functions.clear();
    writable.clear();
}

void emu_set_wheel(uint8_t mask)
{
    /* A launcher without a wheel (the floor reference) is always as without one. */
    if (mask == 0 && find_symbol("wheel_mask") == nullptr)
        return;
    uint8_t rows[4] = {0x7F, 0x7F, 0x7F, 0x7F};
    if (mask & 1) {
        rows[0] = 51;
        rows[1] = 63;
    }
    if (mask & 2) {
        rows[2] = 50;
        rows[3] = 63;
    }
    uc_mem_write(uc, image_linear(emu_symbol("control") + BLOCK_BUTTONMAP + 2 * 8), rows, 4);
    uc_mem_write(uc, image_linear(emu_symbol("wheel_mask")), &mask, 1);
    uint8_t zero[2] = {0, 0};
    uc_mem_write(uc, image_linear(emu_symbol("wheel_held")), zero, 1);
    uc_mem_write(uc, image_linear(emu_symbol("wheel_pending")), zero, 2);
}

/* Fills the private stack with paint, a byte that alternates between requests so that a write
 * of the same value cannot hide for long. */
static uint8_t paint_private_stack(void)
{
    static uint8_t paint = 0xA5;
    paint ^= 0xFF;
    std::vector<uint8_t> bytes(PRIVATE_STACK_SIZE, paint);
    uc_mem_write(uc, private_stack, bytes.data(), bytes.size());
    return paint;
}

/* Measures the paint left after a request into the report. */
static void measure_private_stack(uint8_t paint)
{
    std::vector<uint8_t> bytes(PRIVATE_STACK_SIZE);
    uc_mem_read(uc, private_stack, bytes.data(), bytes.size());
    uint32_t lowest = PRIVATE_STACK_TOP;
    for (uint32_t i = 0; i < PRIVATE_STACK_TOP; i++) {
        if (bytes[i] != paint) {
            lowest = i;
            break;
        }
    }
    report->private_stack_used = PRIVATE_STACK_TOP - lowest;
    for (uint32_t i = PRIVATE_STACK_TOP; i < PRIVATE_STACK_SIZE; i++) {
        if (bytes[i] != paint)
            report->private_stack_top_written = true;
    }
}

/* Loads the caller's registers from state, CS:IP at its INT instruction. */
static void load_caller(const CpuState &state)
{
    reg_write(UC_X86_REG_EAX, state.eax);
    reg_write(UC_X86_REG_EBX, state.ebx);
    reg_write(UC_X86_REG_ECX, state.ecx);
    reg_write(UC_X86_REG_EDX, state.edx);
    reg_write(UC_X86_REG_ESI, state.esi);
    reg_write(UC_X86_REG_EDI, state.edi);
    reg_write(UC_X86_REG_EBP, state.ebp);
    reg_write(UC_X86_REG_DS, state.ds);
    reg_write(UC_X86_REG_ES, state.es);
    reg_write(UC_X86_REG_FS, state.fs);
    reg_write(UC_X86_REG_GS, state.gs);
    reg_write(UC_X86_REG_SS, state.ss);
    reg_write(UC_X86_REG_ESP, state.esp);
    reg_write(UC_X86_REG_EFLAGS, state.eflags);
    reg_write(UC_X86_REG_CS, CALLER_SEGMENT);
    reg_write(UC_X86_REG_EIP, 0);
}

/* The caller's registers as they are now. */
static CpuState read_state(void)
{
    CpuState s;
    s.eax = reg_read(UC_X86_REG_EAX);
    s.ebx = reg_read(UC_X86_REG_EBX);
    s.ecx = reg_read(UC_X86_REG_ECX);
    s.edx = reg_read(UC_X86_REG_EDX);
    s.esi = reg_read(UC_X86_REG_ESI);
    s.edi = reg_read(UC_X86_REG_EDI);
    s.ebp = reg_read(UC_X86_REG_EBP);
    s.esp = reg_read(UC_X86_REG_ESP);
    s.eflags = reg_read(UC_X86_REG_EFLAGS);
    s.ds = (uint16_t)reg_read(UC_X86_REG_DS);
    s.es = (uint16_t)reg_read(UC_X86_REG_ES);
    s.fs = (uint16_t)reg_read(UC_X86_REG_FS);
    s.gs = (uint16_t)reg_read(UC_X86_REG_GS);
    s.ss = (uint16_t)reg_read(UC_X86_REG_SS);
    return s;
}

RequestReport emu_request(const CpuState &state, const DriverScript &driver)
{
    RequestReport result = RequestReport();
    report = &result;
    script = driver;
    caller_raised = false;
    caller_ss_base = (uint32_t)state.ss * 16;
    caller_sp = (uint16_t)state.esp;
    caller_depths.clear();

    uint8_t intnum;
    uc_mem_read(uc, image_linear(emu_symbol("control") + BLOCK_INTNUM), &intnum, 1);
    const uint8_t caller[3] = {0xCD, intnum, 0xF4}; /* INT intnum; HLT */
    const uint32_t caller_linear = (uint32_t)CALLER_SEGMENT * 16;
    uc_mem_write(uc, caller_linear, caller, sizeof caller);
    uint8_t paint = paint_private_stack();

    load_caller(state);
    uc_err err = uc_emu_start(uc, caller_linear, caller_linear + 2, 0, INSTRUCTION_LIMIT);
    result.after = read_state();
    uint16_t cs = (uint16_t)reg_read(UC_X86_REG_CS);
    uint16_t ip = (uint16_t)reg_read(UC_X86_REG_EIP);
    if (err != UC_ERR_OK && result.error.empty())
        result.error = std::string("unicorn: ") + uc_strerror(err);
    if (result.error.empty() && (cs != CALLER_SEGMENT || ip != 2)) {
        char text[64];
        snprintf(text, sizeof text, "stopped at %04X:%04X, not at the caller's HLT", cs, ip);
        result.error = text;
    }
    result.returned = caller_raised && result.error.empty();
    result.caller_stack_depths.assign(caller_depths.begin(), caller_depths.end());
    measure_private_stack(paint);
    report = nullptr;
    return result;
}

CpuState random_caller(std::mt19937 &rng)
{
    const uint32_t flags = 0x0ED5; /* CF PF AF ZF SF IF DF OF */
    CpuState s;
    s.eax = rng();
    s.ebx = rng();
    s.ecx = rng();
    s.edx = rng();
    s.esi = rng();
    s.edi = rng();
    s.ebp = rng();
    s.esp = (rng() & 0xFFFF0000u) | (rng() & 0xFFFE);
    s.eflags = 0x0002 | (rng() & flags);
    s.ds = (uint16_t)rng();
    s.es = (uint16_t)rng();
    s.fs = (uint16_t)rng();
    s.gs = (uint16_t)rng();
    s.ss = (uint16_t)(CALLER_SS_FIRST + rng() % (CALLER_SS_LAST - CALLER_SS_FIRST + 1));
    return s;
}
