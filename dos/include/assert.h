/* A failed assertion prints "Assertion failed: <expr>, file <name>, line <n>" on stderr and
 * aborts.  A module may name itself by defining ASSERT_FILE before including this header. */
#ifndef QR_ASSERT_H
#define QR_ASSERT_H
#ifdef __cplusplus
extern "C" {
#endif
void __assertfail(const char *expr, const char *file, int line) __attribute__((noreturn));
#ifdef __cplusplus
}
#endif
#endif
#undef assert
#ifdef ASSERT_FILE
#define QR_ASSERT_FILE ASSERT_FILE
#else
#define QR_ASSERT_FILE __FILE__
#endif
#ifdef NDEBUG
#define assert(e) ((void)0)
#else
#define assert(e) ((e) ? (void)0 : __assertfail(#e, QR_ASSERT_FILE, __LINE__))
#endif
