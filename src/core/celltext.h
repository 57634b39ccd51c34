// Text into screen cells: the one place where UTF-8 text is measured in
// cells, cut to a width without splitting a character, and written as
// cells. Every drawing path goes through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/os2types.h"

// One shown piece of text: a character with the zero-width marks that
// follow it (two cells for a wide one), or one stand-in cell (kStandInCell):
// a byte that is no valid UTF-8 or a control, or a character that is not
// shown as itself (platform/charclass), invisible format characters
// included. Joiners and tags inside an emoji sequence take no cell and show
// nothing, so that every terminal draws the sequence as the parts we
// counted.
struct TextUnit {
    uint32_t bytes = 1;  // bytes of the text it takes
    uint8_t cells = 1;   // 0, 1 or 2
    char32_t code = ' '; // cell code of its first cell
};

// The unit at the start of text (not empty) into *unit. The code is filled
// only when wantCode is set (it may enter the table of characters with
// marks).
void ReadTextUnit(std::string_view text, bool wantCode, TextUnit* unit);
// The same as a value. Inline, so that the record lives where the caller
// reads it: handed back from a call, its fields were stored one by one and
// loaded as a whole, and every unit waited on that.
inline TextUnit NextTextUnit(std::string_view text, bool wantCode = true) {
    TextUnit unit;
    ReadTextUnit(text, wantCode, &unit);
    return unit;
}

// Width of text in cells.
int TextCells(std::string_view text);
// Bytes of the longest start of text that fits in width cells, never
// ending inside a unit; *cells (when given) gets its width.
size_t FitCells(std::string_view text, int width, int* cells = nullptr);
// Bytes of the shortest end of text, starting on a unit, that fits in
// width cells (a unit is never split; combining marks stay with theirs).
size_t TailStart(std::string_view text, int width);

// Writes text into cells[0, width) in attr, a two-cell character as itself
// and a kWideTail cell; one that would cross the end shows kCutWide in the
// last cell. Returns the cells written; nothing after them is touched.
int PutText(Cell* cells, int width, std::string_view text, uint8_t attr);
// The same into a row of Lvb from col (width cut at the row's end), with
// blanks in attr after the text up to width when pad is set. Returns the
// cells of text. The caller shows the row.
int WriteText(uint16_t row, uint16_t col, int width, std::string_view text, uint8_t attr, bool pad);
