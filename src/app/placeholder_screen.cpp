// A stand-in screen until the directory and file screens exist: the header
// rows, an empty area and the footer; F10 ends the program.
#include <cstdio>
#include <cstring>

#include "app/runstate.h"
#include "app/screens.h"
#include "app/settings.h"
#include "input/keyevent.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "screen/geometry.h"
#include "screen/header.h"
#include "screen/message.h"

namespace {

void DrawPlaceholder() {
    const ScreenGeometryRecord& g = ScreenGeometry;
    std::snprintf(DirHeader[0], kHeaderSize, " KALVO");
    std::snprintf(DirHeader[1], kHeaderSize, " F10=Bye");
    UpdateIndicators();
    DrawHeaderRow(0);
    DrawHeaderRow(1);
    const Cell text{' ', Settings.TextColor};
    const Cell border{' ', Settings.BorderColor};
    // Rows from 2 up to the footer take the text colour, the footer row and those below it the
    // border colour: with 25 rows and FooterRow 24, rows 2 to 23 are text and row 24 is border.
    for (uint16_t row = 2; row < g.Rows; ++row) VioWrtNCell(row < g.FooterRow ? &text : &border, g.Cols, row, 0);
    // Comes last, since the fill above would overwrite the box.
    if (MessageText[0]) ShowMessage(MessageText, 0, Center | AutoClear | ClearText);
}

int RunPlaceholder() {
    SetBit(DirScreen);
    ClearBit(FileListMode);
    DrawPlaceholder();
    for (;;) {
        WaitForInput();
        // The key that clears a message still acts, so F10 ends the program at once; only Esc is
        // used up by the clearing.
        if (IsSet(MessageShown)) {
            ClearMessage(1);
            DrawPlaceholder();
            if (KeyEvent.chScan == SC_ESC) continue;
        }
        if (KeyEvent.chScan == kScanResize) {
            DrawPlaceholder();
        } else if (KeyEvent.chScan == SC_F10 && !(KeyEvent.fsState & (KBD_ALT | KBD_CTRL))) {
            // ModeLoop runs another screen after a 0 until Quit is set.
            SetBit(Quit);
            return 0;
        } else {
            Beep();
        }
    }
}

}  // namespace

int RunDirScreen() { return RunPlaceholder(); }
int ViewFileList() { return RunPlaceholder(); }
int ViewFile() { return RunPlaceholder(); }
