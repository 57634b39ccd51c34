// Fast scans of a byte range for the line-end bytes CR (13) and LF (10):
// counting line ends with CR LF taken once, and finding the first or last
// line-end byte. Every scan of the viewer and the line counter rests on these.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint8_t kCR = 13;
constexpr uint8_t kLF = 10;

inline bool IsLineEndByte(uint8_t b) { return b == kCR || b == kLF; }

// Line ends in p[0, n): every CR and every LF, less one for each LF that
// follows a CR. prevCR says whether the byte before p[0] was a CR (so a
// leading LF completes that line end and adds nothing).
uint64_t CountLineEnds(const uint8_t* p, size_t n, bool prevCR);

// Index of the first CR or LF in p[0, n), or n when there is none.
size_t FindLineEndByte(const uint8_t* p, size_t n);

// Index of the last CR or LF in p[0, n), or n when there is none.
size_t FindLastLineEndByte(const uint8_t* p, size_t n);

// Index of the first byte equal to a or b in p[0, n), or n.
size_t FindEitherByte(const uint8_t* p, size_t n, uint8_t a, uint8_t b);

// The widest vectors the scans may use: 3 AVX-512, 2 AVX2, 1 SSE2, 0 none
// (the processor may offer less). Tests run every way with it.
void LimitLineEndVectors(int level);
