// The file format's lexical rules and line grammar, the bounded copy and the line scanner: what
// the INI reader and writer share (ini_shared.h says what each routine does).
#define ASSERT_FILE "ini"
#include <assert.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include "ini/ini.h"
#include "ini/ini_shared.h"

/* A blank is any byte but the terminator whose signed value is at most a space, so bytes 0x80 to
 * 0xFF are blanks as well; the explicit cast keeps that independent of the signedness of char. */
static int is_blank(TCHAR c)
{
    return c != '\0' && (signed char)c <= ' ';
}

TCHAR *skipleading(TCHAR *str)
{
    assert(str != NULL);
    while (is_blank(*str))
        str++;
    return str;
}

TCHAR *skiptrailing(TCHAR *str, TCHAR *base)
{
    assert(str != NULL);
    assert(base != NULL);
    while (str > base && is_blank(str[-1]))
        str--;
    return str;
}

TCHAR *striptrailing(TCHAR *str)
{
    TCHAR *ptr = strchr(str, '\0');
    assert(ptr != NULL);
    ptr = skiptrailing(ptr, str);
    *ptr = '\0';
    return str;
}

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
         * whether it was quoted or not.  The launcher's one pass (launcher/cfgread.cpp) copies
         * what ini_pass hands it as a plain text, not knowing whether it was quoted, and answers
         * byte for byte as ini_gets would only so. */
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
