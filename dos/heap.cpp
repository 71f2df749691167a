/* Taking heap blocks (resident/heap.h describes the heap; free is resident). */
#include <dos.h>
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include "resident/heap.h"

#define HEADER ((uint16_t)sizeof(struct heap_block))
/* A split leaves a free block only when it can hold a header and 4 bytes. */
#define MIN_SPLIT (HEADER + 4)

static uint8_t heap_ready;

/* The block that follows b; equal to __heap_end past the last one. */
static struct heap_block *heap_next_block(struct heap_block *b)
{
    return (struct heap_block *)((char *)b + b->size);
}

/* Joins the free blocks that directly follow the free block b into it: free leaves that to
 * the next allocation that passes b. */
static void heap_absorb_free_successors(struct heap_block *b)
{
    for (;;) {
        struct heap_block *n = heap_next_block(b);
        if ((char *)n >= __heap_end || n->used)
            return;
        b->size = (uint16_t)(b->size + n->size);
    }
}

/* Makes the whole heap one free block, once. */
static void heap_init(void)
{
    struct heap_block *b = (struct heap_block *)__heap_start;
    b->size = (uint16_t)(__heap_end - __heap_start);
    b->used = 0;
    heap_ready = 1;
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
         b = heap_next_block(b)) {
        if (b->used)
            continue;
        heap_absorb_free_successors(b);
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
