// The line index: sparse marks that the line counter leaves as it reads, one
// per segment of the file, each holding the number of line ends before the
// segment's first byte. From the nearest mark a short walk finds the start of
// any line or the line of any offset, so that the end of the file and lines
// far away are reached without walking every line in between. The answers
// are exactly those of the line scans; the index only shortens the way.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

struct LineIndexRecord {
    std::mutex lock;                  // the counter adds marks while the screen looks them up
    unsigned shift = 16;              // segments of 1 << shift bytes
    size_t maxMarks = 0;              // most marks kept; beyond it the segments double
    std::vector<uint64_t> marks;      // segment j: line ends before j << shift, times 2, + 1 when the byte before is CR
    uint64_t countedTo = 0;           // bytes counted so far
    bool complete = false;            // the whole file (as sized at opening) was counted
    uint64_t lastLineStart = 0;       // just after the file's last line end, 0 without one
};

// The process-wide index (never destroyed: a counter may still be adding to
// it while the process ends).
LineIndexRecord& LineIndex();

// Most marks kept; beyond it the segments double and every other mark goes.
constexpr size_t kMaxLineMarks = 32768;

// Counter side. Begin empties the index and sets the first mark; a smaller
// limit of marks lets tests see the segments double.
void IndexBegin(size_t maxMarks = kMaxLineMarks);
// Records the mark of the segment starting at offset (the next one due).
void IndexMark(uint64_t offset, uint64_t endsBefore, bool prevCR);
// Records every mark due in [from, to], a hole: the count stands at
// endsBefore throughout, and the byte before each mark is a NUL, except for
// a mark at from itself, whose byte before is a CR when prevCRAtFrom.
void IndexMarkHole(uint64_t from, uint64_t to, uint64_t endsBefore, bool prevCRAtFrom);
// Offset at which the next mark is due.
uint64_t IndexNextMarkOffset();
void IndexProgress(uint64_t countedTo);
void IndexFinish(bool complete, uint64_t lastLineStart);

// Screen side: true when the whole file was counted.
bool IndexComplete();
// Bytes counted so far.
uint64_t IndexCountedTo();
// Start of line k (k >= 1), walking from the nearest mark. False when the
// index has no mark to start from or the walk reaches the end first.
bool IndexedLineStart(uint64_t k, uint64_t* start);
// Line ends in [from, to), read through the window; *cr says on entry
// whether the byte before from is a CR (its LF at from is then no new end)
// and on return whether the byte before to is.
uint64_t LineEndsIn(uint64_t from, uint64_t to, bool* cr);
// Line ends before offset (counted the counter's way: a CR just before
// offset counts even when offset holds its LF) and whether that byte is a
// CR. False when no mark lies at or before offset.
bool IndexedEndsBefore(uint64_t offset, uint64_t* ends, bool* prevCR);
// The last line that starts at or before offset: its number and start.
bool IndexedLineAt(uint64_t offset, uint64_t* line, uint64_t* start);
// LastLineStart as the counter found it; false unless the count is complete.
bool IndexedLastLineStart(uint64_t* start);
