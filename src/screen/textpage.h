// A whole screen of text lines (the option summary and the help pages).
#pragma once

#include <cstddef>
#include <cstdint>

// Writes lines from row 0 down, each padded with blanks to the row's end and
// cut there; the line "%" ends the page and it and every row below are
// blank. Rows below borderRows are in TextColor, the others in BorderColor.
// Shows the whole screen.
void DrawTextPage(const char* const* lines, size_t count, uint16_t borderRows);
