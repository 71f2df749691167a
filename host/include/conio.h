/* Console keys, on the host: read from the simulated DOS's key queue (dossim.h). */
#ifndef QR_CONIO_H
#define QR_CONIO_H
#ifdef __cplusplus
extern "C" {
#endif
int getch(void); /* INT 21h 07h: one key, no echo */
int kbhit(void); /* INT 21h 0Bh */
#ifdef __cplusplus
}
#endif
#endif
