// Placeholder bodies until the reader lands: every read yields its default.
#include "ini/ini.h"
#include <stdio.h>
#include <string.h>

int16_t ini_gets(const TCHAR *, const TCHAR *Key, const TCHAR *DefValue, TCHAR *Buffer,
                 int16_t BufferSize, const TCHAR *)
{
    if (Buffer == NULL || BufferSize <= 0 || Key == NULL)
        return 0;
    strncpy(Buffer, DefValue, BufferSize);
    Buffer[BufferSize - 1] = '\0';
    return (int16_t)strlen(Buffer);
}

int32_t ini_getl(const TCHAR *, const TCHAR *, int32_t DefValue, const TCHAR *)
{
    return DefValue;
}

int16_t ini_getsection(int16_t, TCHAR *Buffer, int16_t BufferSize, const TCHAR *)
{
    if (Buffer != NULL && BufferSize > 0)
        Buffer[0] = '\0';
    return 0;
}

int16_t ini_getkey(const TCHAR *, int16_t, TCHAR *Buffer, int16_t BufferSize, const TCHAR *)
{
    if (Buffer != NULL && BufferSize > 0)
        Buffer[0] = '\0';
    return 0;
}

int ini_puts(const TCHAR *, const TCHAR *, const TCHAR *, const TCHAR *)
{
    return 0;
}

int ini_putl(const TCHAR *, const TCHAR *, int32_t, const TCHAR *)
{
    return 0;
}
