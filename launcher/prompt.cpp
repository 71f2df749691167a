/* Questions to the player before the game starts: the text where the player sees it, and one
 * key, read whole; the warnings the question after them is about. */
#include <conio.h>
#include <stdio.h>

#include "launcher/launch.h"

#define KEY_CTRL_C 0x03
#define KEY_ESC    0x1B

extern "C" {

int32_t warned;

/* Writes text to standard output and, when that is not the screen (QUILLRUN ... > NUL in a
 * batch file), to the console as well: a question nobody sees would look like a hang. */
static void show(const char *text)
{
    printf("%s", text);
    if (text[0] != '\0' && !isconsole(1)) {
        fflush(stdout);
        cputs(text);
    }
}

/* Waits for one key; 0 for Esc, Ctrl-C or Ctrl-Break, else 1.  An extended key (an arrow, a
 * function key, Del) comes as 0 and its scan code: both are read, or the scan code would be
 * the next key DOS or the game reads.  Ctrl-Break leaves 0 and 0. */
static int32_t read_key(void)
{
    int c = getch();
    if (c == 0)
        return getch() != 0;
    return c != KEY_ESC && c != KEY_CTRL_C;
}

void TellPLAYER(const char *text)
{
    printf("%s", text);
    /* Keys from a file or NUL: no question is asked, and the output file keeps it all. */
    if (text[0] != '\0' && !isconsole(1) && isconsole(0)) {
        fflush(stdout);
        cputs(text);
    }
}

void WarnPLAYER(const char *text)
{
    warned = 1;
    TellPLAYER(text);
}

int32_t AskKEY(const char *context, const char *question)
{
    show(context);
    /* Keys from a file or NUL are no answer of the player's: go on, as without the question. */
    if (!isconsole(0))
        return 1;
    show(question);
    return read_key();
}
}
