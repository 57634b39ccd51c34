// Finding line ends far from the read window: big reads straight from the
// file, scanned with the vector scans the line count uses, and the holes of
// sparse files passed over without reading them (a hole reads as zeros, so it
// holds no line end). The window itself is left as it was. A scan that runs
// long shows its progress and stops on Esc (see keywork.h).
#pragma once

#include <cstdint>

// The first CR or LF at or after from and before limit (limit at most
// LastOffset + 1): true with its offset in *at, false when there is none.
bool FarLineEndAfter(uint64_t from, uint64_t limit, uint64_t* at);
// The last CR or LF at or before from and at or after floor: true with its
// offset in *at, false when there is none.
bool FarLineEndBefore(uint64_t from, uint64_t floor, uint64_t* at);

// Bytes read at a time.
constexpr uint32_t kFarChunk = 512 * 1024;
