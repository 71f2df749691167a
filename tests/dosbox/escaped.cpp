// Built into DOS programs and, for comparison runs, into host programs alike.
#include <stdio.h>
#include "escaped.h"

void print_escaped(const char *p, int n)
{
    putchar('<');
    for (int i = 0; i < n; i++) {
        unsigned char c = (unsigned char)p[i];
        if (c < 0x20 || c >= 0x7F || c == '<' || c == '>' || c == '\\')
            printf("\\x%02x", c);
        else
            putchar(c);
    }
    puts(">");
}
