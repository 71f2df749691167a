/* Giving a heap block back: it may be freed after a child has run.  Only its mark: malloc
 * joins free neighbours as it passes them, so nothing more needs to stay in memory. */
#include <stdlib.h>
#include "heap.h"

extern "C" void free(void *p)
{
    if (p != 0)
        ((struct heap_block *)p - 1)->used = 0;
}
