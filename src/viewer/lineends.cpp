// The line-end scans, 64 bytes at a time with AVX-512 or 32 with AVX2 where
// the processor has them, else 16 at a time with SSE2, else byte by byte.
// The results never depend on which way was taken.
#include "viewer/lineends.h"

#include <atomic>
#include <cstring>

#include "platform/cpu.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define KALVO_X86 1
#else
#define KALVO_X86 0
#endif

namespace {

// Widest vectors allowed (tests lower it to run the narrower ways too).
std::atomic<int> vectorLimit{3};

uint64_t CountScalar(const uint8_t* p, size_t from, size_t n) {
    uint64_t count = 0;
    for (size_t i = from; i < n; ++i) {
        if (p[i] == kLF) {
            ++count;
        } else if (p[i] == kCR) {
            if (i + 1 >= n || p[i + 1] != kLF) ++count;
        }
    }
    return count;
}

#if KALVO_X86

bool HasAvx2() {
    static const bool has = CpuHasAvx2();
    return has && vectorLimit.load(std::memory_order_relaxed) >= 2;
}

bool HasSse2() { return vectorLimit.load(std::memory_order_relaxed) >= 1; }

// Sum of the 32 byte counters of acc (each at most 255).
__attribute__((target("avx2"))) uint64_t SumBytes(__m256i acc) {
    const __m256i sums = _mm256_sad_epu8(acc, _mm256_setzero_si256());
    return static_cast<uint64_t>(_mm256_extract_epi64(sums, 0)) + static_cast<uint64_t>(_mm256_extract_epi64(sums, 1)) +
           static_cast<uint64_t>(_mm256_extract_epi64(sums, 2)) + static_cast<uint64_t>(_mm256_extract_epi64(sums, 3));
}

// Counts CR and LF bytes less the CR LF pairs, for the vectors whose next
// byte is still inside the range; the rest is left to the scalar tail. Past
// the first CR the counts gather in byte counters, emptied before they can
// overflow, with no branch on the CR: files that mix their line ends would
// mispredict it.
__attribute__((target("avx2,popcnt"))) uint64_t CountAvx2(const uint8_t* p, size_t n, size_t* done) {
    const __m256i cr = _mm256_set1_epi8(static_cast<char>(kCR));
    const __m256i lf = _mm256_set1_epi8(static_cast<char>(kLF));
    uint64_t ends = 0;
    uint64_t pairs = 0;
    size_t i = 0;
    // Most text holds no CR at all: until the first one, the LFs alone are
    // the line ends, and no pair can cross into what went before.
    for (; i + 64 <= n; i += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
        if (!_mm256_testz_si256(_mm256_or_si256(_mm256_cmpeq_epi8(a, cr), _mm256_cmpeq_epi8(b, cr)),
                                _mm256_set1_epi8(-1))) {
            break;
        }
        ends += static_cast<uint64_t>(_mm_popcnt_u32(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, lf))))) +
                static_cast<uint64_t>(_mm_popcnt_u32(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, lf)))));
    }
    while (i + 65 <= n) {
        // Two vectors a round, at most 255 rounds before the counters are emptied.
        size_t rounds = (n - 1 - i) / 64;
        if (rounds > 255) rounds = 255;
        __m256i endsA = _mm256_setzero_si256(), endsB = endsA, pairsA = endsA, pairsB = endsA;
        for (size_t r = 0; r < rounds; ++r, i += 64) {
            const __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
            const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 1));
            const __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
            const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 33));
            const __m256i cr0 = _mm256_cmpeq_epi8(a0, cr);
            const __m256i cr1 = _mm256_cmpeq_epi8(a1, cr);
            endsA = _mm256_sub_epi8(endsA, _mm256_or_si256(cr0, _mm256_cmpeq_epi8(a0, lf)));
            endsB = _mm256_sub_epi8(endsB, _mm256_or_si256(cr1, _mm256_cmpeq_epi8(a1, lf)));
            pairsA = _mm256_sub_epi8(pairsA, _mm256_and_si256(cr0, _mm256_cmpeq_epi8(b0, lf)));
            pairsB = _mm256_sub_epi8(pairsB, _mm256_and_si256(cr1, _mm256_cmpeq_epi8(b1, lf)));
        }
        ends += SumBytes(endsA) + SumBytes(endsB);
        pairs += SumBytes(pairsA) + SumBytes(pairsB);
    }
    *done = i;
    return ends - pairs;
}

bool HasAvx512() {
    static const bool has = CpuHasAvx512bw();
    return has && vectorLimit.load(std::memory_order_relaxed) >= 3;
}

// The same with 64-byte vectors and mask registers: a CR LF pair is a CR
// bit with the next bit of the LF mask set, the last bit looking at the
// byte after the vector.
__attribute__((target("avx512bw,popcnt"))) uint64_t CountAvx512(const uint8_t* p, size_t n, size_t* done) {
    const __m512i cr = _mm512_set1_epi8(static_cast<char>(kCR));
    const __m512i lf = _mm512_set1_epi8(static_cast<char>(kLF));
    uint64_t count = 0;
    size_t i = 0;
    // Most text holds no CR at all: until the first one, the LFs alone are
    // the line ends, and no pair can cross into what went before.
    for (; i + 128 <= n; i += 128) {
        const __m512i a = _mm512_loadu_si512(p + i);
        const __m512i b = _mm512_loadu_si512(p + i + 64);
        if (_mm512_cmpeq_epi8_mask(a, cr) | _mm512_cmpeq_epi8_mask(b, cr)) break;
        count += static_cast<uint64_t>(_mm_popcnt_u64(_mm512_cmpeq_epi8_mask(a, lf))) +
                 static_cast<uint64_t>(_mm_popcnt_u64(_mm512_cmpeq_epi8_mask(b, lf)));
    }
    // Two vectors a round; the second's LF mask completes the first's pairs.
    for (; i + 129 <= n; i += 128) {
        const __m512i a = _mm512_loadu_si512(p + i);
        const __m512i b = _mm512_loadu_si512(p + i + 64);
        const uint64_t lfA = _mm512_cmpeq_epi8_mask(a, lf);
        const uint64_t crA = _mm512_cmpeq_epi8_mask(a, cr);
        const uint64_t lfB = _mm512_cmpeq_epi8_mask(b, lf);
        const uint64_t crB = _mm512_cmpeq_epi8_mask(b, cr);
        // No branch on the CR: files that mix their line ends would
        // mispredict it at every other vector.
        const uint64_t nextA = (lfA >> 1) | (lfB << 63);
        const uint64_t nextB = (lfB >> 1) | (static_cast<uint64_t>(p[i + 128] == kLF) << 63);
        count += static_cast<uint64_t>(_mm_popcnt_u64(lfA | (crA & ~nextA))) +
                 static_cast<uint64_t>(_mm_popcnt_u64(lfB | (crB & ~nextB)));
    }
    for (; i + 65 <= n; i += 64) {
        const __m512i a = _mm512_loadu_si512(p + i);
        const uint64_t lfMask = _mm512_cmpeq_epi8_mask(a, lf);
        const uint64_t crMask = _mm512_cmpeq_epi8_mask(a, cr);
        const uint64_t nextLf = (lfMask >> 1) | (static_cast<uint64_t>(p[i + 64] == kLF) << 63);
        count += static_cast<uint64_t>(_mm_popcnt_u64(lfMask | (crMask & ~nextLf)));
    }
    *done = i;
    return count;
}

uint64_t CountSse2(const uint8_t* p, size_t n, size_t* done) {
    const __m128i cr = _mm_set1_epi8(static_cast<char>(kCR));
    const __m128i lf = _mm_set1_epi8(static_cast<char>(kLF));
    uint64_t ends = 0;
    uint64_t pairs = 0;
    size_t i = 0;
    for (; i + 17 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        const __m128i isCr = _mm_cmpeq_epi8(a, cr);
        const __m128i isLf = _mm_cmpeq_epi8(a, lf);
        const __m128i nextLf = _mm_cmpeq_epi8(b, lf);
        ends += static_cast<uint64_t>(__builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(isCr, isLf)))));
        pairs += static_cast<uint64_t>(__builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(isCr, nextLf)))));
    }
    *done = i;
    return ends - pairs;
}

__attribute__((target("avx2"))) size_t FindEitherAvx2(const uint8_t* p, size_t n, uint8_t x, uint8_t y) {
    const __m256i vx = _mm256_set1_epi8(static_cast<char>(x));
    const __m256i vy = _mm256_set1_epi8(static_cast<char>(y));
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const auto m = static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(a, vx), _mm256_cmpeq_epi8(a, vy))));
        if (m) return i + static_cast<size_t>(__builtin_ctz(m));
    }
    for (; i < n; ++i) {
        if (p[i] == x || p[i] == y) return i;
    }
    return n;
}

size_t FindEitherSse2(const uint8_t* p, size_t n, uint8_t x, uint8_t y) {
    const __m128i vx = _mm_set1_epi8(static_cast<char>(x));
    const __m128i vy = _mm_set1_epi8(static_cast<char>(y));
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const auto m = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(a, vx), _mm_cmpeq_epi8(a, vy))));
        if (m) return i + static_cast<size_t>(__builtin_ctz(m));
    }
    for (; i < n; ++i) {
        if (p[i] == x || p[i] == y) return i;
    }
    return n;
}

__attribute__((target("avx2"))) size_t FindLastAvx2(const uint8_t* p, size_t n) {
    const __m256i cr = _mm256_set1_epi8(static_cast<char>(kCR));
    const __m256i lf = _mm256_set1_epi8(static_cast<char>(kLF));
    size_t end = n;
    while (end >= 32) {
        const size_t at = end - 32;
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at));
        const auto m = static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(a, cr), _mm256_cmpeq_epi8(a, lf))));
        if (m) return at + 31 - static_cast<size_t>(__builtin_clz(m));
        end = at;
    }
    while (end > 0) {
        --end;
        if (IsLineEndByte(p[end])) return end;
    }
    return n;
}

size_t FindLastSse2(const uint8_t* p, size_t n) {
    const __m128i cr = _mm_set1_epi8(static_cast<char>(kCR));
    const __m128i lf = _mm_set1_epi8(static_cast<char>(kLF));
    size_t end = n;
    while (end >= 16) {
        const size_t at = end - 16;
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        const auto m = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(a, cr), _mm_cmpeq_epi8(a, lf))));
        if (m) return at + 31 - static_cast<size_t>(__builtin_clz(m));
        end = at;
    }
    while (end > 0) {
        --end;
        if (IsLineEndByte(p[end])) return end;
    }
    return n;
}

#endif

}  // namespace

uint64_t CountLineEnds(const uint8_t* p, size_t n, bool prevCR) {
    if (n == 0) return 0;
    size_t done = 0;
    uint64_t count = 0;
#if KALVO_X86
    if (HasAvx512()) {
        count = CountAvx512(p, n, &done);
    } else if (HasAvx2()) {
        count = CountAvx2(p, n, &done);
    } else if (HasSse2()) {
        count = CountSse2(p, n, &done);
    }
#endif
    count += CountScalar(p, done, n);
    if (prevCR && p[0] == kLF) --count;
    return count;
}

size_t FindLineEndByte(const uint8_t* p, size_t n) { return FindEitherByte(p, n, kCR, kLF); }

size_t FindLastLineEndByte(const uint8_t* p, size_t n) {
#if KALVO_X86
    if (HasAvx2()) return FindLastAvx2(p, n);
    if (HasSse2()) return FindLastSse2(p, n);
#endif
    {
        for (size_t i = n; i > 0; --i) {
            if (IsLineEndByte(p[i - 1])) return i - 1;
        }
        return n;
    }
}

size_t FindEitherByte(const uint8_t* p, size_t n, uint8_t a, uint8_t b) {
    if (a == b) {
        const void* hit = std::memchr(p, a, n);
        return hit ? static_cast<size_t>(static_cast<const uint8_t*>(hit) - p) : n;
    }
#if KALVO_X86
    if (HasAvx2()) return FindEitherAvx2(p, n, a, b);
    if (HasSse2()) return FindEitherSse2(p, n, a, b);
#endif
    for (size_t i = 0; i < n; ++i) {
        if (p[i] == a || p[i] == b) return i;
    }
    return n;
}

void LimitLineEndVectors(int level) { vectorLimit.store(level); }
