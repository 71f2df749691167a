/* RTTEST: the DOS run-time library exercised from inside DOS.
 *
 * "RTTEST <scenario> ..." runs one scenario and prints what it saw on standard output, one
 * fact per line, for test_runtime.py to compare.  The same program, copied as CHILD.COM, is
 * the child that the spawn scenario runs ("CHILD child <exit code> ..."). */
#define ASSERT_FILE "rttest"
#include <assert.h>
#include <conio.h>
#include <ctype.h>
#include <dos.h>
#include <errno.h>
#include <io.h>
#include <limits.h>
#include <process.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "../escaped.h"

extern "C" {
void test_isr(void);
int int86_checked(int intno, union REGS *in, union REGS *out);
extern char __heap_start[], __heap_end[];
extern char __image_paragraphs[];
}

/* ---- start-up ----------------------------------------------------------------------------- */

/* Far enough into BSS that a previous program's data lies there; "dirty" fills it. */
static char bss_probe[512];

/* Fills BSS and the heap with 0xAA, so that the next program loaded here starts on garbage. */
static int scenario_dirty(void)
{
    memset(bss_probe, 0xAA, sizeof bss_probe);
    memset(__heap_start, 0xAA, (size_t)(__heap_end - __heap_start));
    return 0;
}

/* Prints the argument vector and what start-up promised about registers and memory. */
static int scenario_startup(int argc, char **argv)
{
    uint16_t cs, ds, es, ss;
    uint32_t esp, flags;
    asm volatile("movw %%cs, %0\n\tmovw %%ds, %1\n\tmovw %%es, %2\n\tmovw %%ss, %3"
                 : "=r"(cs), "=r"(ds), "=r"(es), "=r"(ss));
    asm volatile("movl %%esp, %0\n\tpushfl\n\tpopl %1" : "=r"(esp), "=r"(flags));
    printf("argc=%d\n", argc);
    for (int i = 0; i < argc; i++) {
        printf("argv[%d]=", i);
        print_escaped(argv[i], (int)strlen(argv[i]));
    }
    printf("argv[argc]=%s\n", argv[argc] == 0 ? "null" : "set");
    printf("segments equal=%d\n", cs == ds && ds == es && es == ss);
    printf("esp above heap=%d below 64K=%d\n", esp > (uint32_t)__heap_end, esp < 0x10000);
    printf("df=%d\n", (int)((flags >> 10) & 1));
    uint16_t mcb_paragraphs = peek((uint16_t)(cs - 1), 3);
    printf("block paragraphs=%u image paragraphs=%u\n", mcb_paragraphs,
           (unsigned)(uintptr_t)__image_paragraphs);
    int zero = 1;
    for (size_t i = 0; i < sizeof bss_probe; i++)
        zero &= bss_probe[i] == 0;
    printf("bss zero=%d\n", zero);
    return argc;
}

/* ---- the child of the spawn scenario ------------------------------------------------------ */

/* Prints its arguments, the command tail as DOS put it in the PSP and an inherited variable,
 * then exits with the code in argv[2]. */
static int scenario_child(int argc, char **argv)
{
    uint16_t psp = dos_dataseg();
    uint8_t len = peekb(psp, 0x80);
    char tail[128];
    for (int i = 0; i < len && i < 127; i++)
        tail[i] = (char)peekb(psp, (uint16_t)(0x81 + i));
    const char *v = getenv("QRTEST");
    printf("child argc=%d argv0=%s env=%s tail=%u", argc, argv[0], v != 0 ? v : "(none)", len);
    print_escaped(tail, len);
    return argc > 2 ? atoi(argv[2]) : 0;
}

/* ---- spawnvp ------------------------------------------------------------------------------ */

/* Runs one spawnvp case and prints its result and error codes. */
static void spawn_case(const char *label, const char *name, char *const *argv)
{
    errno = 0;
    _doserrno = 0;
    int rc = spawnvp(P_WAIT, name, argv);
    int e = errno;
    printf("%s: rc=%d errno=%d doserrno=%d\n", label, rc, rc < 0 ? e : 0, rc < 0 ? _doserrno : 0);
}

/* Leaves the child room for its file but not for its image (RTTEST's image is about 2100
 * paragraphs, the file about 1300): its start-up must refuse to run. */
static void spawn_in_little_memory(char *const *argv)
{
    union REGS r;
    r.x.ax = 0x4800;
    r.x.bx = 0xFFFF;
    int86(0x21, &r, &r);
    r.x.bx = (uint16_t)(r.x.bx - 1700);
    r.x.ax = 0x4800;
    int86(0x21, &r, &r);
    uint16_t taken = r.x.ax;
    spawn_case("little memory", "CHILD.COM", argv);
    uint16_t ax = 0x4900;
    asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tint $0x21\n\tpopw %%es"
                 : "+a"(ax)
                 : "r"(taken)
                 : "memory", "cc");
}

static int scenario_spawn(void)
{
    static char a126[118], a127[119];
    memset(a126, 'a', sizeof a126 - 1);
    memset(a127, 'a', sizeof a127 - 1);
    char *via_path[] = {(char *)"CHILD.COM", (char *)"child", (char *)"7", (char *)"x", 0};
    char *code0[] = {(char *)"CHILD.COM", (char *)"child", (char *)"0", 0};
    char *code255[] = {(char *)"CHILD.COM", (char *)"child", (char *)"255", 0};
    char *tail126[] = {(char *)"CHILD.COM", (char *)"child", (char *)"1", a126, 0};
    char *tail127[] = {(char *)"CHILD.COM", (char *)"child", (char *)"1", a127, 0};
    char *bare[] = {(char *)"X", 0};
    char *tab[] = {(char *)"CHILD.COM", (char *)"child", (char *)"0", (char *)"a\t\tb", 0};

    spawn_case("path", "CHILD.COM", via_path);
    spawn_case("code0", "CHILD.COM", code0);
    spawn_case("code255", "CHILD.COM", code255);
    spawn_case("full path", "C:\\BIN\\CHILD.COM", code0);
    spawn_case("tail126", "CHILD.COM", tail126);
    spawn_case("tail127", "CHILD.COM", tail127);
    spawn_case("tab", "CHILD.COM", tab);
    spawn_case("missing", "NOSUCH.COM", bare);
    spawn_case("no extension", "CHILD", bare);
    spawn_case("directory", "BIN", bare);
    spawn_case("empty name", "", bare);
    errno = 0;
    printf("mode1: rc=%d", spawnvp(1, "CHILD.COM", code0));
    printf(" errno=%d\n", errno);
    printf("pending:");
    spawn_case("flush", "CHILD.COM", code0);
    spawn_in_little_memory(code0);
    return 0;
}

/* ---- streams ------------------------------------------------------------------------------ */

/* The length of the piece that fgets stored into buf, which was filled with 0xFF before:
 * the piece may hold NULs of its own, its terminator is the NUL that only 0xFF follows. */
static int piece_length(const char *buf, int size)
{
    int n = size - 1;
    while (n > 0 && (unsigned char)buf[n] == 0xFF)
        n--;
    return n;
}

/* Reads name in mode with fgets(size) and prints every piece that comes back. */
static void dump_pieces(const char *name, const char *mode, int size)
{
    char buf[64];
    memset(buf, 0xFF, sizeof buf);
    FILE *fp = fopen(name, mode);
    printf("read %s %s %d\n", name, mode, size);
    if (fp == 0) {
        printf("open failed errno=%d\n", errno);
        return;
    }
    while (fgets(buf, size, fp) != 0) {
        print_escaped(buf, piece_length(buf, size));
        memset(buf, 0xFF, sizeof buf);
    }
    int eof = feof(fp), err = ferror(fp);
    printf("eof=%d error=%d close=%d\n", eof, err, fclose(fp));
}

/* Writes TEXT.OUT in text mode: LFs, a lone CR, a NUL, Ctrl-Z and a 600-byte line that
 * crosses the 512-byte buffer. */
static void write_text_file(void)
{
    FILE *fp = fopen("TEXT.OUT", "wt");
    fputs("one\ntwo\n", fp);
    fputs("lone\rcr\n", fp);
    fputc('n', fp);
    fputc(0, fp);
    fputc('z', fp);
    fputc(0x1A, fp);
    fputc('\n', fp);
    for (int i = 0; i < 600; i++)
        fputc('0' + i % 10, fp);
    fputc('\n', fp);
    fprintf(fp, "last %d", 42);
    printf("write close=%d\n", fclose(fp));
}

static int scenario_text(void)
{
    write_text_file();
    dump_pieces("TEXT.OUT", "rt", 16);
    dump_pieces("EDGE.IN", "rt", 64);
    dump_pieces("EDGE.IN", "rb", 64);

    /* Binary mode moves every byte value unchanged, both ways. */
    unsigned char all[256], back[256];
    for (int i = 0; i < 256; i++)
        all[i] = (unsigned char)i;
    FILE *fp = fopen("BINARY.OUT", "wb");
    size_t wrote = fwrite(all, 1, sizeof all, fp);
    printf("binary wrote=%u close=%d\n", (unsigned)wrote, fclose(fp));
    fp = fopen("BINARY.OUT", "rb");
    size_t got = fread(back, 1, sizeof back, fp);
    printf("binary read=%u same=%d more=%d\n", (unsigned)got, memcmp(all, back, 256) == 0,
           fgetc(fp));
    fclose(fp);

    /* rewind starts over and clears the end-of-file flag. */
    char first[16], again[16];
    fp = fopen("TEXT.OUT", "rt");
    fgets(first, sizeof first, fp);
    while (fgetc(fp) != EOF) {
    }
    int eof_before = feof(fp);
    rewind(fp);
    fgets(again, sizeof again, fp);
    printf("rewind eof before=%d after=%d same=%d\n", eof_before, feof(fp),
           strcmp(first, again) == 0);
    fclose(fp);
    return 0;
}

/* write() straight to a handle: the count written, or -1 where DOS refuses (handle 99 is
 * none), whether the refused run is plain text or the CR LF of a line feed. */
static void write_cases(void)
{
    static const struct {
        const char *label;
        int handle;
        const char *text;
    } cases[] = {
        {"stdout", 1, "ok\n"}, {"bad handle", 99, "abc"}, {"bad handle at LF", 99, "\nabc"}};
    for (const auto &c : cases) {
        fflush(stdout);
        int r = write(c.handle, c.text, (unsigned)strlen(c.text));
        printf("write %s=%d\n", c.label, r);
    }
}

/* Opening, closing, removing and renaming, and their error results. */
static int scenario_files(void)
{
    FILE *fp;
    errno = 0;
    fp = fopen("NOSUCH.TXT", "rt");
    printf("open missing=%d errno=%d\n", fp != 0, errno);
    errno = 0;
    fp = fopen("TEXT.OUT", "a");
    printf("open mode a=%d errno=%d\n", fp != 0, errno);
    errno = 0;
    fp = fopen("TEXT.OUT", "r+");
    printf("open mode r+=%d errno=%d\n", fp != 0, errno);

    FILE *f1 = fopen("F1.TMP", "wt"), *f2 = fopen("F2.TMP", "wt"), *f3 = fopen("F3.TMP", "wt");
    errno = 0;
    FILE *f4 = fopen("F4.TMP", "wt");
    printf("three open=%d fourth=%d errno=%d\n", f1 && f2 && f3, f4 != 0, errno);
    fputs("old", f1);
    fputs("new", f2);
    fclose(f1);
    fclose(f2);
    fclose(f3);
    /* Closed again: DOSBox-X sometimes crashes when a program ends with a file open. */
    FILE *again = fopen("F3.TMP", "rt");
    printf("reopen after close=%d\n", again != 0);
    if (again != 0)
        fclose(again);
    errno = 0;
    int r = rename("F2.TMP", "F1.TMP");
    printf("rename onto existing=%d errno=%d\n", r, errno);
    printf("remove=%d\n", remove("F1.TMP"));
    printf("rename=%d\n", rename("F2.TMP", "F1.TMP"));
    errno = 0;
    r = remove("F2.TMP");
    printf("remove missing=%d errno=%d\n", r, errno);
    errno = 0;
    fp = fopen("F1.TMP", "rt");
    r = fputc('x', fp);
    printf("read-only write=%d error=%d\n", r, ferror(fp));
    fclose(fp);
    write_cases();
    return 0;
}

/* Writes far more than the nearly full drive holds: the failure must show at fclose. */
static int scenario_full(void)
{
    FILE *fp = fopen("FULL.OUT", "wt");
    int puts_failed = 0;
    if (fp == 0) {
        printf("open failed errno=%d\n", errno);
        return 1;
    }
    for (int i = 0; i < 200; i++)
        puts_failed |= fputs("0123456789012345678901234567890123456789\n", fp) == EOF;
    int err = ferror(fp);
    printf("fputs failed=%d error=%d close=%d\n", puts_failed, err, fclose(fp));
    printf("remove full=%d\n", remove("FULL.OUT"));
    fp = fopen("SMALL.OUT", "wt");
    fputs("fits\n", fp);
    printf("small close=%d\n", fclose(fp));
    return 0;
}

/* ---- formatting ---------------------------------------------------------------------------- */

static int scenario_printf(void)
{
    char buf[32];
    printf("%%s [%s] [%5s] [%-5s] [%.2s] [%.5s]\n", "abc", "abc", "abc", "abc", "ab");
    printf("%%d [%d] [%d] [%d] [%d] [%i]\n", 0, 42, -42, INT_MIN, INT_MAX);
    printf("%%d width [%5d] [%-5d] [%05d] [%05d] [%3d]\n", 42, 42, 42, -42, 12345);
    /* C ignores '0' beside '-', and an unknown conversion comes out as it stands; the
     * compiler warns of both, hence the format in a variable. */
    const char *unusual = "%%d ignored zero [%-05d] unknown [%q] [%5q]\n";
    printf(unusual, 42);
    printf("%%u [%u] [%u]\n", 0u, 4294967295u);
    printf("%%lu [%lu] [%lu] [%10lu]\n", 0ul, 4294967295ul, 123456ul);
    printf("%%ld [%ld] [%ld]\n", -2147483647L - 1, 2147483647L);
    printf("%%x [%x] [%X] [%lx] [%04x] [%x]\n", 0xbeefu, 0xbeefu, 0xdeadbeeful, 0xau, 0u);
    printf("%%c [%c] [%3c] [%-3c]\n", 'q', 'r', 's');
    printf("%%%% [%%]\n");
    printf("%%h [%hd] [%hu] [%hx]\n", (short)-2, (unsigned short)65535, (unsigned short)0xbeef);

    int n = snprintf(buf, 5, "%s", "abcdefgh");
    printf("snprintf 5 -> [%s] %d\n", buf, n);
    strcpy(buf, "keep");
    n = snprintf(buf, 0, "%d", 12345);
    printf("snprintf 0 -> [%s] %d\n", buf, n);
    n = sprintf(buf, "%lu", 1234567ul);
    printf("sprintf -> [%s] %d\n", buf, n);
    return 0;
}

/* Prints sscanf's result and the value it stored (or "-" for none). */
static void scan_case(const char *input, const char *fmt)
{
    unsigned v = 0xFFFF;
    int r = sscanf(input, fmt, &v);
    printf("sscanf [%s] [%s] -> %d", input, fmt, r);
    if (r == 1)
        printf(" %u\n", v);
    else
        printf(" -\n");
}

static int scenario_scan(void)
{
    scan_case("0x61", "0x%x");
    scan_case("0x1FF", "0x%x");
    scan_case("0xZZ", "0x%x");
    scan_case("61", "0x%x");
    scan_case("0x", "0x%x");
    scan_case("", "0x%x");
    scan_case(" -42", "%d");
    scan_case("4294967295", "%lu");
    scan_case("ff", "%x");
    scan_case("12345", "%3d");
    int a = 0, b = 0;
    char word[8];
    int r = sscanf("12 ff rest", "%d %x %7s", &a, &b, word);
    printf("sscanf three -> %d %d %d %s\n", r, a, b, word);

    /* strtol: bases, signs, the end pointer and the clamp. */
    const char *inputs[] = {"0x1A",         "077", "  -12abc", "99999999999",
                            "-99999999999", "",    "0x",       "z"};
    int bases[] = {0, 0, 10, 10, 10, 10, 16, 36};
    for (int i = 0; i < 8; i++) {
        char *end;
        errno = 0;
        long v = strtol(inputs[i], &end, bases[i]);
        printf("strtol [%s] %d -> %ld end=%d errno=%d\n", inputs[i], bases[i], v,
               (int)(end - inputs[i]), errno);
    }
    errno = 0;
    printf("strtoul max -> %lu errno=%d\n", strtoul("4294967295", 0, 10), errno);
    return 0;
}

static int scenario_strings(void)
{
    char s[] = "\\-launch/x";
    const char *first = strtok(s, "\\-/");
    const char *second = strtok(0, "\\-/");
    const char *third = strtok(0, "\\-/");
    printf("strtok [%s] [%s] %s\n", first, second, third == 0 ? "null" : third);
    char only[] = "--";
    printf("strtok delimiters only %s\n", strtok(only, "-") == 0 ? "null" : "token");
    printf("stricmp %d %d %d\n", stricmp("LAUNCH", "launch"), stricmp("a", "B") < 0,
           stricmp("launcher", "launch") > 0);
    printf("strnicmp %d %d %d\n", strnicmp("ABC", "abd", 2), strnicmp("x", "y", 0),
           strnicmp("ab", "ABC", 3) < 0);
    char m[] = "abcdefgh";
    memmove(m + 2, m, 5);
    printf("memmove up [%s]\n", m);
    memmove(m, m + 3, 5);
    printf("memmove down [%s]\n", m);
    char pad[6];
    memset(pad, 'x', sizeof pad);
    strncpy(pad, "ab", 5);
    printf("strncpy %d %d %c\n", pad[2] == 0, pad[4] == 0, pad[5]);
    printf("strrchr [%s] strstr [%s] strspn %u strcspn %u\n", strrchr("a.b.c", '.'),
           strstr("config.cfg", "cfg"), (unsigned)strspn("--x", "-"),
           (unsigned)strcspn("key=v", "=:"));
    printf("ctype %d %d %d %c %c\n", isspace('\t'), isxdigit('G'), isdigit('7'), toupper('q'),
           tolower('Q'));
    return 0;
}

/* ---- DOS services -------------------------------------------------------------------------- */

/* The offset of the current disk transfer area. */
static uint16_t dta_offset(void)
{
    union REGS r;
    r.x.ax = 0x2F00;
    int86(0x21, &r, &r);
    return r.x.bx;
}

/* Looks for each name given with attribute mask 2 (hidden) and prints what was found. */
static int scenario_find(int argc, char **argv)
{
    for (int i = 2; i < argc; i++) {
        struct find_t f;
        memset(&f, 0, sizeof f);
        uint16_t before = dta_offset();
        unsigned rc = _dos_findfirst(argv[i], _A_HIDDEN, &f);
        uint16_t after = dta_offset();
        printf("%s: rc=%u", argv[i], rc);
        if (rc == 0)
            printf(" name=%s attrib=%02x size=%lu", f.name, (unsigned)(uint8_t)f.attrib,
                   (unsigned long)f.size);
        printf(" dta kept=%d\n", before == after);
    }
    return 0;
}

/* getvect/setvect round trip, the table read directly, and int86 through a hostile routine. */
static int scenario_vector(void)
{
    const int vec = 0x66;
    farptr_t old = getvect(vec);
    farptr_t mine = isr_farptr(test_isr);
    printf("old matches table=%d\n",
           peek(0, vec * 4) == FP_OFF(old) && peek(0, vec * 4 + 2) == FP_SEG(old));
    setvect(vec, mine);
    printf("set readback=%d table=%d\n", getvect(vec) == mine,
           peek(0, vec * 4) == FP_OFF(mine) && peek(0, vec * 4 + 2) == FP_SEG(mine));
    printf("isr segment is cs=%d offset=%d\n", FP_SEG(mine) == dos_dataseg(),
           FP_OFF(mine) == (uint16_t)(uintptr_t)test_isr);

    for (uint16_t ax = 0x1000; ax <= 0x1001; ax++) {
        union REGS in, out;
        in.x.ax = ax;
        in.x.bx = 0x2000;
        in.x.cx = 0x3000;
        in.x.dx = 0x4000;
        in.x.si = 0x5000;
        in.x.di = 0x6000;
        int wrong = int86_checked(vec, &in, &out);
        printf("int86 wrong=%d ax=%04x bx=%04x cx=%04x dx=%04x si=%04x di=%04x cflag=%d "
               "flags.cf=%d\n",
               wrong, out.x.ax, out.x.bx, out.x.cx, out.x.dx, out.x.si, out.x.di, out.x.cflag != 0,
               out.x.flags & 1);
        int rc = int86(vec, &in, &in);
        printf("int86 returns ax=%d\n", rc == in.x.ax);
    }

    setvect(vec, old);
    printf("restored=%d\n", getvect(vec) == old);

    static volatile uint16_t word;
    word = 0x1234;
    uint16_t seg = dos_dataseg();
    uint16_t off = (uint16_t)(uintptr_t)&word;
    poke(seg, off, 0xABCD);
    pokeb(seg, off, 0x11);
    printf("poke/peek word=%04x peek=%04x peekb=%02x\n", word, peek(seg, off), peekb(seg, off + 1));
    printf("linear=%d\n", linear_address((const void *)&word) == (uint32_t)seg * 16 + off);
    return 0;
}

/* Fills the heap with 1000-byte blocks until malloc gives null, checks them and frees. */
static int scenario_heap(void)
{
    char *blocks[64];
    int n = 0;
    while (n < 64 && (blocks[n] = (char *)malloc(1000)) != 0) {
        memset(blocks[n], n + 1, 1000);
        n++;
    }
    int inside = 1, intact = 1;
    for (int i = 0; i < n; i++) {
        inside &= blocks[i] >= __heap_start && blocks[i] + 1000 <= __heap_end;
        for (int k = 0; k < 1000; k++)
            intact &= blocks[i][k] == (char)(i + 1);
    }
    printf("heap bytes=%u blocks=%d inside=%d intact=%d errno=%d\n",
           (unsigned)(__heap_end - __heap_start), n, inside, intact, errno);
    for (int i = 0; i < n; i += 2)
        free(blocks[i]);
    for (int i = 1; i < n; i += 2)
        free(blocks[i]);
    char *big = (char *)malloc((size_t)(__heap_end - __heap_start) - 64);
    printf("after free all: big=%d\n", big != 0);
    free(big);
    printf("too big=%d zero=%d free null ok\n",
           malloc((size_t)(__heap_end - __heap_start) + 1) != 0, malloc(0) != 0);
    free(0);
    return 0;
}

/* Standard error goes to the console even when standard output is redirected; the test
 * points handle 2 at handle 1's file so that the message can be read back. */
static int scenario_assert(int argc)
{
    union REGS r;
    r.x.ax = 0x4600;
    r.x.bx = 1;
    r.x.cx = 2;
    int86(0x21, &r, &r);
    printf("before\n");
    assert(argc == 99); /* the failing assertion */
    printf("after\n");
    return 0;
}

/* exit writes out what is still buffered, in files too. */
static int scenario_exit(void)
{
    FILE *fp = fopen("EXIT.OUT", "wt");
    fputs("unclosed\n", fp);
    printf("no newline");
    exit(5);
}

/* A key put into the BIOS buffer comes back from getch, and kbhit sees it first. */
static int scenario_keys(void)
{
    union REGS r;
    r.x.ax = 0x0500;
    r.x.cx = 0x1071; /* scan code of Q, 'q' */
    int86(0x16, &r, &r);
    int before = kbhit();
    int key = getch();
    printf("kbhit=%d getch=%c kbhit after=%d\n", before, key, kbhit());
    return 0;
}

int main(int argc, char **argv)
{
    const char *s = argc > 1 ? argv[1] : "";
    if (stricmp(s, "dirty") == 0)
        return scenario_dirty();
    if (stricmp(s, "startup") == 0)
        return scenario_startup(argc, argv);
    if (stricmp(s, "child") == 0)
        return scenario_child(argc, argv);
    if (stricmp(s, "spawn") == 0)
        return scenario_spawn();
    if (stricmp(s, "text") == 0)
        return scenario_text();
    if (stricmp(s, "files") == 0)
        return scenario_files();
    if (stricmp(s, "full") == 0)
        return scenario_full();
    if (stricmp(s, "printf") == 0)
        return scenario_printf();
    if (stricmp(s, "scan") == 0)
        return scenario_scan();
    if (stricmp(s, "strings") == 0)
        return scenario_strings();
    if (stricmp(s, "find") == 0)
        return scenario_find(argc, argv);
    if (stricmp(s, "vector") == 0)
        return scenario_vector();
    if (stricmp(s, "heap") == 0)
        return scenario_heap();
    if (stricmp(s, "assert") == 0)
        return scenario_assert(argc);
    if (stricmp(s, "exit") == 0)
        return scenario_exit();
    if (stricmp(s, "keys") == 0)
        return scenario_keys();
    printf("unknown scenario [%s]\n", s);
    return 100;
}
