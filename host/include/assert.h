/* Assertions on the host with the DOS layer's message and declarations; host/libc.cpp prints
 * it and aborts.  No include guard: like the standard header, it follows NDEBUG anew. */
#include "../../dos/include/assert.h"
