/* Child programs, on the host: recorded by the simulated DOS (dossim.h), which plays the game
 * through a hook the test sets. */
#ifndef QR_PROCESS_H
#define QR_PROCESS_H
#ifdef __cplusplus
extern "C" {
#endif
#define P_WAIT 0
/* Runs argv as a child and waits (mode P_WAIT only).  The name is tried as typed, then in
 * every PATH directory; no extension is added.  Returns the child's exit code, or -1 with
 * errno set (ENOENT not found, E2BIG command tail over 126 characters, ENOMEM no memory,
 * EINVAL bad mode). */
int spawnvp(int mode, const char *path, char *const argv[]);
#ifdef __cplusplus
}
#endif
#endif
