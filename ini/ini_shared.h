/* Routines that the INI reader and writer share; not part of the module's interface. */
#ifndef QR_INI_SHARED_H
#define QR_INI_SHARED_H
#include <stdio.h>
#include <stdint.h>
#include "ini/ini.h"

/* How save_strncpy copies. */
enum quote_option : int16_t {
    QUOTE_NONE = 0,    /* plain bounded copy */
    QUOTE_ENQUOTE = 1, /* enclose in double quotes, escaping the quotes inside */
    QUOTE_DEQUOTE = 2  /* undo the escapes of a quoted value */
};

TCHAR *skipleading(TCHAR *str);
TCHAR *skiptrailing(TCHAR *str, TCHAR *base);
TCHAR *striptrailing(TCHAR *str);
TCHAR *save_strncpy(TCHAR *dest, const TCHAR *source, uint16_t maxlen, quote_option option);
/* Cuts the value that starts at `sp` at its comment and its trailing blanks and drops enclosing
 * quotes; returns where the value now starts and sets `*quotes` to the copy mode it needs. */
TCHAR *cleanvalue(TCHAR *sp, quote_option *quotes);
/* The file format's line grammar, one line piece (what one fgets reads) at a time, for the
 * reader and the writer alike.  `sp` is a piece's body: its first non-blank byte. */

/* Returns the ']' that closes the section header whose body is `sp`, or NULL when the piece is
 * no header. */
TCHAR *headerend(TCHAR *sp);
/* Returns the separator of the entry whose body is `sp`: its first '=', or its first ':' when it
 * has no '='; NULL when it has neither. */
TCHAR *keyseparator(TCHAR *sp);
/* Returns 1 when the name from `name` up to `end` is the wanted name of `len` bytes at
 * `Wanted`: the same length, equal but for the case of ASCII letters. */
int namematches(const TCHAR *name, const TCHAR *end, const TCHAR *Wanted, size_t len);

/* What one piece means to a seek. */
enum seek_result { SEEK_PASSED, SEEK_FOUND, SEEK_SECTIONEND };

/* How a key seek treats comment lines.  The reader passes over them; the writer, looking for
 * the line to replace, takes a comment line that holds a separator for an entry, so a key whose
 * name begins with ';' or '#' is found there. */
enum comment_rule { COMMENTS_SKIPPED, COMMENTS_SEARCHED };

/* Returns the separator of the piece whose body is `sp` when the piece is an entry: it has a
 * separator, and under COMMENTS_SKIPPED it is no comment line; NULL when it is none.  A '['
 * piece is the caller's to tell apart first. */
TCHAR *entryseparator(TCHAR *sp, comment_rule comments);

/* The section seek, one piece at a time: SEEK_FOUND when the piece whose body is `sp` is the
 * header of `Section` (`len` bytes; 0 for an index request) or header number `idxSection` (-1:
 * a name seek), counting headers in `*idx` (start at -1); `*ep` is then its ']'. */
seek_result seeksection(TCHAR *sp, const TCHAR *Section, size_t len, int16_t idxSection,
                        int16_t *idx, TCHAR **ep);
/* The key seek within a section, one piece at a time: SEEK_SECTIONEND for a '[' line,
 * SEEK_FOUND for the entry of `Key` (`len` bytes) or entry number `idxKey` (-1: a name seek),
 * counting entries in `*idx` (start at -1); `*ep` is then its separator. */
seek_result seekkey(TCHAR *sp, const TCHAR *Key, size_t len, int16_t idxKey, int16_t *idx,
                    comment_rule comments, TCHAR **ep);

int getkeystring(FILE **fp, const TCHAR *Section, const TCHAR *Key, int16_t idxSection,
                 int16_t idxKey, TCHAR *Buffer, int16_t BufferSize);

#endif
