// The INI reader: the file format's lexical rules, the routines the writer shares, and the
// public read operations.  Every read opens the file, makes one forward pass and closes it.
#define ASSERT_FILE "ini"
#include <assert.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "ini/ini.h"
#include "ini/ini_shared.h"

/* A blank is any byte but the terminator whose signed value is at most a space, so bytes 0x80 to
 * 0xFF are blanks as well; the explicit cast keeps that independent of the signedness of char. */
static int is_blank(TCHAR c)
{
    return c != '\0' && (signed char)c <= ' ';
}

/* Returns the first byte of `str` that is not a blank, or its terminator. */
TCHAR *skipleading(TCHAR *str)
{
    assert(str != NULL);
    while (is_blank(*str))
        str++;
    return str;
}

/* Returns the position just after the last non-blank byte before `str`, never before `base`. */
TCHAR *skiptrailing(TCHAR *str, TCHAR *base)
{
    assert(str != NULL);
    assert(base != NULL);
    while (str > base && is_blank(str[-1]))
        str--;
    return str;
}

/* Cuts the trailing blanks off `str` in place and returns `str`. */
TCHAR *striptrailing(TCHAR *str)
{
    TCHAR *ptr = strchr(str, '\0');
    assert(ptr != NULL);
    ptr = skiptrailing(ptr, str);
    *ptr = '\0';
    return str;
}

/* Copies `source` into the `maxlen` bytes at `dest` in the given mode (QUOTE_DEQUOTE also in
 * place, `dest` being `source`: it never writes ahead of what it reads); the result is always
 * terminated within them.  Returns `dest`. */
TCHAR *save_strncpy(TCHAR *dest, const TCHAR *source, uint16_t maxlen, quote_option option)
{
    uint16_t d;

    /* The condition's text is the message that a failed assertion prints (and that the tests
     * expect), so it keeps its spelling where clang-format would space it out. */
    // clang-format off
    assert(maxlen>0);
    // clang-format on
    if (option == QUOTE_ENQUOTE && maxlen < 3)
        option = QUOTE_NONE; /* no room for two quotes and the terminator */
    switch (option) {
    case QUOTE_NONE:
        strncpy(dest, source, maxlen);
        dest[maxlen - 1] = '\0';
        break;
    case QUOTE_ENQUOTE:
        d = 0;
        dest[d++] = '"';
        for (; *source != '\0' && d < maxlen - 2; source++) {
            if (*source == '"') {
                if (d >= maxlen - 3)
                    break; /* the quote's escape does not fit: end the value before it */
                dest[d++] = '\\';
            }
            dest[d++] = *source;
        }
        dest[d++] = '"';
        dest[d] = '\0';
        break;
    case QUOTE_DEQUOTE:
        for (d = 0; *source != '\0' && d < maxlen - 1; source++) {
            if ((*source == '"' || *source == '\\') && source[1] == '"')
                source++;
            dest[d++] = *source;
        }
        /* The rest zeroed, as strncpy leaves a plain copy: a value reads into the buffer alike
         * whether it was quoted or not. */
        while (d < maxlen)
            dest[d++] = '\0';
        break;
    default:
        assert(0);
    }
    return dest;
}

TCHAR *cleanvalue(TCHAR *sp, quote_option *quotes)
{
    TCHAR *ep = sp;
    int isstring = 0;

    while (*ep != '\0' && ((*ep != ';' && *ep != '#') || isstring)) {
        if (*ep == '"') {
            if (ep[1] == '"')
                ep++; /* a doubled quote stands for one and leaves the state alone */
            else
                isstring = !isstring;
        } else if (*ep == '\\' && ep[1] == '"') {
            ep++;
        }
        ep++;
    }
    assert(ep != NULL && (*ep == '\0' || *ep == ';' || *ep == '#'));
    *ep = '\0';
    striptrailing(sp);
    *quotes = QUOTE_NONE;
    if (*sp == '"') {
        ep = strchr(sp, '\0') - 1;
        if (*ep == '"') {
            /* One lone quote is both ends: cutting it leaves the empty text after it. */
            *ep = '\0';
            sp++;
            *quotes = QUOTE_DEQUOTE;
        }
    }
    return sp;
}

TCHAR *headerend(TCHAR *sp)
{
    return (*sp == '[') ? strchr(sp, ']') : NULL;
}

TCHAR *keyseparator(TCHAR *sp)
{
    TCHAR *ep = strchr(sp, '=');
    return (ep != NULL) ? ep : strchr(sp, ':');
}

int namematches(const TCHAR *name, const TCHAR *end, const TCHAR *Wanted, size_t len)
{
    return (size_t)(end - name) == len && strnicmp(name, Wanted, len) == 0;
}

TCHAR *entryseparator(TCHAR *sp, comment_rule comments)
{
    if (comments == COMMENTS_SKIPPED && (*sp == ';' || *sp == '#'))
        return NULL;
    return keyseparator(sp);
}

seek_result seeksection(TCHAR *sp, const TCHAR *Section, size_t len, int16_t idxSection,
                        int16_t *idx, TCHAR **ep)
{
    *ep = headerend(sp);
    if (*ep == NULL)
        return SEEK_PASSED;
    if (namematches(sp + 1, *ep, Section, len))
        return SEEK_FOUND;
    /* Counting only for an index request keeps a file with more headers than an int16_t holds
     * from wrapping the counter round to the -1 of a name seek. */
    return (idxSection >= 0 && ++*idx == idxSection) ? SEEK_FOUND : SEEK_PASSED;
}

seek_result seekkey(TCHAR *sp, const TCHAR *Key, size_t len, int16_t idxKey, int16_t *idx,
                    comment_rule comments, TCHAR **ep)
{
    if (*sp == '[')
        return SEEK_SECTIONEND;
    *ep = entryseparator(sp, comments);
    if (*ep == NULL)
        return SEEK_PASSED;
    if (namematches(sp, skiptrailing(*ep, sp), Key, len))
        return SEEK_FOUND;
    return (idxKey >= 0 && ++*idx == idxKey) ? SEEK_FOUND : SEEK_PASSED;
}

/* The line scanner: from the handle's position, finds the value of `Key` (both indexes -1), the
 * name of header number `idxSection`, or the name of entry number `idxKey` of the section, and
 * copies it into `Buffer`; returns 1 when found, else 0 with `Buffer` untouched. */
int getkeystring(FILE **fp, const TCHAR *Section, const TCHAR *Key, int16_t idxSection,
                 int16_t idxKey, TCHAR *Buffer, int16_t BufferSize)
{
    TCHAR LocalBuffer[INI_BUFFERSIZE];
    TCHAR *sp, *ep;
    size_t len;
    int16_t idx;
    seek_result found;
    quote_option quotes;

    assert(fp != NULL);
    if ((Section != NULL && *Section != '\0') || idxSection >= 0) {
        len = (Section != NULL) ? strlen(Section) : 0;
        idx = -1;
        do {
            if (fgets(LocalBuffer, INI_BUFFERSIZE, *fp) == NULL)
                return 0;
            sp = skipleading(LocalBuffer);
        } while (seeksection(sp, Section, len, idxSection, &idx, &ep) != SEEK_FOUND);
        if (idxSection >= 0) {
            if (idx != idxSection)
                return 0; /* an empty header ends the enumeration */
            assert(ep != NULL);
            assert(*ep == ']');
            *ep = '\0';
            save_strncpy(Buffer, sp + 1, BufferSize, QUOTE_NONE);
            return 1;
        }
    }

    assert(Key != NULL || idxKey >= 0);
    len = (Key != NULL) ? strlen(Key) : 0;
    idx = -1;
    do {
        if (fgets(LocalBuffer, INI_BUFFERSIZE, *fp) == NULL)
            return 0;
        sp = skipleading(LocalBuffer);
        found = seekkey(sp, Key, len, idxKey, &idx, COMMENTS_SKIPPED, &ep);
    } while (found == SEEK_PASSED);
    if (found == SEEK_SECTIONEND)
        return 0;

    assert(ep != NULL);
    assert(*ep == '=' || *ep == ':');
    if (idxKey >= 0) {
        if (idx != idxKey)
            return 0; /* an empty key name ends the enumeration */
        *ep = '\0';
        striptrailing(sp);
        save_strncpy(Buffer, sp, BufferSize, QUOTE_NONE);
        return 1;
    }
    sp = cleanvalue(skipleading(ep + 1), &quotes);
    save_strncpy(Buffer, sp, BufferSize, quotes);
    return 1;
}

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
