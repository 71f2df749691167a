// The few C library routines that DOS compilers have and the host library lacks.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <assert.h>

static int fold(int c)
{
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

int strnicmp(const char *a, const char *b, size_t n)
{
    for (; n > 0; n--, a++, b++) {
        // The casts keep bytes above 127 positive, so they sort after ASCII; "B" against "a" gives
        // 98 - 97 = 1.
        int d = fold((unsigned char)*a) - fold((unsigned char)*b);
        // When d is 0 and a has ended, b has ended too, so neither string is read past its
        // terminator.
        if (d != 0 || *a == '\0')
            return d;
    }
    return 0;
}

int stricmp(const char *a, const char *b)
{
    // The largest size_t serves as no limit: a difference or the terminator ends the loop.
    return strnicmp(a, b, (size_t)-1);
}

void __assertfail(const char *expr, const char *file, int line)
{
    fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expr, file, line);
    fflush(stderr);
    abort();
}

extern "C" int getenv_s(size_t *len, char *value, size_t maxsize, const char *name)
{
    const char *found = getenv(name);
    size_t n = found != NULL ? strlen(found) : 0;
    *len = 0;
    if (maxsize > 0)
        value[0] = '\0';
    // n leaves out the terminator, so a 3-character value needs maxsize 4; a maxsize of 0 fails
    // even for an empty value.
    if (found == NULL || n >= maxsize)
        return 1;
    memcpy(value, found, n + 1);
    *len = n;
    return 0;
}
