// The INI reader's public operations: a value, a number, a header's or an entry's name by its
// position, and the one pass over a file.  Every read opens the file, makes one forward pass and
// closes it; the line grammar and the line scanner they share with the writer are in
// ini_shared.cpp.
#define ASSERT_FILE "ini"
#include <assert.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "ini/ini.h"
#include "ini/ini_shared.h"

int16_t ini_gets(const TCHAR *Section, const TCHAR *Key, const TCHAR *DefValue, TCHAR *Buffer,
                 int16_t BufferSize, const TCHAR *Filename)
{
    FILE *fp;
    int ok = 0;

    if (Buffer == NULL || BufferSize <= 0 || Key == NULL)
        return 0;
    fp = fopen(Filename, "rt");
    if (fp != NULL) {
        ok = getkeystring(&fp, Section, Key, -1, -1, Buffer, BufferSize);
        fclose(fp);
    }
    if (!ok)
        save_strncpy(Buffer, DefValue, BufferSize, QUOTE_NONE);
    return (int16_t)strlen(Buffer);
}

int32_t ini_getl(const TCHAR *Section, const TCHAR *Key, int32_t DefValue, const TCHAR *Filename)
{
    TCHAR buff[64];
    int64_t value;

    if (ini_gets(Section, Key, "", buff, sizeof buff, Filename) == 0)
        return DefValue;
    /* Where long is wider than 32 bits strtol does not saturate at the int32_t limits. */
    value = strtol(buff, NULL, 10);
    if (value > INT32_MAX)
        value = INT32_MAX;
    else if (value < INT32_MIN)
        value = INT32_MIN;
    return (int32_t)value;
}

/* Runs one index request of an enumeration; returns the length of the name left in `Buffer`. */
static int16_t getname(const TCHAR *Section, int16_t idxSection, int16_t idxKey, TCHAR *Buffer,
                       int16_t BufferSize, const TCHAR *Filename)
{
    FILE *fp;
    int ok = 0;

    fp = fopen(Filename, "rt");
    if (fp != NULL) {
        ok = getkeystring(&fp, Section, NULL, idxSection, idxKey, Buffer, BufferSize);
        fclose(fp);
    }
    if (!ok)
        Buffer[0] = '\0';
    return (int16_t)strlen(Buffer);
}

int16_t ini_getsection(int16_t idx, TCHAR *Buffer, int16_t BufferSize, const TCHAR *Filename)
{
    if (Buffer == NULL || BufferSize <= 0 || idx < 0)
        return 0;
    return getname(NULL, idx, -1, Buffer, BufferSize, Filename);
}

int16_t ini_getkey(const TCHAR *Section, int16_t idx, TCHAR *Buffer, int16_t BufferSize,
                   const TCHAR *Filename)
{
    if (Buffer == NULL || BufferSize <= 0 || idx < 0)
        return 0;
    return getname(Section, -1, idx, Buffer, BufferSize, Filename);
}

int ini_pass(INI_CALLBACK Callback, void *UserData, const TCHAR *Filename)
{
    TCHAR LocalBuffer[INI_BUFFERSIZE];
    TCHAR Section[INI_BUFFERSIZE];
    TCHAR *sp, *ep, *vp;
    quote_option quotes;
    int insection = 1; /* the lines before the first header are the section "" */
    FILE *fp;

    assert(Callback != NULL);
    fp = fopen(Filename, "rt");
    if (fp == NULL)
        return 0;
    Section[0] = '\0';
    while (fgets(LocalBuffer, INI_BUFFERSIZE, fp) != NULL) {
        sp = skipleading(LocalBuffer);
        if (*sp == '[') {
            /* Every '[' piece ends the section, as it ends a key seek; only a header begins one. */
            ep = headerend(sp);
            insection = ep != NULL;
            if (!insection)
                continue;
            *ep = '\0';
            strcpy(Section, sp + 1);
            if (!Callback(Section, NULL, NULL, UserData))
                break;
            continue;
        }
        ep = entryseparator(sp, COMMENTS_SKIPPED);
        if (!insection || ep == NULL)
            continue;
        /* The value first: cutting the name at its trailing blanks may write over the separator.
         * Undoing the escapes never lengthens a text, so it is done in place, which spares the
         * start-up stack a second line buffer. */
        vp = cleanvalue(skipleading(ep + 1), &quotes);
        if (quotes == QUOTE_DEQUOTE)
            save_strncpy(vp, vp, (uint16_t)(INI_BUFFERSIZE - (vp - LocalBuffer)), quotes);
        *skiptrailing(ep, sp) = '\0';
        if (!Callback(Section, sp, vp, UserData))
            break;
    }
    fclose(fp);
    return 1;
}
