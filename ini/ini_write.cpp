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

/* The line piece in `LocalBuffer` as the writer reads it.  Reader and writer classify each
 * piece by itself, so a line longer than the buffer is several lines to both; the writer keeps
 * the bytes of such a line's pieces as they are, since dropping its indentation or its blank
 * pieces would move where later pieces begin. */
struct piece {
    int16_t len; /* its bytes, NUL bytes counted; 0 at the end of the file */
    int cont;    /* 1 when it continues a line that earlier pieces began */
    int open;    /* 1 when the line goes on in the next piece */
};

/* Reads the next piece into `LocalBuffer` as fgets does and returns its length, 0 at the end of
 * the file.  The buffer is prefilled with a non-zero byte so that the terminator fgets stores is
 * the last zero byte in it. */
static int16_t readpiece(TCHAR *LocalBuffer, FILE **fp, piece *p)
{
    p->cont = p->open;
    p->len = INI_BUFFERSIZE - 1;
    memset(LocalBuffer, '\n', INI_BUFFERSIZE);
    if (fgets(LocalBuffer, INI_BUFFERSIZE, *fp) == NULL) {
        p->len = 0;
        p->open = 0;
        return 0;
    }
    while (LocalBuffer[p->len] != '\0')
        p->len--;
    p->open = p->len == INI_BUFFERSIZE - 1 && LocalBuffer[p->len - 1] != '\n';
    return p->len;
}

/* Returns the first byte of `str` that is not ASCII indentation (0x01 to 0x20).  Unlike
 * skipleading it keeps bytes 0x80 to 0xFF, which a copied line must not lose. */
static TCHAR *skipindent(TCHAR *str)
{
    while (*str != '\0' && (unsigned char)*str <= ' ')
        str++;
    return str;
}

/* Returns 1 when the piece is a whole line that starts a line of its own in the output: the
 * one kind whose layout a rewrite normalises. */
static int is_wholeline(const piece *p)
{
    return !p->cont && !p->open;
}

/* Returns 1 when the piece in `LocalBuffer` is a blank line, one that a rewrite drops. */
static int is_blankline(TCHAR *LocalBuffer, const piece *p)
{
    return is_wholeline(p) && skipindent(LocalBuffer) == LocalBuffer + p->len;
}

/* Returns 1 when the piece in `LocalBuffer` begins a '[' line at the start of a line, before
 * which a rewrite puts a blank line. */
static int is_bracketline(TCHAR *LocalBuffer, const piece *p)
{
    return !p->cont && *skipleading(LocalBuffer) == '[';
}

/* Writes the piece in `LocalBuffer` to `*wfp`: without its indentation when it is a whole line,
 * else unchanged.  Returns 0 on a failed write. */
static int writepiece(TCHAR *LocalBuffer, const piece *p, FILE **wfp)
{
    TCHAR *sp = is_wholeline(p) ? skipindent(LocalBuffer) : LocalBuffer;
    return writebytes(sp, (size_t)(LocalBuffer + p->len - sp), wfp);
}

/* Returns 1 when the piece whose body is `sp` means nothing to the reader: no header, no
 * entry, no comment. */
static int is_stray(TCHAR *sp)
{
    return *sp != '[' && *sp != ';' && *sp != '#' && keyseparator(sp) == NULL;
}

/* Reads past the pieces that continue the key line just dealt with while they mean nothing to
 * the reader (the rest of its old value), and leaves the next piece in `LocalBuffer`. */
static void skiptail(TCHAR *LocalBuffer, FILE **rfp, piece *p)
{
    int open;

    do {
        open = p->open;
    } while (readpiece(LocalBuffer, rfp, p) > 0 && open && is_stray(skipleading(LocalBuffer)));
}

/* Copies the pieces before the header of `Section` (non-empty), dropping the header itself
 * when `Key` is null; returns 1 when the header was found and 0 at the end of the file.  A
 * failed write clears `*ok`. */
static int copytosection(TCHAR *LocalBuffer, const TCHAR *Section, const TCHAR *Key, FILE **rfp,
                         FILE **wfp, piece *p, int *ok)
{
    size_t len = strlen(Section);
    int count = 0;
    int16_t idx = -1;
    seek_result match;
    TCHAR *ep;

    while (readpiece(LocalBuffer, rfp, p) > 0) {
        match = seeksection(skipleading(LocalBuffer), Section, len, -1, &idx, &ep);
        if ((match != SEEK_FOUND || Key != NULL) && !is_blankline(LocalBuffer, p)) {
            if (is_bracketline(LocalBuffer, p) && count > 0)
                *ok &= writestr("\n", wfp);
            *ok &= writepiece(LocalBuffer, p, wfp);
            count++;
        }
        if (match == SEEK_FOUND)
            return 1;
    }
    return 0;
}

/* Copies the section's pieces (drops them when `Key` is null) up to the line of `Key` or the
 * next '[' line, which it leaves unwritten in `LocalBuffer`; returns 1 then, or 0 at the end of
 * the file.  A failed write clears `*ok`. */
static int copytokey(TCHAR *LocalBuffer, const TCHAR *Key, FILE **rfp, FILE **wfp, piece *p,
                     int *ok)
{
    size_t len = (Key != NULL) ? strlen(Key) : 0;
    int16_t idx = -1;
    seek_result found;
    TCHAR *ep;

    while (readpiece(LocalBuffer, rfp, p) > 0) {
        found = seekkey(skipleading(LocalBuffer), Key, len, -1, &idx, COMMENTS_SEARCHED, &ep);
        /* With no key (a section being deleted) only the section's end stops the copy. */
        if (found == SEEK_SECTIONEND || (found == SEEK_FOUND && Key != NULL))
            return 1;
        if (Key != NULL && !is_blankline(LocalBuffer, p))
            *ok &= writepiece(LocalBuffer, p, wfp);
    }
    return 0;
}

/* Copies the piece in `LocalBuffer` (none when its length is 0) and every further one, dropping
 * blank lines and putting a blank line before each '[' line; returns 0 on a failed write. */
static int copyrest(TCHAR *LocalBuffer, FILE **rfp, FILE **wfp, piece *p)
{
    int ok = 1;

    for (; p->len > 0; readpiece(LocalBuffer, rfp, p)) {
        if (is_blankline(LocalBuffer, p))
            continue;
        if (is_bracketline(LocalBuffer, p))
            ok &= writestr("\n", wfp);
        ok &= writepiece(LocalBuffer, p, wfp);
    }
    return ok;
}

/* Streams the INI file from `*rfp` into `*wfp` with the change made; returns 0 when a write
 * failed. */
static int rewrite(TCHAR *LocalBuffer, const TCHAR *Section, const TCHAR *Key, const TCHAR *Value,
                   FILE **rfp, FILE **wfp)
{
    piece p = {0, 0, 0};
    int ok = 1;

    if (Section != NULL && *Section != '\0' &&
        !copytosection(LocalBuffer, Section, Key, rfp, wfp, &p, &ok)) {
        if (Key != NULL && Value != NULL) {
            ok &= writestr("\n", wfp);
            ok &= writesection(LocalBuffer, Section, wfp);
            ok &= writekey(LocalBuffer, Key, Value, wfp);
        }
        return ok;
    }
    if (!copytokey(LocalBuffer, Key, rfp, wfp, &p, &ok)) {
        if (Key != NULL && Value != NULL) {
            ok &= writestr("\n", wfp);
            ok &= writekey(LocalBuffer, Key, Value, wfp);
        }
        return ok;
    }
    if (*skipleading(LocalBuffer) == '[') {
        /* The key line goes straight to the stream: LocalBuffer still holds the '[' line.  When
         * that line is a later piece of a long line, the key line goes between the pieces, where
         * the reader sees a line of its own. */
        if (Key != NULL && Value != NULL) {
            ok &= writestr(Key, wfp);
            ok &= writestr("=", wfp);
            ok &= write_quoted(Value, wfp);
            ok &= writestr("\n\n", wfp);
        }
        ok &= writepiece(LocalBuffer, &p, wfp);
        readpiece(LocalBuffer, rfp, &p);
    } else {
        /* The old key line gives way, with what is left of its old value. */
        if (Value != NULL)
            ok &= writekey(LocalBuffer, Key, Value, wfp);
        skiptail(LocalBuffer, rfp, &p);
    }
    ok &= copyrest(LocalBuffer, rfp, wfp, &p);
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

    /* The condition's text is the message that a failed assertion prints (and that the tests
     * expect), so it keeps its spelling where clang-format would space it out. */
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
