/* The string routine that what prints after a child needs, to measure its texts. */
#include <string.h>

extern "C" size_t strlen(const char *s)
{
    const char *p = s;
    while (*p != 0)
        p++;
    return (size_t)(p - s);
}
