// The INI writer.  A file is never edited in place: the new content is streamed into a
// temporary file beside it, which then takes the file's name, so that a failure at any step
// leaves the old content whole under the file's own name.
#define ASSERT_FILE "ini"
#include <assert.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include "ini/ini.h"
#include "ini/ini_shared.h"

/* The last character of the file name is replaced by one of these to name the two companion
 * files of a rewrite; a name that already ends in the mark gets SPARE_MARK instead, so neither
 * companion ever names the file itself (creating the temporary file would truncate it). */
#define TEMP_MARK   '~'
#define BACKUP_MARK '$'
#define SPARE_MARK  '_'

/* Builds in `dest` the name `source` with its last character replaced by `mark` (by SPARE_MARK
 * when it already is `mark`); the caller has checked that `source` fits in `maxlength`. */
static void ini_tempname(TCHAR *dest, const TCHAR *source, int16_t maxlength, TCHAR mark)
{
    TCHAR *p;

    save_strncpy(dest, source, maxlength, QUOTE_NONE);
    p = strchr(dest, '\0');
    assert(p != NULL);
    if (p > dest) {
        p--;
        *p = (*p == mark) ? SPARE_MARK : mark;
    }
}

/* Returns QUOTE_ENQUOTE when `Value` holds a quote, ';' or '#', or ends in a space, else
 * QUOTE_NONE.  Leading blanks and trailing blanks other than a space are left unquoted, and a
 * reader drops them. */
static quote_option check_enquote(const TCHAR *Value)
{
    const TCHAR *p;

    assert(Value != NULL);
    p = Value + strcspn(Value, "\";#");
    return (*p != '\0' || (p > Value && p[-1] == ' ')) ? QUOTE_ENQUOTE : QUOTE_NONE;
}

/* Writes `str` to `*fp`; returns 0 when the stream refused it. */
static int writestr(const TCHAR *str, FILE **fp)
{
    return fputs(str, *fp) >= 0;
}

/* Writes the `len` bytes at `str` (NUL bytes included) to `*fp`; returns 0 on a failed write. */
static int writebytes(const TCHAR *str, size_t len, FILE **fp)
{
    return fwrite(str, 1, len, *fp) == len;
}

/* Writes the header line of `Section`, or nothing for the nameless section; returns 0 on a
 * failed write.  Uses `LocalBuffer` to compose the line. */
static int writesection(TCHAR *LocalBuffer, const TCHAR *Section, FILE **fp)
{
    TCHAR *p;

    if (Section == NULL || *Section == '\0')
        return 1;
    LocalBuffer[0] = '[';
    save_strncpy(LocalBuffer + 1, Section, INI_BUFFERSIZE - 4, QUOTE_NONE);
    p = strchr(LocalBuffer, '\0');
    assert(p != NULL);
    p[0] = ']';
    p[1] = '\n';
    p[2] = '\0';
    return writestr(LocalBuffer, fp);
}

/* Writes the line Key=Value, quoted as check_enquote decides and cut to at most 510 characters
 * with its line end; returns 0 on a failed write.  Uses `LocalBuffer` to compose the line. */
static int writekey(TCHAR *LocalBuffer, const TCHAR *Key, const TCHAR *Value, FILE **fp)
{
    TCHAR *p;
    quote_option option = check_enquote(Value);

    save_strncpy(LocalBuffer, Key, INI_BUFFERSIZE - 3, QUOTE_NONE);
    p = strchr(LocalBuffer, '\0');
    assert(p != NULL);
    *p++ = '=';
    /* The key as copied, not as passed, so that a key cut to fit cannot drive the size below 1. */
    save_strncpy(p, Value, (uint16_t)(INI_BUFFERSIZE - 2 - (p - LocalBuffer)), option);
    p = strchr(p, '\0');
    assert(p != NULL);
    p[0] = '\n';
    p[1] = '\0';
    return writestr(LocalBuffer, fp);
}

/* Writes the value text of `Value` without composing it in a buffer, so nothing is cut;
 * returns 0 on a failed write. */
static int write_quoted(const TCHAR *Value, FILE **fp)
{
    size_t run;
    int ok;

    if (check_enquote(Value) == QUOTE_NONE)
        return writestr(Value, fp);
    ok = writestr("\"", fp);
    while (*Value != '\0') {
        run = strcspn(Value, "\"");
        ok &= writebytes(Value, run, fp);
        Value += run;
        if (*Value == '"') {
            ok &= writestr("\\\"", fp);
            Value++;
        }
    }
    ok &= writestr("\"", fp);
    return ok;
}

/* Reads the next piece of a line into `LocalBuffer` as fgets does; returns its length, NUL bytes
 * in it counted, or 0 at the end of the file.  The buffer is prefilled with a non-zero byte so
 * that the terminator fgets stores is the last zero byte in it. */
static int16_t readpiece(TCHAR *LocalBuffer, FILE **fp)
{
    int16_t len = INI_BUFFERSIZE - 1;

    memset(LocalBuffer, '\n', INI_BUFFERSIZE);
    if (fgets(LocalBuffer, INI_BUFFERSIZE, *fp) == NULL)
        return 0;
    while (LocalBuffer[len] != '\0')
        len--;
    return len;
}

/* Returns 1 when the piece of `len` bytes in `LocalBuffer` is only the start of a longer line. */
static int is_longline(const TCHAR *LocalBuffer, int16_t len)
{
    return len == INI_BUFFERSIZE - 1 && LocalBuffer[len - 1] != '\n';
}

/* Returns the first byte of `str` that is not ASCII indentation (0x01 to 0x20).  Unlike
 * skipleading it keeps bytes 0x80 to 0xFF, which a copied line must not lose. */
static TCHAR *skipindent(TCHAR *str)
{
    while (*str != '\0' && (unsigned char)*str <= ' ')
        str++;
    return str;
}

/* Returns 1 when the line in `LocalBuffer` is a blank line, one that a rewrite drops. */
static int is_blankline(TCHAR *LocalBuffer, int16_t len)
{
    return !is_longline(LocalBuffer, len) && skipindent(LocalBuffer) == LocalBuffer + len;
}

/* Passes on the line whose first piece of `len` bytes is in `LocalBuffer`, with the rest of it
 * read from `*rfp`: to `*wfp` without its indentation, or unchanged when it is longer than the
 * buffer; with a null `wfp` the line is dropped.  Returns 0 on a failed write. */
static int passline(TCHAR *LocalBuffer, int16_t len, FILE **rfp, FILE **wfp)
{
    TCHAR *p = is_longline(LocalBuffer, len) ? LocalBuffer : skipindent(LocalBuffer);
    int ok = 1;

    if (wfp != NULL)
        ok = writebytes(p, (size_t)(LocalBuffer + len - p), wfp);
    while (LocalBuffer[len - 1] != '\n' && (len = readpiece(LocalBuffer, rfp)) > 0)
        if (wfp != NULL)
            ok &= writebytes(LocalBuffer, (size_t)len, wfp);
    return ok;
}

/* Copies the lines before the header of `Section` (non-empty), dropping the header itself when
 * `Key` is null; returns 1 when the header was found and 0 at the end of the file.  A failed
 * write clears `*ok`. */
static int seeksection(TCHAR *LocalBuffer, const TCHAR *Section, const TCHAR *Key, FILE **rfp,
                       FILE **wfp, int *ok)
{
    size_t len = strlen(Section);
    int count = 0;
    int match;
    int16_t n;
    TCHAR *sp, *ep;

    while ((n = readpiece(LocalBuffer, rfp)) > 0) {
        sp = skipleading(LocalBuffer);
        ep = strchr(sp, ']');
        match = *sp == '[' && ep != NULL && (size_t)(ep - sp - 1) == len &&
                strnicmp(sp + 1, Section, len) == 0;
        if (match && Key == NULL) {
            passline(LocalBuffer, n, rfp, NULL);
        } else if (!is_blankline(LocalBuffer, n)) {
            if (*sp == '[' && count > 0)
                *ok &= writestr("\n", wfp);
            *ok &= passline(LocalBuffer, n, rfp, wfp);
            count++;
        }
        if (match)
            return 1;
    }
    return 0;
}

/* Copies the section's lines (drops them when `Key` is null) up to the line of `Key` or the next
 * '[' line, which it leaves unwritten in `LocalBuffer`; returns that line's first piece length,
 * or 0 at the end of the file.  A failed write clears `*ok`. */
static int16_t seekkey(TCHAR *LocalBuffer, const TCHAR *Key, FILE **rfp, FILE **wfp, int *ok)
{
    size_t len = (Key != NULL) ? strlen(Key) : 0;
    int16_t n;
    TCHAR *sp, *ep;

    while ((n = readpiece(LocalBuffer, rfp)) > 0) {
        sp = skipleading(LocalBuffer);
        ep = strchr(sp, '=');
        if (ep == NULL)
            ep = strchr(sp, ':');
        if (*sp == '[' ||
            (Key != NULL && ep != NULL && (size_t)(skiptrailing(ep, sp) - sp) == len &&
             strnicmp(sp, Key, len) == 0))
            return n;
        if (Key == NULL)
            passline(LocalBuffer, n, rfp, NULL);
        else if (!is_blankline(LocalBuffer, n))
            *ok &= passline(LocalBuffer, n, rfp, wfp);
    }
    return 0;
}

/* Copies every further line, dropping blank lines and putting a blank line before each '['
 * line; returns 0 on a failed write. */
static int copyrest(TCHAR *LocalBuffer, FILE **rfp, FILE **wfp)
{
    int ok = 1;
    int16_t n;

    while ((n = readpiece(LocalBuffer, rfp)) > 0) {
        if (is_blankline(LocalBuffer, n))
            continue;
        if (*skipleading(LocalBuffer) == '[')
            ok &= writestr("\n", wfp);
        ok &= passline(LocalBuffer, n, rfp, wfp);
    }
    return ok;
}

/* Streams the INI file from `*rfp` into `*wfp` with the change made; returns 0 when a write
 * failed. */
static int rewrite(TCHAR *LocalBuffer, const TCHAR *Section, const TCHAR *Key, const TCHAR *Value,
                   FILE **rfp, FILE **wfp)
{
    int ok = 1;
    int16_t n;

    if (Section != NULL && *Section != '\0' &&
        !seeksection(LocalBuffer, Section, Key, rfp, wfp, &ok)) {
        if (Key != NULL && Value != NULL) {
            ok &= writestr("\n", wfp);
            ok &= writesection(LocalBuffer, Section, wfp);
            ok &= writekey(LocalBuffer, Key, Value, wfp);
        }
        return ok;
    }
    n = seekkey(LocalBuffer, Key, rfp, wfp, &ok);
    if (n == 0) {
        if (Key != NULL && Value != NULL) {
            ok &= writestr("\n", wfp);
            ok &= writekey(LocalBuffer, Key, Value, wfp);
        }
        return ok;
    }
    if (*skipleading(LocalBuffer) == '[') {
        /* The key line goes straight to the stream: LocalBuffer still holds the '[' line. */
        if (Key != NULL && Value != NULL) {
            ok &= writestr(Key, wfp);
            ok &= writestr("=", wfp);
            ok &= write_quoted(Value, wfp);
            ok &= writestr("\n\n", wfp);
        }
        ok &= passline(LocalBuffer, n, rfp, wfp);
    } else {
        passline(LocalBuffer, n, rfp, NULL); /* the old key line gives way, all of it */
        if (Value != NULL)
            ok &= writekey(LocalBuffer, Key, Value, wfp);
    }
    ok &= copyrest(LocalBuffer, rfp, wfp);
    return ok;
}

/* Creates `Filename` holding the key line under its section header; returns 1 when there is
 * nothing to store or the file was written whole, else 0, and then no file is left behind. */
static int ini_create(TCHAR *LocalBuffer, const TCHAR *Section, const TCHAR *Key,
                      const TCHAR *Value, const TCHAR *Filename)
{
    FILE *wfp;
    int ok;

    if (Key == NULL || Value == NULL)
        return 1;
    wfp = fopen(Filename, "wt");
    if (wfp == NULL)
        return 0;
    ok = writesection(LocalBuffer, Section, &wfp);
    ok &= writekey(LocalBuffer, Key, Value, &wfp);
    ok &= fclose(wfp) == 0;
    if (!ok)
        remove(Filename);
    return ok;
}

/* Puts the finished temporary file in the place of `Filename`: the old file moves to the backup
 * name, the temporary file takes its name, and the backup goes.  Returns 1 when that happened;
 * on a failure it undoes what it did, removes the temporary file and returns 0. */
static int ini_replace(TCHAR *LocalBuffer, const TCHAR *Filename)
{
    ini_tempname(LocalBuffer, Filename, INI_BUFFERSIZE, BACKUP_MARK);
    remove(LocalBuffer); /* a stale backup: DOS does not rename onto an existing file */
    if (rename(Filename, LocalBuffer) == 0) {
        ini_tempname(LocalBuffer, Filename, INI_BUFFERSIZE, TEMP_MARK);
        if (rename(LocalBuffer, Filename) == 0) {
            ini_tempname(LocalBuffer, Filename, INI_BUFFERSIZE, BACKUP_MARK);
            if (remove(LocalBuffer) == 0)
                return 1;
            /* The old file will not go (read-only on DOS, say): take the new one back out. */
            ini_tempname(LocalBuffer, Filename, INI_BUFFERSIZE, TEMP_MARK);
            if (rename(Filename, LocalBuffer) != 0)
                return 1; /* the new content stays in place; the backup is left over */
        }
        ini_tempname(LocalBuffer, Filename, INI_BUFFERSIZE, BACKUP_MARK);
        rename(LocalBuffer, Filename);
    }
    ini_tempname(LocalBuffer, Filename, INI_BUFFERSIZE, TEMP_MARK);
    remove(LocalBuffer);
    return 0;
}

int ini_puts(const TCHAR *Section, const TCHAR *Key, const TCHAR *Value, const TCHAR *Filename)
{
    TCHAR LocalBuffer[INI_BUFFERSIZE];
    FILE *rfp, *wfp;
    int ok;

    // clang-format off
    assert(Filename!=NULL);
    // clang-format on
    if (strlen(Filename) >= INI_BUFFERSIZE)
        return 0; /* the companion names would be cut into some other name */
    rfp = fopen(Filename, "rt");
    if (rfp == NULL)
        return ini_create(LocalBuffer, Section, Key, Value, Filename);

    if (Key != NULL && Value != NULL) {
        if (getkeystring(&rfp, Section, Key, -1, -1, LocalBuffer, INI_BUFFERSIZE) &&
            strcmp(LocalBuffer, Value) == 0) {
            fclose(rfp);
            return 1; /* already stored: the file is not touched */
        }
        rewind(rfp);
    }

    ini_tempname(LocalBuffer, Filename, INI_BUFFERSIZE, TEMP_MARK);
    wfp = fopen(LocalBuffer, "wt");
    if (wfp == NULL) {
        fclose(rfp);
        return 0;
    }
    ok = rewrite(LocalBuffer, Section, Key, Value, &rfp, &wfp);
    fclose(rfp);
    ok &= fclose(wfp) == 0;
    if (ok)
        return ini_replace(LocalBuffer, Filename);
    ini_tempname(LocalBuffer, Filename, INI_BUFFERSIZE, TEMP_MARK);
    remove(LocalBuffer);
    return 0;
}

/* Reverses `str` in place. */
static void strreverse(TCHAR *str)
{
    int i, j;
    TCHAR t;

    for (i = 0, j = (int)strlen(str) - 1; i < j; i++, j--) {
        t = str[i];
        str[i] = str[j];
        str[j] = t;
    }
}

/* Writes the shortest decimal text of `value` into `str` (room for 12 characters). */
static void long2str(int32_t value, TCHAR *str)
{
    int32_t sign = value;
    int32_t digit;
    int i = 0;

    /* The remainder keeps the sign of the value, so the most negative one needs no negation. */
    do {
        digit = value % 10;
        str[i++] = (TCHAR)('0' + (digit < 0 ? -digit : digit));
        value /= 10;
    } while (value != 0);
    if (sign < 0)
        str[i++] = '-';
    str[i] = '\0';
    strreverse(str);
}

int ini_putl(const TCHAR *Section, const TCHAR *Key, int32_t Value, const TCHAR *Filename)
{
    TCHAR str[32];

    long2str(Value, str);
    return ini_puts(Section, Key, str, Filename);
}
