/* The near heap: first fit over [__heap_start, __heap_end), which the linker script sizes.
 * Each block starts with a 4-byte header; block sizes are multiples of 4, header included. */
#include <dos.h>
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>

extern "C" char __heap_start[], __heap_end[];

struct heap_block {
    uint16_t size; /* bytes of the whole block, header included */
    uint16_t used;
};

#define HEADER ((uint16_t)sizeof(struct heap_block))
/* A split leaves a free block only when it can hold a header and 4 bytes. */
#define MIN_SPLIT (HEADER + 4)

static uint8_t heap_ready;

/* The block that follows b; equal to __heap_end past the last one. */
RESIDENT static struct heap_block *next_block(struct heap_block *b)
{
    return (struct heap_block *)((char *)b + b->size);
}

/* Makes the whole heap one free block, once. */
static void heap_init(void)
{
    struct heap_block *b = (struct heap_block *)__heap_start;
    b->size = (uint16_t)(__heap_end - __heap_start);
    b->used = 0;
    heap_ready = 1;
}

/* Joins the free blocks that directly follow the free block b into it. */
RESIDENT static void absorb_free_successors(struct heap_block *b)
{
    for (;;) {
        struct heap_block *n = next_block(b);
        if ((char *)n >= __heap_end || n->used)
            return;
        b->size = (uint16_t)(b->size + n->size);
    }
}

/* Null for a request of 0 bytes, as DOS compilers do, and when no free block is big enough. */
void *malloc(size_t n)
{
    if (!heap_ready)
        heap_init();
    if (n == 0 || n > (size_t)(__heap_end - __heap_start))
        return 0;
    uint16_t need = (uint16_t)((n + HEADER + 3) & ~3u);
    for (struct heap_block *b = (struct heap_block *)__heap_start; (char *)b < __heap_end;
         b = next_block(b)) {
        if (b->used)
            continue;
        absorb_free_successors(b);
        if (b->size < need)
            continue;
        if (b->size - need >= MIN_SPLIT) {
            struct heap_block *rest = (struct heap_block *)((char *)b + need);
            rest->size = (uint16_t)(b->size - need);
            rest->used = 0;
            b->size = need;
        }
        b->used = 1;
        return b + 1;
    }
    errno = ENOMEM;
    return 0;
}

/* Resident: a block may be given back after a child has run. */
RESIDENT void free(void *p)
{
    if (p == 0)
        return;
    struct heap_block *b = (struct heap_block *)p - 1;
    b->used = 0;
    absorb_free_successors(b);
}
