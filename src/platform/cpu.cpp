// The processor features, from the C library's own record of them.
#include "platform/cpu.h"

#include <sched.h>

#if defined(__x86_64__) && __has_include(<sys/platform/x86.h>)
// The header is written for C; its one word C++ lacks is bool's C name.
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool

bool CpuHasAvx2() { return CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(POPCNT); }
bool CpuHasAvx512bw() { return CPU_FEATURE_ACTIVE(AVX512BW) && CPU_FEATURE_ACTIVE(POPCNT); }

#elif defined(__x86_64__)

bool CpuHasAvx2() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt"); }
bool CpuHasAvx512bw() { return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("popcnt"); }

#else

bool CpuHasAvx2() { return false; }
bool CpuHasAvx512bw() { return false; }

#endif

int CpuCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    const int n = CPU_COUNT(&set);
    return n > 0 ? n : 1;
}
