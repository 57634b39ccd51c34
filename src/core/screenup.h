// The screen on show, as the layers below it reach it: what they draw again
// for it and where a click in its area goes. Each screen puts its record up
// while it runs; the file screen runs on top of the directory screen, and
// taking it down brings the one below back.
#pragma once

#include "platform/os2types.h"

struct KeyTable;

struct ScreenRecord {
    void (*redrawArea)() = nullptr;   // the list with its light bar, or the text or hex area
    void (*redrawFrame)() = nullptr;  // the frame rows
    // A click in the list or text area (rows 2 to FooterRow - 1); true with
    // *key filled when it stands for a key.
    bool (*areaClick)(const MOUEVENTINFO& event, KBDKEYINFO* key) = nullptr;
    void (*textFromLeft)() = nullptr;  // line wrap switched on: no horizontal scroll
    // Every key taken from the input queue before the screen reads it. The
    // resize key has already brought ScreenGeometry and Lvb to the new size.
    void (*keyTaken)(const KBDKEYINFO& key) = nullptr;
    // The whole page in full at the current size, with the message box or
    // the question that is up over it (after a resize, or when a box goes).
    void (*redrawPage)() = nullptr;
    // Its keys: the mouse layer finds the key of a header word there.
    const KeyTable* keys = nullptr;
    ScreenRecord* below = nullptr;  // the screen it runs on top of
};

// Main thread only; null while no screen runs.
extern ScreenRecord* ScreenUp;

// screen on top of the one on show (nothing when it is up already).
void PutScreenUp(ScreenRecord* screen);
// The screen below comes back (nothing when screen is not on top).
void TakeScreenDown(ScreenRecord* screen);
