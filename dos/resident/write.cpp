/* write(): text straight to a DOS handle, with no stream, so a program can still write once
 * its streams are released (io.h). */
#include <io.h>
#include <stdint.h>

/* INT 21h 40h: n bytes at buf to handle; how many went out, or -1 when DOS refused. */
static int32_t put(uint16_t handle, const char *buf, uint16_t n)
{
    uint16_t ax = 0x4000;
    uint8_t refused;
    asm volatile("int $0x21\n\t"
                 "setc %1"
                 : "+a"(ax), "=qm"(refused)
                 : "b"(handle), "c"(n), "d"((uint16_t)(uintptr_t)buf)
                 : "memory", "cc");
    return refused ? -1 : ax;
}

/* One INT 21h 40h per run of bytes up to a LF, one per CR LF.  Offsets and counts fit 16 bits
 * in our one segment. */
extern "C" int write(int handle, const void *buf, unsigned n)
{
    const char *start = (const char *)buf;
    const char *end = start + (uint16_t)n;
    const char *p = start;
    while (p < end) {
        const char *run = p;
        while (p < end && *p != '\n')
            p++;
        /* At a LF: it goes out as CR LF, and counts once both are written. */
        uint16_t want = p > run ? (uint16_t)(p - run) : 2;
        int32_t out = put((uint16_t)handle, p > run ? run : "\r\n", want);
        if (out < 0)
            return run > start ? (int)(run - start) : -1;
        p = p > run ? run + out : p + (out == 2); /* a full disk takes fewer */
        if (out != want)
            break;
    }
    return (int)(p - start);
}
