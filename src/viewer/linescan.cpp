// The line scans. They look at the block at hand through the window and
// further bytes through the far scan, in the order a byte-by-byte walk
// would, so their answers are the walk's.
#include "viewer/linescan.h"

#include <algorithm>

#include "viewer/farscan.h"
#include "viewer/fileview.h"
#include "viewer/lineends.h"
#include "viewer/lineindex.h"
#include "viewer/window.h"

namespace {

// The first line-end byte at or after from (at most LastOffset).
ScanResult FindForward(uint64_t from, uint64_t budget, uint64_t* at) {
    const uint64_t end = FileView.LastOffset + 1;
    if (from >= end) return ScanResult::None;
    const uint64_t limit = budget >= end - from ? end : from + budget + 1;
    if (FindLineEnd(from, limit, at)) return ScanResult::Found;
    return limit < end ? ScanResult::OverBudget : ScanResult::None;
}

// The last line-end byte at or before from, looking back to offset 0.
ScanResult FindBack(uint64_t from, uint64_t budget, uint64_t* looked, uint64_t* at) {
    uint32_t len = 0;
    const uint8_t* span = BackSpan(from, &len);
    const size_t i = FindLastLineEndByte(span, len);
    if (i < len) {
        *at = from + 1 - len + i;
        return ScanResult::Found;
    }
    *looked += len;
    if (from + 1 == len) return ScanResult::None;  // the span reached offset 0
    if (*looked > budget) return ScanResult::OverBudget;
    const uint64_t pos = from - len;  // the next byte back
    const uint64_t room = budget - *looked;
    const uint64_t floor = room >= pos ? 0 : pos - room;
    if (FarLineEndBefore(pos, floor, at)) {
        *looked += pos - *at + 1;
        return ScanResult::Found;
    }
    *looked += pos - floor + 1;
    return floor == 0 ? ScanResult::None : ScanResult::OverBudget;
}

}  // namespace

bool FindLineEnd(uint64_t from, uint64_t limit, uint64_t* at) {
    limit = std::min(limit, FileView.LastOffset + 1);
    if (from >= limit) return false;
    uint32_t len = 0;
    const uint8_t* span = ForwardSpan(from, &len);
    if (from + len > limit) len = static_cast<uint32_t>(limit - from);
    const size_t i = FindLineEndByte(span, len);
    if (i < len) {
        *at = from + i;
        return true;
    }
    return FarLineEndAfter(from + len, limit, at);
}

ScanResult NextLineStart(uint64_t s, uint64_t* next, uint64_t budget) {
    const uint64_t last = FileView.LastOffset;
    uint64_t e = 0;
    const ScanResult r = FindForward(s, budget, &e);
    if (r != ScanResult::Found) return r;
    if (e == last) return ScanResult::None;
    uint64_t n = e + 1;
    if (ByteAt(e) == kCR && ByteAt(e + 1) == kLF) {
        if (e + 1 == last) return ScanResult::None;
        n = e + 2;
    }
    // The top of the view never starts on the file's last byte.
    if (n == last) return ScanResult::None;
    *next = n;
    return ScanResult::Found;
}

ScanResult PrevLineStart(uint64_t s, uint64_t* prev, uint64_t budget) {
    if (s == 0) return ScanResult::None;
    uint64_t looked = 0;
    uint64_t t = 0;
    ScanResult r = FindBack(s - 1, budget, &looked, &t);
    if (r != ScanResult::Found) return r;
    if (t == 0) {
        *prev = 0;
        return ScanResult::Found;
    }
    uint64_t u = t - 1;
    if (ByteAt(t) == kLF && ByteAt(u) == kCR) {
        if (u == 0) {
            *prev = 0;
            return ScanResult::Found;
        }
        --u;
    }
    if (IsLineEndByte(ByteAt(u))) {
        *prev = u + 1;  // an empty line
        return ScanResult::Found;
    }
    if (u == 0) {
        *prev = 0;
        return ScanResult::Found;
    }
    uint64_t q = 0;
    r = FindBack(u - 1, budget, &looked, &q);
    if (r == ScanResult::OverBudget) return r;
    *prev = r == ScanResult::Found ? q + 1 : 0;
    return ScanResult::Found;
}

uint64_t LastLineStart() {
    uint64_t start = 0;
    if (IndexedLastLineStart(&start)) return start;
    const uint64_t last = FileView.LastOffset;
    if (IsLineEndByte(ByteAt(last))) return last + 1;
    if (last == 0) return 0;
    uint64_t looked = 0;
    uint64_t q = 0;
    return FindBack(last - 1, kNoBudget, &looked, &q) == ScanResult::Found ? q + 1 : 0;
}
