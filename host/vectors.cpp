// The simulated DOS's memory and interrupt vectors: the 1 MB, the vector table, far addresses
// for the program's routines and objects, and raising an interrupt through the table.
#include <stdio.h>
#include <string.h>

#include <dos.h>

#include "dossim.h"
#include "dossim_parts.h"

using namespace sim;

int dossim_setvect_calls;
int dossim_upper_reserves;
std::vector<dossim_call> dossim_calls;
int dossim_empty_calls;

uint8_t sim::memory[0x100000];

// Routines given far addresses by isr_farptr, slot i at DOSSIM_DATASEG:(ISR_BASE + 16 * i).
#define ISR_SLOTS 8
#define ISR_BASE  0x0100
static void (*isr_routines[ISR_SLOTS])(void);

// Objects given linear addresses, to map them back.
#define LINEAR_SLOTS 8
static const void *linear_objects[LINEAR_SLOTS];
static uint32_t linear_values[LINEAR_SLOTS];

// "getvect 61" and the like: the call's name and a vector number in hexadecimal.
static std::string with_vector(const char *name, int n)
{
    char text[32];
    snprintf(text, sizeof text, "%s %02x", name, n & 0xFF);
    return text;
}

void sim::reset_vectors(void)
{
    memset(memory, 0, sizeof memory);
    dossim_setvect_calls = 0;
    dossim_upper_reserves = 0;
    dossim_calls.clear();
    dossim_empty_calls = 0;
    memset(isr_routines, 0, sizeof isr_routines);
    memset(linear_objects, 0, sizeof linear_objects);
    memset(linear_values, 0, sizeof linear_values);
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

// The simulated DOS has no upper memory: the call is logged, and the program stays in its one
// segment.
int dos_upper_reserve(void)
{
    int21("upper_reserve", false);
    dossim_upper_reserves++;
    return 0;
}

uint16_t dos_resident_seg(void)
{
    return DOSSIM_DATASEG;
}

uint32_t resident_linear_address(const void *p)
{
    return linear_address(p);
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

// --- Raising interrupts ---

// The isr_farptr routine that target leads to, or null.
void (*sim::routine_at(farptr_t target))(void)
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
