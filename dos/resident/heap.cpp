/* Giving heap blocks back: a block may be freed after a child has run. */
#include <stdlib.h>
#include "heap.h"

extern "C" {

struct heap_block *heap_next_block(struct heap_block *b)
{
    return (struct heap_block *)((char *)b + b->size);
}

void heap_absorb_free_successors(struct heap_block *b)
{
    for (;;) {
        struct heap_block *n = heap_next_block(b);
        if ((char *)n >= __heap_end || n->used)
            return;
        b->size = (uint16_t)(b->size + n->size);
    }
}

void free(void *p)
{
    if (p == 0)
        return;
    struct heap_block *b = (struct heap_block *)p - 1;
    b->used = 0;
    heap_absorb_free_successors(b);
}
}
