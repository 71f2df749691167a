// What the files of the simulated DOS share: the machine's memory, the INT 21h path every
// service takes, and each file's part of dossim_reset.  The tests see include/dossim.h only.
#ifndef QR_DOSSIM_PARTS_H
#define QR_DOSSIM_PARTS_H
#include <stdint.h>

#include <string>

#include <dos.h>

// The guard of breaks.cpp, which lives in the program's memory: forgotten when it ends.
void dossim_breaks_reset(void);

namespace sim
{

extern uint8_t memory[0x100000]; // the 1 MB, the vector table at 0
extern int in_isr;               // interrupts raised and not yet returned
extern int in_child;             // child programs running
extern int mouse_installed;      // 1: vector 33h's DOSSIM_MOUSE is the scripted driver

// Counts a DOS service used from inside a raised interrupt, where DOS may not be re-entered.
void dos_service(void);
// Logs an INT 21h call and delivers the event armed for it; 1 when a critical error answered
// "fail" fails the call.
int int21(const std::string &what, bool device);
// The isr_farptr routine that target leads to, or null.
void (*routine_at(farptr_t target))(void);
// Answers the INT 33h call in *r as the scripted driver.
void mouse_driver(union REGS *r);

// Each file's part of dossim_reset.
void reset_vectors(void);
void reset_mouse(void);
void reset_programs(void);
void reset_console(void);
void reset_directory(void);
void reset_heap(void);

} // namespace sim

#endif
