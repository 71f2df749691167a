/* The near heap's blocks, shared by malloc and by free, which stays in memory while a child
 * runs: first fit over [__heap_start, __heap_end), which the linker script sizes.  Each block
 * starts with a 4-byte header; block sizes are multiples of 4, header included. */
#ifndef QR_DOS_HEAP_H
#define QR_DOS_HEAP_H
#include <stdint.h>

extern "C" {
extern char __heap_start[], __heap_end[];

struct heap_block {
    uint16_t size; /* bytes of the whole block, header included */
    uint16_t used;
};
}

#endif
