/* Fixed-width integers for the real-mode target: -m16 code keeps the i386 sizes. */
#ifndef QR_STDINT_H
#define QR_STDINT_H
typedef signed char int8_t;
typedef unsigned char uint8_t;
typedef short int16_t;
typedef unsigned short uint16_t;
typedef int int32_t;
typedef unsigned int uint32_t;
typedef long long int64_t;
typedef unsigned long long uint64_t;
typedef unsigned int uintptr_t;
typedef int intptr_t;
#define INT16_MAX  32767
#define INT16_MIN  (-32767 - 1)
#define UINT16_MAX 65535
#define INT32_MAX  2147483647
#define INT32_MIN  (-2147483647 - 1)
#define UINT32_MAX 4294967295U
#endif
