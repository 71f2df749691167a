// The simulated DOS's heap: the host's, counted, with a budget after which it runs out.
#include <stdlib.h>

#include <dos.h>

#include "dossim.h"
#include "dossim_parts.h"

using namespace sim;

int dossim_heap_live;
size_t dossim_heap_last_size;

static int heap_budget = -1;

void sim::reset_heap(void)
{
    dossim_heap_live = 0;
    dossim_heap_last_size = 0;
    heap_budget = -1;
}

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
