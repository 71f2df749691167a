#ifndef QR_PROCESS_H
#define QR_PROCESS_H
#ifdef __cplusplus
extern "C" {
#endif
#define P_WAIT 0
/* Runs argv as a child and waits (mode P_WAIT only).  The name is tried as typed, then in
 * every PATH directory; no extension is added.  Returns the child's exit code, or -1 with
 * errno set (ENOENT not found, E2BIG command tail over 126 characters, ENOMEM no memory,
 * EINVAL bad mode).  It gives a transient part (dos/com.ld) back to DOS before the child is
 * loaded like spawnvp_last, yet returns to its caller: only a program without one may call it. */
int spawnvp(int mode, const char *path, char *const argv[]);
/* Runs argv as spawnvp(P_WAIT, ...) does, as the program's last act: then it ends the program
 * with the exit status that after() returns for spawnvp's result (a failure to prepare the run
 * included).  In a program with a transient part (dos/com.ld) that part is given back to DOS
 * before the child is loaded, so after() and all it reaches must be resident, and no code that
 * called spawnvp_last runs again.  The host's build returns after's status instead. */
int spawnvp_last(const char *path, char *const argv[], int (*after)(int result));
/* The program that the last spawnvp or spawnvp_last ran or tried to run: the file found for
 * it (along PATH when not where the name as typed leads), or the name as typed when none was
 * found.  Resident: after() may name it. */
const char *spawn_program(void);
#ifdef __cplusplus
}
#endif
#endif
