#ifndef QR_CONIO_H
#define QR_CONIO_H
#ifdef __cplusplus
extern "C" {
#endif
int getch(void); /* INT 21h 07h: one key, no echo */
int kbhit(void); /* INT 21h 0Bh */
/* 1 when DOS handle `handle` is the console device (not a file, NUL or another device): for
 * standard input, whether keys come from the keyboard; for standard output, whether the user
 * sees what is written there. */
int isconsole(int handle);
/* Writes s to the console device itself (CON), each LF as CR LF, whatever standard output has
 * been redirected to; returns the bytes of s written, or -1 when the console cannot be opened. */
int cputs(const char *s);
#ifdef __cplusplus
}
#endif
#endif
