// Moving the view: lines, pages, top and end, and the horizontal scroll.
// Each move returns 0 when it moved and 1 when it was refused; a refused move
// leaves TextTop, HexTop, TopLine and the view exactly as they were.
#pragma once

#include <cstdint>

enum class MoveMode {
    Redraw,  // move, then draw the view; boundary beep when refused
    Quiet,   // move without drawing; boundary beep when refused
    Silent,  // move without drawing, never beep
};

int LineDown(MoveMode mode);
int LineUp(MoveMode mode);
// The keys Down and Up: with line wrap on, one row through a line longer
// than the screen; otherwise (and for lines that fit) LineDown and LineUp.
// PageDown, PageUp and End move by them.
int RowDown(MoveMode mode);
int RowUp(MoveMode mode);
int PageDown(MoveMode mode);
int PageUp(MoveMode mode);
int ScrollLeft(MoveMode mode);
int ScrollRight(MoveMode mode);
int ScrollHome(MoveMode mode);
int GoTop(MoveMode mode, bool force);
int GoEnd(MoveMode mode, bool force);

// count LineDown or LineUp steps in Quiet or Silent mode, each made whatever
// the one before returned; the same outcome as the single steps, reached
// through the line index when the way is long.
void LinesDown(uint64_t count, MoveMode mode);
void LinesUp(uint64_t count, MoveMode mode);

// G: go to a line (0 asks for it); in hex mode it goes to an offset.
void GoToLine(uint64_t line);
// G in hex mode: go to the row of an offset (0 asks for it).
void GoToOffset(uint64_t offset);
// After the switch from hex back to text: the text view follows the hex view.
void ResyncTextFromHex();
