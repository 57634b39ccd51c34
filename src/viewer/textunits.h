// The file's text as the text view shows it: the unit at an offset, read
// through the window (a character with its marks, or one byte shown through
// the code page), so that drawing, the left-column walk and the search's
// columns all count the same cells.
#pragma once

#include <cstdint>

#include "core/celltext.h"

// The unit at pos (not a line-end byte). A tab is a one-cell unit here; the
// callers expand it. The code is filled only when wantCode is set.
TextUnit FileUnitAt(uint64_t pos, bool wantCode = true);

