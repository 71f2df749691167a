/* Routines that the INI reader and writer share; not part of the module's interface. */
#ifndef QR_INI_SHARED_H
#define QR_INI_SHARED_H
#include <stdio.h>
#include <stdint.h>
#include "ini/ini.h"

/* One line piece as fgets reads it: at most 511 bytes and the terminator. */
#define INI_BUFFERSIZE 512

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
int getkeystring(FILE **fp, const TCHAR *Section, const TCHAR *Key, int16_t idxSection,
                 int16_t idxKey, TCHAR *Buffer, int16_t BufferSize);

#endif
