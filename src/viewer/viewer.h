// The file screen as the rest of KALVO reaches it. ViewFile and ViewFileList
// themselves are declared with the other screens in app/screens.h.
#pragma once

#include <cstdint>

struct KeyTable;

// True when the last ViewFile ended because a seek or read failed while the
// view moved (the file could be opened and read at first), or because the
// line counter could not be started: the program should end with
// MessageText, as the mode loop does with ViewFile's 1.
bool ViewFileReadFailed();

// The whole file screen again at the current size, with the message box
// that is up over it.
void RedrawViewerScreen();

// The file screen's key loop (the file is open and drawn); returns when a
// command ends the screen.
void ViewerKeyLoop();
// The screen's keys (viewer/keyloop.cpp).
extern const KeyTable FileKeys;

// Extensions (with the dot, upper case) whose files open in hex mode.
extern const char* const HexExtensions[20];
// Whether CurrentPath's file starts in hex mode.
bool StartsInHex();

// Everything of the file screen back to its start state (tests): no file
// open, no count running, no search text.
void ResetViewer();
