// What the text view remembers about the long lines it has shown: where the
// next line starts, and byte positions on a line with their columns, so that
// a redraw scrolled to column 5e9 starts walking where the last one got to,
// not at the line's start. Only lines long enough to matter are kept.
#pragma once

#include <cstdint>

// Lines shorter than this are walked again; remembering them costs more.
constexpr uint64_t kMemoFrom = 65536;
// Column marks left this many bytes apart on a long walk.
constexpr uint64_t kColumnMarkEvery = uint64_t{1} << 20;

struct ColumnMark {
    uint64_t pos = 0;  // a byte where a character starts
    uint64_t col = 0;  // its column, counted from the line's start
};

// Everything forgotten (another file).
void ForgetLines();

// The start of the line after the one starting at lineStart (LastOffset + 1
// when there is none).
void RememberNextLine(uint64_t lineStart, uint64_t next);
bool RememberedNextLine(uint64_t lineStart, uint64_t* next);

// Marks hold for the column rules they were made under (tab expansion and
// size); other rules forget them.
void RememberColumn(uint64_t lineStart, const ColumnMark& mark);
// The mark with the greatest column at or below col, or the line's start.
ColumnMark MarkAtColumn(uint64_t lineStart, uint64_t col);
// The mark with the greatest position at or below pos, or the line's start.
ColumnMark MarkAtByte(uint64_t lineStart, uint64_t pos);

// Row starts of a wrapped line (for the rules and width they were found
// under): the greatest one remembered below pos, or the line's start.
void RememberRow(uint64_t lineStart, uint64_t rowStart);
uint64_t RowBefore(uint64_t lineStart, uint64_t pos);
