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

