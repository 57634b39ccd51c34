// The file screen's key loop: each key or click waits in the one hand-off of
// all screens and is dispatched on its scan code and shift state.
#include "commands/filespec.h"
#include "commands/option_summary.h"
#include "commands/shell.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "screen/message.h"
#include "screen/toggles.h"
#include "screen/videomode.h"
#include "viewer/draw.h"
#include "viewer/fileview.h"
#include "viewer/moves.h"
#include "viewer/search.h"
#include "viewer/viewer.h"
#include "viewer/viewer_state.h"
#include "viewer/window.h"

ViewerStateRecord ViewerState;

namespace {

constexpr uint16_t kShiftKeys = 0x0003;  // right and left Shift

// A failure noted by a redraw that ran inside someone else's code ends the
// screen here.
void CheckFailure() {
    if (ViewerState.readFailed) throw ViewReadFailure{};
}

// The frame shows a pending message; the text is drawn after it, and the
// box goes over the text again.
void Redrawn() {
    DrawViewerFrame();
    DrawTextView();
    RedrawMessageBox();
}

// A command of another subsystem that may fail with a message.
void AfterCommand(APIRET rc) {
    if (rc == 0) {
        Redrawn();
    } else {
        ShowMessage(MessageText, 0, Center | AutoClear | ClearText);
    }
}

void AltKey(uint8_t scan) {
    switch (scan) {
        case SC_W: ToggleLineWrap(); break;
        case SC_T: ToggleExpandTabs(); break;
        case SC_O: AfterCommand(static_cast<APIRET>(ShellToPrompt())); break;
        case SC_H: ToggleHexMode(); break;
        case SC_C: ToggleCase(); break;
        case SC_V: AfterCommand(SetVideoMode(0, 0)); break;
        case SC_B: ToggleBeep(); break;
        case SC_ALT_LEFT: ScrollHome(MoveMode::Redraw); break;
        default: Beep(); break;
    }
}

// true when the key ends the file screen.
bool PlainKey(uint8_t scan) {
    switch (scan) {
        case SC_ESC:
        case SC_ENTER:
            ClearBit(FileListMode);
            SetBit(DirScreen);
            return true;
        case SC_Q:
            // The pattern sequence, if any, goes on with its next file.
            SetBit(DirScreen);
            return true;
        case SC_P:
            if (NewFilespec() == 0) {
                ViewerState.newSpecTaken = true;
                return true;
            }
            return false;
        case SC_G: GoToLine(0); return false;
        case SC_BACKSLASH:
            SetBit(CaseSearch);
            ToggleCase();
            SearchCommand();
            return false;
        case SC_SLASH:
            ClearBit(CaseSearch);
            ToggleCase();
            SearchCommand();
            return false;
        case SC_F1:
            OptionSummary(FileHelpScreen);
            Redrawn();
            return false;
        case SC_F2: SearchCommand(); return false;
        case SC_F3: Search(); return false;
        case SC_F10: SetBit(Quit); return true;
        case SC_HOME: GoTop(MoveMode::Redraw, false); return false;
        case SC_UP: RowUp(MoveMode::Redraw); return false;
        case SC_PGUP: PageUp(MoveMode::Redraw); return false;
        case SC_LEFT: ScrollLeft(MoveMode::Redraw); return false;
        case SC_RIGHT: ScrollRight(MoveMode::Redraw); return false;
        case SC_END: GoEnd(MoveMode::Redraw, false); return false;
        case SC_DOWN: RowDown(MoveMode::Redraw); return false;
        case SC_PGDN: PageDown(MoveMode::Redraw); return false;
        default: Beep(); return false;
    }
}

}  // namespace

void RedrawTextView() {
    if (!FileView.open || ViewerState.readFailed) return;
    try {
        DrawTextView();
    } catch (const ViewReadFailure&) {
        ViewerState.readFailed = true;
    }
}

void RedrawViewerScreen() {
    DrawViewerFrame();
    RedrawTextView();
    RedrawBoxAndPrompt();
}

bool FileTextClick(const MOUEVENTINFO& event, KBDKEYINFO*) {
    VIOCURSORINFO cursor;
    VioGetCurType(&cursor);
    cursor.attr = 0;
    VioSetCurPos(event.row, event.col);
    VioSetCurType(&cursor);
    return false;
}

void ViewerKeyLoop() {
    for (;;) {
        WaitForInput();
        CheckFailure();
        const KBDKEYINFO key = KeyEvent;
        if (IsSet(MessageShown)) {
            ClearMessage(0);
            CheckFailure();
            if (key.chScan == SC_ESC || key.chScan == SC_ENTER) continue;
        }
        if (HitLength != 0) {
            VioWrtNAttr(&Settings.TextColor, HitLength, 2, HitColumn);
            HitLength = 0;
        }
        bool ends = false;
        if (key.chScan == 0) {
            // nothing: a click that only dismissed something
        } else if (key.fsState & KBD_CTRL) {
            Beep();
        } else if (key.fsState & KBD_ALT) {
            AltKey(key.chScan);
        } else if (key.fsState & kShiftKeys) {
            Beep();
        } else {
            ends = PlainKey(key.chScan);
        }
        CheckFailure();
        if (ends) return;
    }
}
