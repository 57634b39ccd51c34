// The far scans. The buffer is taken on the first long scan and kept for the
// life of the program, like the read window.
#include "viewer/farscan.h"

#include <algorithm>
#include <memory>

#include "platform/files.h"
#include "viewer/fileview.h"
#include "viewer/keywork.h"
#include "viewer/lineends.h"
#include "viewer/window.h"

namespace {

uint8_t* Buffer() {
    static uint8_t* buffer = new uint8_t[kFarChunk];
    return buffer;
}

// Reads [from, from + length) into the buffer; the count delivered (short
// only when the file shrank).
uint32_t ReadChunk(uint64_t from, uint32_t length) {
    uint32_t got = 0;
    const APIRET rc = DosReadAt(FileView.FileHandle, from, Buffer(), length, &got);
    if (rc != NO_ERROR) ViewReadFailed(rc);
    return got;
}

struct DataRange {
    uint64_t start = 0;
    uint64_t end = 0;
};

DataRange DataFrom(uint64_t offset) {
    DataRange r;
    DosQueryDataRange(FileView.FileHandle, offset, &r.start, &r.end);
    return r;
}

}  // namespace

bool FarLineEndAfter(uint64_t from, uint64_t limit, uint64_t* at) {
    limit = std::min(limit, FileView.LastOffset + 1);
    uint64_t pos = from;
    uint64_t dataEnd = pos;  // the data known to go on up to here
    while (pos < limit) {
        if (pos >= dataEnd) {
            const DataRange r = DataFrom(pos);
            if (r.start >= limit) return false;  // a hole up to the limit
            pos = std::max(pos, r.start);
            dataEnd = r.end;
        }
        const uint64_t want = std::min<uint64_t>({kFarChunk, dataEnd - pos, limit - pos});
        const uint32_t got = ReadChunk(pos, static_cast<uint32_t>(want));
        if (got == 0) return false;
        const size_t i = FindLineEndByte(Buffer(), got);
        if (i < got) {
            *at = pos + i;
            return true;
        }
        pos += got;
        KeyWorkPoll(LineScanWork, pos - from, limit - from);
    }
    return false;
}

bool FarLineEndBefore(uint64_t from, uint64_t floor, uint64_t* at) {
    if (from < floor) return false;
    from = std::min(from, FileView.LastOffset);
    uint64_t end = from + 1;  // what is left to look at: [floor, end)
    uint64_t stride = kFarChunk;
    while (end > floor) {
        const uint64_t lo = end - floor > stride ? end - stride : floor;
        // The last stretch of data in [lo, end).
        DataRange r = DataFrom(lo);
        if (r.start >= end) {
            // All hole: look further back, twice as far each time.
            end = lo;
            stride = std::min<uint64_t>(stride * 2, uint64_t{1} << 40);
            continue;
        }
        while (r.end < end) {
            const DataRange next = DataFrom(r.end);
            if (next.start >= end) break;
            r = next;
        }
        const uint64_t dataStart = std::max(r.start, lo);
        uint64_t e = std::min(r.end, end);
        while (e > dataStart) {
            const uint64_t s = e - dataStart > kFarChunk ? e - kFarChunk : dataStart;
            const uint32_t got = ReadChunk(s, static_cast<uint32_t>(e - s));
            const size_t i = FindLastLineEndByte(Buffer(), got);
            if (i < got) {
                *at = s + i;
                return true;
            }
            e = s;
            KeyWorkPoll(LineScanWork, from + 1 - e, from + 1 - floor);
        }
        end = dataStart;
        stride = kFarChunk;
    }
    return false;
}
