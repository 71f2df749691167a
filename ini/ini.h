/* Reading and writing INI-style settings files: sections in brackets, key=value entries,
 * comments after ';' or '#', values in double quotes with escaped quotes.  Every call opens,
 * scans and closes the file itself; buffers are pointer and size with the terminator counted,
 * and texts that do not fit are cut without notice. */
#ifndef QR_INI_H
#define QR_INI_H
#include <stdint.h>

typedef char TCHAR;

/* The longest line piece the reader takes at once, terminator counted; a longer line is read as
 * several pieces, each a line of its own.  Every name and value that ini_pass hands over fits. */
#define INI_BUFFERSIZE 512

/* What ini_pass calls for each header and each entry: `Section` is the header's name (between
 * '[' and the first ']', as typed), or "" for the entries before the first header; `Key` and
 * `Value` are null for a header, else the entry's name and its value as ini_gets would give
 * them.  Returns nonzero to go on, 0 to end the pass there. */
typedef int (*INI_CALLBACK)(const TCHAR *Section, const TCHAR *Key, const TCHAR *Value,
                            void *UserData);

/* Copies the value of `Key` in `Section` (null or empty: the lines before the first header) into
 * `Buffer`, or `DefValue` when the file, the section or the key is missing; returns its length. */
int16_t ini_gets(const TCHAR *Section, const TCHAR *Key, const TCHAR *DefValue, TCHAR *Buffer,
                 int16_t BufferSize, const TCHAR *Filename);

/* Returns the value of `Key` in `Section` read as a decimal number, or `DefValue` when the value
 * is missing or empty. */
int32_t ini_getl(const TCHAR *Section, const TCHAR *Key, int32_t DefValue, const TCHAR *Filename);

/* Copies the name of section header number `idx` (from 0, in file order) into `Buffer`, or the
 * empty text when there is none; returns its length. */
int16_t ini_getsection(int16_t idx, TCHAR *Buffer, int16_t BufferSize, const TCHAR *Filename);

/* Copies the key name of entry number `idx` (from 0) of `Section` into `Buffer`, or the empty
 * text when there is none; returns its length. */
int16_t ini_getkey(const TCHAR *Section, int16_t idx, TCHAR *Buffer, int16_t BufferSize,
                   const TCHAR *Filename);

/* Reads the file once from the top and hands each header and each entry to `Callback`, in file
 * order, with `UserData`; comment lines and lines that are neither are passed over, and so are
 * the entries after a '[' line that is no header (they are in no section a read can name).
 * What the per-key reads find is what the pass hands over first: the value of a key is the
 * first entry of that name under the first header of that name; the positions of ini_getkey
 * are the entries under that header in order, up to the first with an empty name; those of
 * ini_getsection are the headers, up to the first with an empty name.  Returns 0 when the file
 * does not open, else 1. */
int ini_pass(INI_CALLBACK Callback, void *UserData, const TCHAR *Filename);

/* Stores `Value` under `Key` in `Section`; a null `Value` deletes the key, a null `Key` deletes
 * the section.  The file is rewritten through a temporary file; returns 1 when the call
 * completed and 0 when the file could not be written, in which case it is left as it was. */
int ini_puts(const TCHAR *Section, const TCHAR *Key, const TCHAR *Value, const TCHAR *Filename);

/* Stores `Value` as decimal text through ini_puts and returns what it returns. */
int ini_putl(const TCHAR *Section, const TCHAR *Key, int32_t Value, const TCHAR *Filename);

#endif
