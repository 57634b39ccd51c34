// The line count's read-ahead: a ring of buffers passed between the reading
// thread and the scanning one. Each side spins a little before it sleeps:
// a chunk takes tens of microseconds, and waking a sleeping thread (in a
// virtual machine especially) can take longer than that.
#include "viewer/readahead.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/cpu.h"
#include "platform/files.h"
#include "platform/sync.h"
#include "platform/thread_priority.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr uintptr_t kAlign = 64;
// Enough chunks in hand that the reader seldom waits for the scan.
constexpr unsigned kSlots = 4;
// Polls of a flag before a side goes to sleep: from tens to some hundreds
// of microseconds, as the processor's pause instruction goes.
constexpr int kSpins = 4000;

struct Slot {
    void* block = nullptr;
    uint8_t* data = nullptr;
    uint64_t length = 0;
    bool hole = false;
    APIRET rc = NO_ERROR;
    std::atomic<bool> full{false};
};

struct ReadAheadRecord {
    std::mutex m;
    std::condition_variable cv;
    Slot slot[kSlots];
    HFILE handle = -1;
    uint64_t pos = 0;      // the next byte to hand over
    uint64_t size = 0;     // where the reading ends
    uint64_t dataEnd = 0;  // the data known to go on up to here
    uint32_t chunk = 0;
    uint32_t most = 0;
    bool threaded = false;
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};
    std::atomic<bool> readerSleeps{false};
    std::atomic<bool> callerSleeps{false};
    unsigned next = 0;       // the slot ReadAheadNext hands out next
    bool handedOut = false;  // the slot before it is with the caller
};

// Lives to the very end: a reader may still be winding down at exit.
ReadAheadRecord& Record() {
    static ReadAheadRecord* r = new ReadAheadRecord;
    return *r;
}

void Pause() {
#if defined(__x86_64__)
    _mm_pause();
#endif
}

// Waits until ready() holds: spinning first, then asleep with sleeping set
// so that the other side knows to wake it.
template <typename Ready>
void WaitFor(ReadAheadRecord& r, std::atomic<bool>& sleeping, Ready ready) {
    for (int i = 0; i < kSpins; ++i) {
        if (ready()) return;
        Pause();
    }
    std::unique_lock lock(r.m);
    sleeping.store(true);
    r.cv.wait(lock, ready);
    sleeping.store(false);
}

void Wake(ReadAheadRecord& r, const std::atomic<bool>& sleeping) {
    if (!sleeping.load()) return;
    std::lock_guard lock(r.m);
    r.cv.notify_all();
}

// Where the hole at pos ends, as the file system tells: at the next data,
// or at the end of the file as it is now (pos itself when the file has
// shrunk to pos or below).
uint64_t HoleEnd(const ReadAheadRecord& r, uint64_t dataStart) {
    if (dataStart != kNoData) return dataStart;
    uint64_t end = 0;
    if (DosSetFilePtr(r.handle, 0, FILE_END, &end) != NO_ERROR) return r.pos;
    return end > r.pos ? end : r.pos;
}

// Makes the next chunk in s: a hole of at least a whole chunk passed over,
// or a read of data that stops where the data does; called by one thread
// at a time. The file may change meanwhile: every chunk but the last moves
// on, and none goes past the size asked for.
void ReadInto(ReadAheadRecord& r, Slot& s) {
    s.length = 0;
    s.hole = false;
    s.rc = NO_ERROR;
    if (r.pos >= r.size) return;
    if (r.pos >= r.dataEnd) {
        uint64_t start = r.pos;
        uint64_t end = kNoData;
        DosQueryDataRange(r.handle, r.pos, &start, &end);
        const uint64_t holeEnd = std::min(HoleEnd(r, std::max(start, r.pos)), r.size);
        if (holeEnd - r.pos >= r.most) {
            s.hole = true;
            s.length = holeEnd - r.pos;
            r.pos = holeEnd;
            return;
        }
        if (holeEnd > r.pos) {
            // A short hole: reading its zeros costs less than asking where
            // each of many small holes ends, so a chunk's worth is read
            // through before the next question.
            r.dataEnd = r.pos + r.most;
        } else if (start == kNoData) {
            return;  // shrunk: nothing more to read
        } else {
            // A range that ends where it starts (the file changed between
            // the two questions) says nothing: read on until a read comes
            // back short.
            r.dataEnd = end > r.pos ? end : kNoData;
        }
    }
    const uint64_t want = std::min<uint64_t>({r.chunk, r.size - r.pos, r.dataEnd - r.pos});
    r.chunk = r.chunk * 2 < r.most ? r.chunk * 2 : r.most;
    uint32_t got = 0;
    s.rc = DosReadAt(r.handle, r.pos, s.data, static_cast<uint32_t>(want), &got);
    if (s.rc != NO_ERROR) got = 0;
    s.length = got;
    r.pos += got;
}

void ReadAheadThread() {
    ReadAheadRecord& r = Record();
    DosSetPriorityLowest();
    for (unsigned k = 0;; k = (k + 1) % kSlots) {
        Slot& s = r.slot[k];
        WaitFor(r, r.readerSleeps, [&] { return !s.full.load() || r.stop.load(); });
        if (r.stop.load()) break;
        // The slot is ours until it is marked full.
        ReadInto(r, s);
        const bool last = s.length == 0;
        s.full.store(true);
        Wake(r, r.callerSleeps);
        if (last) break;
    }
    r.ended.store(true);
    Wake(r, r.callerSleeps);
}

ReadAheadChunk Chunk(const Slot& s) {
    if (s.hole) return {nullptr, s.length, true, NO_ERROR};
    return {s.data, s.length, false, s.rc};
}

}  // namespace

bool ReadAheadStart(HFILE handle, uint64_t size, uint32_t first, uint32_t most) {
    ReadAheadRecord& r = Record();
    for (Slot& s : r.slot) {
        s.block = nullptr;
        s.full.store(false);
        if (DosAllocMem(&s.block, most + kAlign) != NO_ERROR) {
            for (Slot& t : r.slot) {
                if (t.block) DosFreeMem(t.block);
                t.block = nullptr;
            }
            return false;
        }
        // Cache-line aligned, so that the vector loads never straddle two lines.
        const auto at = reinterpret_cast<uintptr_t>(s.block);
        s.data = reinterpret_cast<uint8_t*>((at + kAlign - 1) & ~(kAlign - 1));
    }
    r.handle = handle;
    r.pos = 0;
    r.size = size;
    r.dataEnd = 0;
    r.chunk = first;
    r.most = most;
    r.stop.store(false);
    r.ended.store(false);
    r.readerSleeps.store(false);
    r.callerSleeps.store(false);
    r.next = 0;
    r.handedOut = false;
    // With one processor the two sides would only take turns.
    r.threaded = CpuCount() > 1 && StartThread(ReadAheadThread);
    return true;
}

ReadAheadChunk ReadAheadNext() {
    ReadAheadRecord& r = Record();
    Slot& s = r.slot[r.next];
    Slot& before = r.slot[(r.next + kSlots - 1) % kSlots];
    r.next = (r.next + 1) % kSlots;
    if (!r.threaded) {
        ReadInto(r, s);
        return Chunk(s);
    }
    if (r.handedOut) {
        before.full.store(false);
        Wake(r, r.readerSleeps);
    }
    r.handedOut = true;
    // After the end nothing more comes: the reader has gone.
    WaitFor(r, r.callerSleeps, [&] { return s.full.load() || r.ended.load(); });
    if (!s.full.load()) return {};
    return Chunk(s);
}

void ReadAheadStop() {
    ReadAheadRecord& r = Record();
    if (r.threaded) {
        r.stop.store(true);
        Wake(r, r.readerSleeps);
        WaitFor(r, r.callerSleeps, [&] { return r.ended.load(); });
    }
    r.threaded = false;
    for (Slot& s : r.slot) {
        if (s.block) DosFreeMem(s.block);
        s.block = nullptr;
        s.data = nullptr;
    }
}
