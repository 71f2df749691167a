/* Shared by the resident tools: ending a program so that the start of its image stays loaded. */
#ifndef QR_TOOLS_TSR_H
#define QR_TOOLS_TSR_H
#include <stdint.h>

/* Releases the environment block, flushes the console and ends the program with INT 21h 31h,
 * keeping the bytes [0, keep_end) of its segment (the PSP and the resident part) allocated;
 * the exit status is 0.  Never returns. */
void stay_resident(uint16_t keep_end) __attribute__((noreturn));

#endif
