// The simulated DOS's core: the reset to a fresh machine, and the INT 21h path that every
// service takes: the call logged, a service from inside a raised interrupt counted, and a Ctrl-C
// or a critical error delivered where a test armed one.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <dos.h>

#include "dossim.h"
#include "dossim_parts.h"

using namespace sim;

int _doserrno;

int dossim_isr_violations;
std::vector<dossim_int21> dossim_int21_log;
int dossim_criterr_answer;
farptr_t dossim_caller;
union REGS dossim_intregs;

int sim::in_isr;

// The armed events (0: none).
static int break_at;
static int criterr_at;
static uint8_t criterr_ah;

// Counts a DOS service used from inside a raised interrupt, where DOS may not be re-entered.
void sim::dos_service(void)
{
    if (in_isr > 0)
        dossim_isr_violations++;
}

static void raise_event(uint8_t n);

// Logs an INT 21h call and delivers the event armed for it; 1 when a critical error answered
// "fail" fails the call.
int sim::int21(const std::string &what, bool device)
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
    in_isr = 0;
    _doserrno = 0;
    dossim_isr_violations = 0;
    dossim_int21_log.clear();
    break_at = criterr_at = 0;
    criterr_ah = 0;
    dossim_criterr_answer = -1;
    dossim_caller = 0;
    memset(&dossim_intregs, 0, sizeof dossim_intregs);
    reset_vectors();
    reset_mouse();
    reset_programs();
    reset_console();
    reset_directory();
    reset_heap();
    dossim_breaks_reset();
}

// --- Breaks and critical errors ---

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
