// Turns the cell buffer into the bytes that bring the terminal from what it
// shows to what the buffer holds: only the cells that changed, the cursor
// and its visibility, all in one string that goes out in one write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os2types.h"

// What the terminal can do, as sequences taken from its description.
struct TermCaps {
    // The complete attribute change for each PC attribute byte: whatever
    // the terminal had set before, afterwards it draws in that attribute.
    std::string attr[256];
    std::string clear;  // erases the whole screen; the cursor may end anywhere
    std::string hideCursor;
    std::string showCursor;
    // Appends the move of the cursor to (row, col), both from 0.
    void (*moveTo)(std::string* out, int row, int col) = nullptr;
    // The bottom-right cell is never written: the terminal would scroll.
    bool skipLastCell = false;
};

// The terminal's screen as far as we know it.
struct TermScreen {
    uint16_t cols = 0;
    uint16_t rows = 0;
    std::vector<Cell> shown;  // a cell we cannot know holds kUnknownCell
    int row = -1;             // cursor; -1 when not known
    int col = -1;
    int attr = -1;            // attribute in force; -1 when not known
    int cursorVisible = -1;   // -1 when not known
    bool needClear = false;
};

// A cell no buffer holds, so that it differs from every real one.
constexpr Cell kUnknownCell{static_cast<char32_t>(0xFFFFFFFF), 0};

// Forgets everything about a screen of cols x rows; clear asks for the
// screen to be erased before it is drawn again.
void ForgetTermScreen(TermScreen* screen, uint16_t cols, uint16_t rows, bool clear);

// Appends to *out what brings the terminal to show cells (cols x rows, the
// size of *screen) with the cursor at (curRow, curCol), shown or hidden.
void RenderScreen(const TermCaps& caps, TermScreen* screen, const Cell* cells, int curRow, int curCol,
                  bool cursorVisible, std::string* out);

// Appends "ESC [ row ; col H" (both from 1 on the terminal's side), the
// move of ANSI terminals.
void AppendAnsiMove(std::string* out, int row, int col);

// Appends the UTF-8 form of what a cell shows.
void AppendGlyph(std::string* out, char32_t ch);

// s without the delays a terminal description asks for ("$<5>", "$<2*/>"):
// they are for terminals that need time, and sent as they are they would
// show as text.
std::string WithoutPadding(const char* s);
