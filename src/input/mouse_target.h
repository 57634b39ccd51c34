// Where a button-1 click lands, decided from the geometry, RunState and the
// thumb row alone (no screen cell is read), so that the mouse thread can
// tell at once whether the click starts an arrow press or a page repeat.
#pragma once

#include <cstdint>

#include "platform/os2types.h"

struct ClickTarget {
    enum Kind {
        Summary,     // the option summary is up: any click dismisses it
        Prompt,      // the answer row of a prompt
        Miss,        // nothing there: beep
        Nothing,     // nothing there, silently (the scroll-bar thumb)
        PageRepeat,  // scan repeated while the button is held
        ArrowPress,  // scan once, scan2 on a double click, scan repeated when held
        Word,        // a command word or key legend of a header row
        Indicator,   // a mode indicator letter of header row 0
        FileText,    // the file screen's text area
        DirEntry,    // the directory screen's list area
    } kind = Miss;
    uint8_t scan = 0;
    uint8_t scan2 = 0;
};

ClickTarget ClassifyClick(uint16_t row, uint16_t col);

// A key made by the mouse: status 0, shift state as given.
KBDKEYINFO MouseKey(uint8_t scan, uint16_t shift, uint32_t time, uint8_t ch = 0);

// Mouse thread: run an arrow press or a page repeat started by a button-1
// press at row, reading the following mouse events themselves. They return
// the event that ended them when it still means something of its own (a
// right click, a move), else an event with time 0.
MOUEVENTINFO RunArrowPress(uint8_t lineScan, uint8_t endScan, uint32_t time);
MOUEVENTINFO RunPageRepeat(uint8_t scan, uint16_t row);
