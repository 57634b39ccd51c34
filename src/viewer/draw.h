// Drawing the file screen: the frame, the text and hex views with the
// footer and bottom rows, the scroll bar and the help page.
#pragma once

#include <cstdint>
#include <string>

// The whole frame: header rows, blank area, scroll bar, a waiting message.
void DrawViewerFrame();
// The text area and footer (in hex mode the hex view instead).
void DrawTextView();
void DrawHexView();
// update false draws the whole bar; true only moves the thumb, and only once
// the line count is final.
void DrawScrollBar(bool update);
// The file screen's help page, shown until a key or a click.
void FileHelpScreen();
// The line count's total into the footer when the count ends (text view).
void DrawCountFooter();

// The footer's text as last composed, and the bottom row's text (empty after
// a frame, composed by the next draw).
extern std::string StatusText;
extern std::string BottomText;

// Hex rows: how many digits the offsets of the file on show take (at least
// six), and the column where the bytes begin.
int HexOffsetDigits();
int HexBytesColumn();
