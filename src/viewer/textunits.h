// The file's text as the text view shows it: the unit at an offset, read
// through the window (a character with its marks, or one byte shown through
// the code page), so that drawing, the left-column walk and the search's
// columns all count the same cells.
#pragma once

#include <cstdint>

#include "core/celltext.h"

// The unit at pos (not a line-end byte), where span holds the resident
// bytes from pos on, len of them (as ForwardSpan gives them, or fewer); the
// bytes after them are read through the window. A tab is a one-cell unit
// here; the callers expand it. The code is filled only when wantCode is set.
void ReadFileUnit(uint64_t pos, const uint8_t* span, uint32_t len, bool wantCode, TextUnit* unit);
// The same as a value (inline for the reason NextTextUnit is).
inline TextUnit FileUnitAt(uint64_t pos, const uint8_t* span, uint32_t len, bool wantCode = true) {
    TextUnit unit;
    ReadFileUnit(pos, span, len, wantCode, &unit);
    return unit;
}

constexpr uint8_t kTab = 9;

// One step of a walk over a line's columns: the bytes of the unit at pos
// and the columns it moves col by.
struct ColumnStep {
    uint32_t bytes = 1;
    uint64_t cells = 1;
    bool wide = false;  // a two-cell character (never a tab)
};

// The step at pos (not a line-end byte) from column col: a tab to the next
// stop of tab when tabs expand, ASCII with no mark after it one cell, any
// other unit its cells. The walks over columns (to the left column, to a
// hit's column, through a wrapped line's rows) all take it, so that they
// count exactly as the text view draws.
inline ColumnStep ColumnStepAt(uint64_t pos, const uint8_t* span, uint32_t len, uint64_t col, bool expand,
                               uint32_t tab) {
    const uint8_t b = span[0];
    if (b == kTab && expand) return ColumnStep{1, tab - col % tab, false};
    if (b < 0x80 && len > 1 && span[1] < 0x80) return ColumnStep{1, 1, false};
    const TextUnit unit = FileUnitAt(pos, span, len, false);
    return ColumnStep{unit.bytes, unit.cells, unit.cells == 2};
}

