// Runs of bytes that each show as one cell of the text view (ASCII other
// than the line ends and, when tabs are expanded, the tab; control bytes
// show as one glyph each, and a hole of a sparse file reads as NULs): rows
// and columns over such a run are found by arithmetic, so only the bytes
// that need the unit rules are walked one by one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "viewer/keywork.h"

// Index of the first byte in p[0, n) that ends a run: 0x80 or above, CR, LF,
// and the tab when tabs is set; n when there is none.
size_t FindRunStop(const uint8_t* p, size_t n, bool tabs);

// How far the long work has come, for the progress shown while it runs.
struct RunProgress {
    const KeyWorkName* what = nullptr;
    uint64_t base = 0;   // where the work began
    uint64_t total = 0;  // bytes it covers from base
};

// The end of the run that starts at from: every byte of [from, end) is a
// unit of one byte and one cell, under the current tab rule. Looks no
// further than limit (at most LastOffset + 1); reads big stretches straight
// from the file, passes over holes without reading them, and keeps the last
// stretch read, so calls that walk on through it read nothing. A byte that
// a following byte of 0x80 or above may join (a mark) is left out.
uint64_t OneCellRunEnd(uint64_t from, uint64_t limit, const RunProgress& progress);

// The kept stretch forgotten (another file, or the file changed).
void ForgetCellRuns();
