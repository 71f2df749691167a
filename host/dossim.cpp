// The simulated DOS: the DOS services of dos.h, conio.h and process.h over a 1 MB memory, a
// scripted mouse driver, recorded child runs, a key queue and a directory listing.
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <conio.h>
#include <dos.h>
#include <process.h>

#include "dossim.h"
#include "faults.h"

// The guard of breaks.cpp, which lives in the program's memory: forgotten when it ends.
void dossim_breaks_reset(void);

int _doserrno;

int dossim_setvect_calls;
std::vector<dossim_call> dossim_calls;
int dossim_empty_calls;
std::vector<dossim_run> dossim_runs;
int dossim_spawn_exit;
int dossim_spawn_errno;
void (*dossim_game)(int argc, char **argv);
int dossim_getch_calls;
int dossim_heap_live;
size_t dossim_heap_last_size;
int dossim_isr_violations;
std::vector<dossim_int21> dossim_int21_log;
int dossim_criterr_answer;
farptr_t dossim_caller;
union REGS dossim_intregs;

static uint8_t memory[0x100000];
static int in_isr;

// Routines given far addresses by isr_farptr, slot i at DOSSIM_DATASEG:(ISR_BASE + 16 * i).
#define ISR_SLOTS 8
#define ISR_BASE  0x0100
static void (*isr_routines[ISR_SLOTS])(void);

// Objects given linear addresses, to map them back.
#define LINEAR_SLOTS 8
static const void *linear_objects[LINEAR_SLOTS];
static uint32_t linear_values[LINEAR_SLOTS];

static uint16_t mouse_reset_ax;
static int mouse_installed;
static uint16_t mouse_bx;
static std::vector<int16_t> mouse_motion; // pairs cx, dx
static size_t mouse_next;
static int mouse_wheel;    // 1: function 11h reports the wheel extension
static int mouse_wheel_on; // 11h has been called: BH is the wheel's count
static std::vector<int8_t> mouse_notches;
static size_t mouse_next_notch;

static std::vector<int> keys;
static size_t key_next;

struct entry {
    char name[13];
    uint8_t attrib;
};
static std::vector<entry> directory;

static int heap_budget = -1;

// The armed events (0: none), the programs running, and how a program's end unwinds to them.
static int break_at;
static int criterr_at;
static uint8_t criterr_ah;
static int in_child;
static int in_run;
struct program_end {
    int status;
};

// Counts a DOS service used from inside a raised interrupt, where DOS may not be re-entered.
static void dos_service(void)
{
    if (in_isr > 0)
        dossim_isr_violations++;
}

static void raise_event(uint8_t n);

// Logs an INT 21h call and delivers the event armed for it; 1 when a critical error answered
// "fail" fails the call.
static int int21(const std::string &what, bool device)
{
    dos_service();
    dossim_int21_log.push_back(dossim_int21{what, device, in_child > 0});
    int n = (int)dossim_int21_log.size();
    if (n == break_at) {
        break_at = 0;
        raise_event(0x23);
    }
    if (n != criterr_at || !device)
        return 0;
    criterr_at = 0;
    memset(&dossim_intregs, 0, sizeof dossim_intregs);
    dossim_intregs.h.ah = criterr_ah;
    raise_event(0x24);
    dossim_criterr_answer = dossim_intregs.h.al;
    if (dossim_criterr_answer == 2 || (dossim_criterr_answer == 3 && !(criterr_ah & 0x08)))
        dossim_terminate(0);
    return dossim_criterr_answer == 3;
}

// "getvect 61" and the like: the call's name and a vector number in hexadecimal.
static std::string with_vector(const char *name, int n)
{
    char text[32];
    snprintf(text, sizeof text, "%s %02x", name, n & 0xFF);
    return text;
}

// The variables of the modules built over the simulated DOS (host/CMakeLists.txt): each kind in
// a section of its own, which the linker bounds with these symbols; null when no such module
// is linked in.
extern "C" uint8_t __start_simdos_bss[] __attribute__((weak));
extern "C" uint8_t __stop_simdos_bss[] __attribute__((weak));
extern "C" uint8_t __start_simdos_data[] __attribute__((weak));
extern "C" uint8_t __stop_simdos_data[] __attribute__((weak));

static std::vector<uint8_t> data_at_load;

// Copies `n` bytes one at a time, so that neither the compiler turns the loop into a library
// call nor the address sanitizer sees the padding between another module's variables as a bad
// access.
__attribute__((no_sanitize("address"))) static void
copy_bytes(volatile uint8_t *to, const volatile uint8_t *from, size_t n)
{
    for (size_t i = 0; i < n; i++)
        to[i] = from != nullptr ? from[i] : 0;
}

// Puts the modules' variables as a load leaves them: zero-initialised ones zero, the others
// with the values they had before the first reset, before any test ran the modules.
static void reload_modules(void)
{
    size_t ndata = (size_t)(__stop_simdos_data - __start_simdos_data);
    if (data_at_load.size() != ndata) {
        data_at_load.resize(ndata);
        copy_bytes(data_at_load.data(), __start_simdos_data, ndata);
    }
    copy_bytes(__start_simdos_data, data_at_load.data(), ndata);
    copy_bytes(__start_simdos_bss, nullptr, (size_t)(__stop_simdos_bss - __start_simdos_bss));
}

void dossim_reset(void)
{
    reload_modules();
    memset(memory, 0, sizeof memory);
    in_isr = 0;
    _doserrno = 0;
    dossim_setvect_calls = 0;
    dossim_calls.clear();
    dossim_empty_calls = 0;
    dossim_runs.clear();
    dossim_spawn_exit = 0;
    dossim_spawn_errno = 0;
    dossim_game = nullptr;
    dossim_getch_calls = 0;
    dossim_heap_live = 0;
    dossim_heap_last_size = 0;
    dossim_isr_violations = 0;
    memset(isr_routines, 0, sizeof isr_routines);
    memset(linear_objects, 0, sizeof linear_objects);
    memset(linear_values, 0, sizeof linear_values);
    mouse_reset_ax = 0;
    mouse_installed = 0;
    mouse_bx = 0;
    mouse_motion.clear();
    mouse_next = 0;
    mouse_wheel = mouse_wheel_on = 0;
    mouse_notches.clear();
    mouse_next_notch = 0;
    keys.clear();
    key_next = 0;
    directory.clear();
    dossim_findfirst_system = false;
    heap_budget = -1;
    dossim_int21_log.clear();
    break_at = criterr_at = 0;
    criterr_ah = 0;
    dossim_criterr_answer = -1;
    dossim_caller = 0;
    memset(&dossim_intregs, 0, sizeof dossim_intregs);
    in_child = in_run = 0;
    dossim_breaks_reset();
}

// --- Memory and vectors ---

uint8_t *dossim_byte(uint16_t seg, uint16_t off)
{
    return &memory[(((uint32_t)seg << 4) + off) & 0xFFFFF];
}

uint8_t peekb(uint16_t seg, uint16_t off)
{
    return *dossim_byte(seg, off);
}

uint16_t peek(uint16_t seg, uint16_t off)
{
    return (uint16_t)(peekb(seg, off) | peekb(seg, (uint16_t)(off + 1)) << 8);
}

void pokeb(uint16_t seg, uint16_t off, uint8_t value)
{
    *dossim_byte(seg, off) = value;
}

void poke(uint16_t seg, uint16_t off, uint16_t value)
{
    pokeb(seg, off, (uint8_t)value);
    pokeb(seg, (uint16_t)(off + 1), (uint8_t)(value >> 8));
}

farptr_t dossim_ivt(uint8_t n)
{
    return MK_FP(peek(0, (uint16_t)(4 * n + 2)), peek(0, (uint16_t)(4 * n)));
}

void dossim_set_ivt(uint8_t n, farptr_t target)
{
    poke(0, (uint16_t)(4 * n), FP_OFF(target));
    poke(0, (uint16_t)(4 * n + 2), FP_SEG(target));
}

void dossim_occupy_vector(uint8_t n)
{
    // Each owner gets its own code in a segment of its own, beginning with a far jump.
    farptr_t target = MK_FP(0x3000 + n, 0x0010);
    *dossim_byte(FP_SEG(target), FP_OFF(target)) = 0xEA;
    dossim_set_ivt(n, target);
}

void dossim_iret_vector(uint8_t n)
{
    farptr_t target = MK_FP(0xF000, 0xFF53);
    *dossim_byte(FP_SEG(target), FP_OFF(target)) = 0xCF;
    dossim_set_ivt(n, target);
}

std::vector<uint8_t> dossim_ivt_snapshot(void)
{
    return std::vector<uint8_t>(memory, memory + 1024);
}

farptr_t getvect(int intno)
{
    int21(with_vector("getvect", intno), false);
    return dossim_ivt((uint8_t)intno);
}

void setvect(int intno, farptr_t vector)
{
    int21(with_vector("setvect", intno), false);
    dossim_setvect_calls++;
    dossim_set_ivt((uint8_t)intno, vector);
}

uint16_t dos_dataseg(void)
{
    return DOSSIM_DATASEG;
}

uint32_t linear_address(const void *p)
{
    // Any offset in the segment will do; the table makes the address mean this object.
    uint32_t linear = ((uint32_t)DOSSIM_DATASEG << 4) + (uint16_t)(uintptr_t)p;
    for (int i = 0; i < LINEAR_SLOTS; i++) {
        if (linear_objects[i] == p || linear_objects[i] == nullptr) {
            linear_objects[i] = p;
            linear_values[i] = linear;
            break;
        }
    }
    return linear;
}

void *dossim_from_linear(uint32_t linear)
{
    for (int i = 0; i < LINEAR_SLOTS && linear_objects[i] != nullptr; i++) {
        if (linear_values[i] == linear)
            return const_cast<void *>(linear_objects[i]);
    }
    return nullptr;
}

farptr_t isr_farptr(void (*isr)(void))
{
    int i = 0;
    while (i < ISR_SLOTS - 1 && isr_routines[i] != nullptr && isr_routines[i] != isr)
        i++;
    isr_routines[i] = isr;
    farptr_t target = MK_FP(DOSSIM_DATASEG, ISR_BASE + 16 * i);
    *dossim_byte(FP_SEG(target), FP_OFF(target)) = 0x66; // an operand-size prefix, not IRET
    return target;
}

// --- Interrupts and the mouse driver ---

// The scripted INT 33h driver: functions 0, 3, 0Bh and, with a wheel, 11h; others leave the
// registers alone.  Once 11h has been called, function 3 hands out the scripted wheel counts
// in BH, one per call (0 after the last), as a wheel driver does.
static void mouse_driver(union REGS *r)
{
    switch (r->x.ax) {
    case 0x00:
        r->x.ax = mouse_reset_ax;
        r->x.bx = mouse_reset_ax == 0xFFFF ? 2 : 0;
        break;
    case 0x03:
        r->x.bx = mouse_bx;
        if (mouse_wheel_on) {
            int8_t notches = 0;
            if (mouse_next_notch < mouse_notches.size())
                notches = mouse_notches[mouse_next_notch++];
            r->h.bh = (uint8_t)notches;
        }
        r->x.cx = 320;
        r->x.dx = 100;
        break;
    case 0x11:
        if (mouse_wheel) {
            mouse_wheel_on = 1;
            r->x.ax = 0x574D;
            r->x.bx = 0;
            r->x.cx = 1;
        }
        break;
    case 0x0B:
        r->x.cx = r->x.dx = 0;
        if (mouse_next < mouse_motion.size()) {
            r->x.cx = (uint16_t)mouse_motion[mouse_next];
            r->x.dx = (uint16_t)mouse_motion[mouse_next + 1];
            mouse_next += 2;
        }
        break;
    }
}

// The isr_farptr routine that target leads to, or null.
static void (*routine_at(farptr_t target))(void)
{
    for (int i = 0; i < ISR_SLOTS; i++) {
        if (isr_routines[i] != nullptr && target == MK_FP(DOSSIM_DATASEG, ISR_BASE + 16 * i))
            return isr_routines[i];
    }
    return nullptr;
}

// Runs what vector n leads to with the registers *r; 0 when it leads nowhere known.
static int dispatch(uint8_t n, union REGS *r)
{
    farptr_t target = dossim_ivt(n);
    if (mouse_installed && target == DOSSIM_MOUSE) {
        mouse_driver(r);
        return 1;
    }
    void (*routine)(void) = routine_at(target);
    if (routine == nullptr)
        return 0;
    in_isr++;
    try {
        routine();
    } catch (...) {
        in_isr--;
        throw;
    }
    in_isr--;
    return 1;
}

int dossim_raise(uint8_t n)
{
    union REGS r;
    memset(&r, 0, sizeof r);
    return dispatch(n, &r);
}

int int86(int intno, union REGS *in, union REGS *out)
{
    dossim_calls.push_back(dossim_call{intno, *in});
    union REGS r = *in;
    if (!dispatch((uint8_t)intno, &r))
        dossim_empty_calls++;
    r.x.cflag = 0;
    *out = r;
    return r.x.ax;
}

void dossim_mouse_install(uint16_t reset_ax)
{
    mouse_installed = 1;
    mouse_reset_ax = reset_ax;
    *dossim_byte(FP_SEG(DOSSIM_MOUSE), FP_OFF(DOSSIM_MOUSE)) = 0xEB; // a short jump
    dossim_set_ivt(0x33, DOSSIM_MOUSE);
}

void dossim_mouse_buttons(uint16_t bx)
{
    mouse_bx = bx;
}

void dossim_mouse_wheel(const std::vector<int8_t> &notches)
{
    mouse_wheel = 1;
    mouse_notches = notches;
    mouse_next_notch = 0;
}

void dossim_mouse_motion(int16_t cx, int16_t dx)
{
    mouse_motion.push_back(cx);
    mouse_motion.push_back(dx);
}

// --- Child programs ---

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

int spawnvp_last(const char *path, char *const argv[], int (*after)(int result))
{
    return after(spawnvp(P_WAIT, path, argv));
}

// --- Keyboard ---

void dossim_push_key(int key)
{
    keys.push_back(key);
}

int getch(void)
{
    int21("key", true);
    dossim_getch_calls++;
    if (key_next < keys.size())
        return keys[key_next++];
    return '\r';
}

int kbhit(void)
{
    int21("key", true);
    return key_next < keys.size();
}

// --- Directory ---

void dossim_add_entry(const char *name, uint8_t attrib)
{
    entry e;
    memset(&e, 0, sizeof e);
    strncpy(e.name, name, sizeof e.name - 1);
    e.attrib = attrib;
    directory.push_back(e);
}

bool dossim_findfirst_system;

unsigned _dos_findfirst(const char *name, unsigned attrib, struct find_t *f)
{
    if (dossim_findfirst_system && (attrib & _A_HIDDEN))
        attrib |= _A_SYSTEM;
    if (int21(std::string("findfirst ") + name, true)) {
        _doserrno = 83;
        return 83;
    }
    // Hidden, system and directory entries match only when asked for; normal files always.
    const uint8_t special = _A_HIDDEN | _A_SYSTEM | _A_SUBDIR | _A_VOLID;
    for (const entry &e : directory) {
        if ((e.attrib & special & ~attrib) != 0 || stricmp(e.name, name) != 0)
            continue;
        memset(f, 0, sizeof *f);
        f->attrib = (char)e.attrib;
        memcpy(f->name, e.name, sizeof f->name);
        return 0;
    }
    _doserrno = 18; // no more files
    return 18;
}

// --- Heap ---

void dossim_heap_fail_after(int n)
{
    heap_budget = n;
}

void *dossim_malloc(size_t n)
{
    dos_service();
    dossim_heap_last_size = n;
    if (heap_budget == 0)
        return nullptr;
    if (heap_budget > 0)
        heap_budget--;
    void *p = malloc(n);
    if (p != nullptr)
        dossim_heap_live++;
    return p;
}

void dossim_free(void *p)
{
    dos_service();
    if (p != nullptr)
        dossim_heap_live--;
    free(p);
}

// --- Breaks, critical errors and the end of a program ---

void dossim_break_at(int n)
{
    break_at = n;
}

void dossim_criterr_at(int n, uint8_t ah)
{
    criterr_at = n;
    criterr_ah = ah;
}

// Raises INT 23h or 24h from inside the INT 21h call in progress, with that call's return
// address where DOS leaves it.
static void raise_event(uint8_t n)
{
    dossim_caller = MK_FP(in_child > 0 ? DOSSIM_CHILDSEG : DOSSIM_DATASEG, 0x0123);
    dossim_chain(dossim_ivt(n));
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

int dossim_printf(const char *fmt, ...)
{
    if (int21("write", true))
        return -1;
    va_list ap;
    va_start(ap, fmt);
    int n = vprintf(fmt, ap);
    va_end(ap);
    return n;
}

int dossim_fputs(const char *s, FILE *fp)
{
    if (fp == stdout && int21("write", true))
        return EOF;
    return host_fputs(s, fp);
}

int dossim_write(int handle, const void *buf, unsigned n)
{
    if (int21("write", true))
        return -1;
    return (int)fwrite(buf, 1, n, handle == 2 ? stderr : stdout);
}
