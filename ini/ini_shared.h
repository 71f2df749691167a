/* What the INI reader and writer share (ini_shared.cpp): the file format's lexical rules, its
 * line grammar one line piece at a time, the bounded copy and the line scanner.  Not part of
 * the module's interface.  A blank is any byte but the terminator whose signed value is at most
 * a space: 0x01 to 0x20 and 0x80 to 0xFF. */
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

/* Returns the first byte of `str` that is not a blank, or its terminator. */
TCHAR *skipleading(TCHAR *str);
/* Returns the position just after the last non-blank byte before `str`, a position in the text
 * that starts at `base` (or its terminator); `base` when all bytes between are blanks.  Writes
 * nothing. */
TCHAR *skiptrailing(TCHAR *str, TCHAR *base);
/* Cuts the trailing blanks off `str` in place and returns `str`. */
TCHAR *striptrailing(TCHAR *str);
/* Copies `source` into the `maxlen` bytes at `dest` (at least 1) in the mode `option`; the
 * result is always terminated within them, and no byte past them is written.  Returns `dest`.
 * QUOTE_NONE: at most `maxlen` - 1 bytes, the rest of the `maxlen` bytes zero-filled, as strncpy
 * does.  QUOTE_ENQUOTE: the text in quotes, each quote inside escaped with a backslash, cut
 * where the closing quote would find no room, and before a quote whose escape would not fit;
 * below 3 bytes a plain copy.  QUOTE_DEQUOTE: each backslash or quote before a quote dropped,
 * and the rest zero-filled as a plain copy is; it never writes ahead of what it reads, so `dest`
 * may be `source`. */
TCHAR *save_strncpy(TCHAR *dest, const TCHAR *source, uint16_t maxlen, quote_option option);
/* Cuts the value that starts at `sp` at its comment (a ';' or '#' outside quotes) and its
 * trailing blanks, and drops enclosing quotes; returns where the value now starts and sets
 * `*quotes` to the mode its copy needs (QUOTE_DEQUOTE when it was enclosed, else QUOTE_NONE). */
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

/* The line scanner: reads from the position of the open handle `*fp` on (it neither rewinds nor
 * closes it) and copies into the `BufferSize` bytes at `Buffer`, as save_strncpy does, one of:
 * the value of `Key` (both indexes -1) in `Section` (null or empty: the lines before the first
 * header, from the handle's position), dequoted; the name of header number `idxSection` (with
 * `Section` and `Key` null); or the name of entry number `idxKey` of `Section` (with `Key`
 * null).  An enumeration ends at its first empty name.  Returns 1 when found, else 0 with
 * `Buffer` untouched; the handle then stands after the last piece read. */
int getkeystring(FILE **fp, const TCHAR *Section, const TCHAR *Key, int16_t idxSection,
                 int16_t idxKey, TCHAR *Buffer, int16_t BufferSize);

#endif
