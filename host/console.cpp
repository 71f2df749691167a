// The simulated DOS's console: the key queue a test fills, and the writes to the screen, each
// an INT 21h call where a test can put a Ctrl-C or a critical error.
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <conio.h>
#include <dos.h>

#include "dossim.h"
#include "dossim_parts.h"
#include "faults.h"

using namespace sim;

int dossim_getch_calls;
bool dossim_stdin_console;
bool dossim_stdout_console;
std::string dossim_console;

static std::vector<int> keys;
static size_t key_next;

void sim::reset_console(void)
{
    dossim_getch_calls = 0;
    dossim_stdin_console = dossim_stdout_console = true;
    dossim_console.clear();
    keys.clear();
    key_next = 0;
}

// --- Keyboard ---

void dossim_push_key(int key)
{
    keys.push_back(key);
}

int getch(void)
{
    int21("key", true);
    dossim_getch_calls++;
    if (key_next < keys.size())
        return keys[key_next++];
    return '\r';
}

int kbhit(void)
{
    int21("key", true);
    return key_next < keys.size();
}

int isconsole(int handle)
{
    int21("ioctl", false);
    return handle == 0 ? dossim_stdin_console : handle == 1 && dossim_stdout_console;
}

int cputs(const char *s)
{
    if (int21("console", true))
        return -1;
    dossim_console += s;
    return (int)strlen(s);
}

// --- Output ---

int dossim_printf(const char *fmt, ...)
{
    if (int21("write", true))
        return -1;
    va_list ap;
    va_start(ap, fmt);
    int n = vprintf(fmt, ap);
    va_end(ap);
    return n;
}

int dossim_fputs(const char *s, FILE *fp)
{
    if (fp == stdout && int21("write", true))
        return EOF;
    return host_fputs(s, fp);
}

int dossim_write(int handle, const void *buf, unsigned n)
{
    if (int21("write", true))
        return -1;
    return (int)fwrite(buf, 1, n, handle == 2 ? stderr : stdout);
}
