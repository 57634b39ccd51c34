// What a cell's character code means: a code page 437 code, a Unicode
// character, a character with the zero-width marks that follow it, or the
// right half of a two-cell character. The renderer and the headless screen
// turn codes into the UTF-8 the terminal shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Codes below 0x100 are code page 437 codes (frames, glyphs, bytes shown one
// a cell); codes from 0x100 to 0x10FFFF are that Unicode character. A
// Unicode character below 0x100 carries kUnicodeCell, so that é is not the
// code page's 0xE9.
constexpr char32_t kUnicodeCell = 0x200000;
// A character with marks: kClusterCell plus the index of its text in the
// cluster table.
constexpr char32_t kClusterCell = 0x400000;
// The right half of the two-cell character in the cell before it.
constexpr char32_t kWideTail = 0x800000;
// A stand-in: a byte or a character that is not shown as itself (invalid
// UTF-8, a control, a character whose width terminals do not agree on, an
// invisible format character), drawn as one cell in the reverse of its
// attribute. The code beside the flag is the glyph: a code page code for a
// byte (NUL and 0xFF, whose code page glyphs are blanks, show as U+2400 and
// U+00FF), or a Unicode cell code.
constexpr char32_t kStandInCell = 0x1000000;
inline bool IsStandInCode(char32_t code) { return (code & kStandInCell) != 0; }
// The attribute a cell is drawn in: a stand-in's colours reversed.
inline uint8_t ShownAttr(char32_t code, uint8_t attr) {
    return IsStandInCode(code) ? static_cast<uint8_t>((attr << 4) | (attr >> 4)) : attr;
}
// What stands in the last cell of a field for a two-cell character that
// does not fit there: a blank, as a half character cannot be drawn.
constexpr char32_t kCutWide = ' ';

// The cell code of one Unicode character.
inline char32_t UnicodeCellCode(char32_t u) { return u < 0x100 ? (u | kUnicodeCell) : u; }

// The cell code of a character followed by zero-width marks (count code
// points, the first the character). Identical texts get identical codes;
// when the table is full the character alone stands for the whole.
char32_t ClusterCellCode(const char32_t* points, size_t count);

// No character before this one takes two cells.
constexpr char32_t kFirstWideChar = 0x1100;

// True when the code stands for a character the terminal draws two cells
// wide (the cell after it then holds kWideTail).
bool IsWideCode(char32_t code);

// Appends the UTF-8 of what a cell code shows; kWideTail adds nothing.
// Nothing a terminal would act on ever comes out: codes that are no
// character show as "?".
void AppendCellText(std::string* out, char32_t code);
// The code point a cell code shows first (its glyph for code page codes).
char32_t CellBaseChar(char32_t code);

// Empties the cluster table (tests).
void ResetClusterTable();
