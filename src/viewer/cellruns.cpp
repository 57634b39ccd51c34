// The one-cell run scan: 16 bytes at a time where SSE2 is there, over a
// buffer of its own (the read window and the far line scans keep theirs).
#include "viewer/cellruns.h"

#include <algorithm>

#include "core/runstate.h"
#include "platform/files.h"
#include "viewer/farscan.h"
#include "viewer/fileview.h"
#include "viewer/lineends.h"
#include "viewer/textunits.h"
#include "viewer/window.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

struct Stretch {
    uint8_t* buffer = nullptr;
    HFILE handle = -1;
    uint64_t start = 0;  // the bytes [start, end) are in buffer
    uint64_t end = 0;
    // The last data range asked for: [queried, dataStart) is a hole and
    // [dataStart, dataEnd) data.
    uint64_t queried = 0;
    uint64_t dataStart = 0;
    uint64_t dataEnd = 0;
    bool dataKnown = false;
};

Stretch stretch;

uint8_t* Buffer() {
    if (!stretch.buffer) stretch.buffer = new uint8_t[kFarChunk];
    return stretch.buffer;
}

bool StopByte(uint8_t b, bool tabs) { return b >= 0x80 || IsLineEndByte(b) || (tabs && b == kTab); }

// The data range that holds pos or comes after it.
void DataAround(uint64_t pos) {
    if (stretch.dataKnown && pos >= stretch.queried && pos < stretch.dataEnd) return;
    uint64_t s = 0;
    uint64_t e = 0;
    DosQueryDataRange(FileView.FileHandle, pos, &s, &e);
    stretch.queried = pos;
    stretch.dataStart = s;
    stretch.dataEnd = e;
    stretch.dataKnown = true;
}

}  // namespace

size_t FindRunStop(const uint8_t* p, size_t n, bool tabs) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8(static_cast<char>(kCR));
    const __m128i lf = _mm_set1_epi8(static_cast<char>(kLF));
    const __m128i tab = _mm_set1_epi8(static_cast<char>(tabs ? kTab : kCR));
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, tab));
        const int mask = _mm_movemask_epi8(_mm_or_si128(ends, v));
        if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    for (; i < n; ++i) {
        if (StopByte(p[i], tabs)) return i;
    }
    return n;
}

uint64_t OneCellRunEnd(uint64_t from, uint64_t limit, const RunProgress& progress) {
    const uint64_t last = FileView.LastOffset;
    limit = std::min(limit, last + 1);
    if (from >= limit) return from;
    if (stretch.handle != FileView.FileHandle) ForgetCellRuns();
    stretch.handle = FileView.FileHandle;
    const bool tabs = IsSet(ExpandTabs);
    uint64_t pos = from;
    uint64_t stop = limit;  // the first byte that ends the run, limit when none
    bool found = false;
    while (pos < limit) {
        if (pos < stretch.start || pos >= stretch.end) {
            DataAround(pos);
            if (pos < stretch.dataStart) {
                // A hole: NULs, one cell each, up to the next data.
                pos = std::min(stretch.dataStart, limit);
                if (progress.what) KeyWorkPoll(*progress.what, pos - progress.base, progress.total);
                continue;
            }
            const uint64_t want = std::min<uint64_t>(kFarChunk, stretch.dataEnd - pos);
            uint32_t got = 0;
            const APIRET rc = DosReadAt(FileView.FileHandle, pos, Buffer(), static_cast<uint32_t>(want), &got);
            if (rc != NO_ERROR) ViewReadFailed(rc);
            if (got == 0) break;  // the file shrank: what is left is no run
            stretch.start = pos;
            stretch.end = pos + got;
        }
        const uint64_t upTo = std::min(stretch.end, limit);
        const size_t i = FindRunStop(stretch.buffer + (pos - stretch.start), upTo - pos, tabs);
        if (pos + i < upTo) {
            stop = pos + i;
            found = true;
            break;
        }
        pos = upTo;
        if (progress.what) KeyWorkPoll(*progress.what, pos - progress.base, progress.total);
    }
    if (!found) stop = pos;
    uint64_t end = stop;
    // The byte before one of 0x80 or above may take it as a mark; past the
    // limit the next byte is not known.
    const bool openEnd = !found && stop <= last;
    if (end > from && (openEnd || (found && stretch.buffer[stop - stretch.start] >= 0x80))) --end;
    return end;
}

void ForgetCellRuns() {
    const uint8_t* keep = stretch.buffer;
    stretch = Stretch{};
    stretch.buffer = const_cast<uint8_t*>(keep);
}
