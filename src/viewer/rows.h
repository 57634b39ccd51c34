// Rows of wrapped lines: with line wrap on, a line longer than the text area
// is moved through row by row, so every byte of it can be brought on
// screen. The rows are laid out exactly as the text view wraps them.
#pragma once

#include <cstdint>

// Where the top text row starts: TextTop, or a row inside the top line.
uint64_t TopRowStart();
// The top row inside the top line (TextTop for its first row).
void SetTopRow(uint64_t rowStart);
// The top row is the top line's first row again.
void ForgetTopRow();
// The start of the row after the one that starts at rowStart, within the
// same line; false when the line ends on that row (or the file does).
bool NextRowStart(uint64_t rowStart, uint64_t* next);
// The row before the one that starts at rowStart, inside the line that
// starts at lineStart (rowStart > lineStart).
uint64_t PrevRowStart(uint64_t lineStart, uint64_t rowStart);
// The start of the last row of the line that starts at lineStart.
uint64_t LastRowStart(uint64_t lineStart);
// True when the line that starts at lineStart has more rows than the text
// area: only such lines are moved through row by row.
bool LongerThanScreen(uint64_t lineStart);
