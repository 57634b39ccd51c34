// The line count: CountLinesThread counts the line ends of the file on show
// in the background with a handle and buffers of its own, holding
// LineCountMutex for the whole count. LineCount grows as it goes and is final
// once the mutex is free; whoever needs the final count requests the mutex
// and releases it at once.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "core/countlock.h"
#include "platform/sync.h"

// Line ends counted so far (CR, LF, and CR LF once).
extern std::atomic<uint64_t> LineCount;

// Bytes the counter reads at a time (once under way): few enough reads that
// the count keeps up with the page cache, in a buffer of fixed size.
constexpr size_t kCountChunk = 262144;
// The first read is this long, each next one twice as long up to kCountChunk:
// a file left at once lets the next one start its count without waiting
// for a long read.
constexpr size_t kFirstCountChunk = 16384;

// Sets up the count of path's first size bytes, after waiting for any count
// still running. The count is not final from here on until the new counter
// has finished; the counter itself starts with LetLineCountRead. With own,
// the counter reads that handle (and closes it) instead of opening path.
void StartLineCount(const char* path, uint64_t size, HFILE own = -1);
// The file turned out to hold size bytes (less than its size said) before
// its count started.
void LineCountSizeIs(uint64_t size);
// The file screen is idle, or a key needs the count: starts CountLinesThread
// (nothing when it runs already). false when the thread cannot be started;
// the count is then left, never final in truth, and the file is to be closed.
bool LetLineCountRead();
// Tells a running count that its file is no longer shown: it stops at its
// next chunk and draws nothing.
void CancelLineCount();
// True when no count runs or is about to (the drawing asks this, never waits).
bool CountIsFinal();
// Waits until the count is final: requests LineCountMutex and releases it.
void WaitForLineCount();
// Tests and benchmarks hold a count where it stands (before its next chunk)
// and let it go on; a held count still stops when it is cancelled.
void HoldLineCount(bool held);
// The file screen's top line number after a jump that did not know it (End
// before the count was final): found once the count has passed the top,
// and the footer drawn again then. Nothing while the count is behind.
void ResolveTopLine();

// The counting of one stretch of the file, kept apart so that it can be
// measured alone: line ends so far, the CR carried from the stretch before,
// and where the last line-end byte was.
struct CountProgress {
    uint64_t ends = 0;
    bool prevCR = false;
    bool anyEnd = false;
    uint64_t lastEnd = 0;  // offset of the last line-end byte seen
};
// Counts buf[0, n), which lies at file offset base, and leaves the line
// index's marks for the segment starts it passes.
void CountStretch(CountProgress& p, const uint8_t* buf, size_t n, uint64_t base);
// The same for a hole of n bytes at base: NULs, so no line end and no CR
// before its end, and nothing to read.
void CountHole(CountProgress& p, uint64_t n, uint64_t base);

void CountLinesThread();
