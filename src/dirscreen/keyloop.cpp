// DirKeyLoop: every key of the directory screen goes to the command that
// owns it; in locate mode the typing keys go to the locate text first.
#include "commands/filespec.h"
#include "commands/option_summary.h"
#include "commands/shell.h"
#include "commands/sort.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/history.h"
#include "dirscreen/batch.h"
#include "dirscreen/cursor.h"
#include "dirscreen/dirscreen.h"
#include "dirscreen/draw.h"
#include "dirscreen/historykeys.h"
#include "dirscreen/locate.h"
#include "dirscreen/marks.h"
#include "fileops/fileop.h"
#include "fileops/programs.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "screen/message.h"
#include "screen/toggles.h"
#include "screen/videomode.h"

namespace {

enum class Next { Stay, Leave };

// Keys that type nothing into the locate text although their scan codes lie
// among the typing keys: keypad "*" and the two Shift keys.
constexpr uint8_t kPadStar = 0x37, kLeftShift = 0x2A, kRightShift = 0x36;
// Alt+2 to Alt+5.
constexpr uint8_t kAlt2 = 0x79, kAlt3 = 0x7A, kAlt4 = 0x7B, kAlt5 = 0x7C;

Next LeaveIfDone(int rc) { return rc == 0 ? Next::Leave : Next::Stay; }

// The batch form when entries are marked and the operation has one, else the
// form for the current entry.
Next FileOpKey(FileOpId op) {
    const bool batch = DirList.markedCount > 0 && HasBatchForm(op);
    return LeaveIfDone(batch ? ProcessMarked(op) : RunFileOp(op, CurrentEntry()));
}

Next PlainKey(const KBDKEYINFO& key) {
    const uint8_t scan = key.chScan;
    if (scan >= SC_1 && scan <= SC_5) {
        SetColumns(scan - SC_1 + 1);
        return Next::Leave;
    }
    switch (scan) {
        case 0x00:  // an event without a key
            return Next::Stay;
        case SC_ESC:
            return LeaveIfDone(HistoryBack());
        case SC_E:
            return LeaveIfDone(EditEntry(CurrentEntry()));
        case SC_X:
            return LeaveIfDone(ExecuteEntry(CurrentEntry()));
        case SC_A:
            return LeaveIfDone(ListArchive(CurrentEntry()));
        case SC_R:
            return FileOpKey(RenameOp);
        case SC_T:
            return FileOpKey(AttributesOp);
        case SC_O:
            return FileOpKey(TouchOp);
        case SC_P:
            return LeaveIfDone(NewFilespec());
        case SC_ENTER:
        case SC_PAD_ENTER:
            EndLocate();
            return LeaveIfDone(OpenEntry());
        case SC_S:
            SortCommand();
            return Next::Stay;
        case SC_D:
            return FileOpKey(DeleteOp);
        case SC_K:
            return FileOpKey(MakeDirectoryOp);
        case SC_C:
            return FileOpKey(CopyOp);
        case SC_M:
            return FileOpKey(MoveOp);
        case SC_SPACE:
            if (MarkEntry(ToggleMark, true) == 0) CursorDown();
            return Next::Stay;
        case SC_F1:
            OptionSummary(DirHelpScreen);
            return Next::Leave;
        case SC_F2:
            if (IsSet(LocateMode))
                EndLocate();
            else
                StartLocate();
            return Next::Stay;
        case SC_F10:
            SetBit(Quit);
            return Next::Leave;
        case SC_HOME:
            CursorHome();
            return Next::Stay;
        case SC_UP:
            CursorUp();
            return Next::Stay;
        case SC_PGUP:
            CursorPageUp();
            return Next::Stay;
        case SC_LEFT:
            CursorLeft();
            return Next::Stay;
        case SC_RIGHT:
            CursorRight();
            return Next::Stay;
        case SC_END:
            CursorEnd();
            return Next::Stay;
        case SC_DOWN:
            CursorDown();
            return Next::Stay;
        case SC_PGDN:
            CursorPageDown();
            return Next::Stay;
        case SC_INS:
            MarkEntry(Mark, true);
            return Next::Stay;
        case SC_DEL:
            MarkEntry(Unmark, true);
            return Next::Stay;
        default:
            Beep();
            return Next::Stay;
    }
}

Next AltKey(const KBDKEYINFO& key) {
    const uint8_t scan = key.chScan;
    if (scan >= SC_ALT_1 && scan <= SC_ALT_5) {
        SetColumns(scan - SC_ALT_1 + 1);
        return Next::Leave;
    }
    switch (scan) {
        case SC_R:
            SetBit(DirModified);
            return Next::Leave;
        case SC_I:
            ToggleDirHistory();
            return Next::Stay;
        case SC_O:
            return LeaveIfDone(ShellToPrompt());
        case SC_A:
            CycleArchiveAction();
            return Next::Stay;
        case SC_F:
            ToggleIfsView();
            // Off FAT the layout itself changes.
            return IsSet(FatDrive) ? Next::Stay : Next::Leave;
        case SC_L:
            ToggleLoopMenu();
            return Next::Stay;
        case SC_C:
            ToggleCase();
            return Next::Stay;
        case SC_V: {
            const APIRET rc = SetVideoMode(0, 0);
            if (rc == 0) return Next::Leave;
            if (rc != 1) ShowMessage(MessageText, 0, Center | AutoClear | ClearText);
            return Next::Stay;
        }
        case SC_B:
            ToggleBeep();
            return Next::Stay;
        case SC_SPACE:
            MarkAll(ToggleMark);
            return Next::Stay;
        case SC_ALT_INS:
            MarkAll(Mark);
            return Next::Stay;
        case SC_ALT_DEL:
            MarkAll(Unmark);
            return Next::Stay;
        default:
            Beep();
            return Next::Stay;
    }
}

// Locate mode: true when the key was taken by the locate text or refused,
// false when it goes on to the key tables.
bool LocateFilter(const KBDKEYINFO& key) {
    const uint8_t scan = key.chScan;
    const bool altOrCtrl = key.fsState & (KBD_ALT | KBD_CTRL);
    const bool passes =
        scan == kPadStar || scan == SC_ENTER || scan == SC_TAB || scan == kLeftShift || scan == kRightShift;
    if (!altOrCtrl && key.uchar != 0) {  // a character beyond ASCII
        LocateKey();
        return true;
    }
    if (!altOrCtrl && !passes &&
        ((scan >= 0x01 && scan <= 0x39) || scan == SC_F3 || scan == SC_BACKSPACE || scan == SC_DEL)) {
        LocateKey();
        return true;
    }
    switch (scan) {
        case SC_F2: case SC_HOME: case SC_END: case SC_UP: case SC_DOWN: case SC_LEFT: case SC_RIGHT:
        case SC_PGUP: case SC_PGDN: case SC_ENTER: case SC_PAD_ENTER:
        case kAlt2: case kAlt3: case kAlt4: case kAlt5:
        case SC_A: case SC_B: case SC_C: case SC_F: case SC_I: case SC_L:
            return false;
        case SC_ALT_1:
            if (key.fsState & KBD_ALT) return false;
            break;
        default:
            break;
    }
    Beep();
    return true;
}

}  // namespace

void DirKeyLoop() {
    for (;;) {
        WaitForInput();
        const KBDKEYINFO key = KeyEvent;
        if (IsSet(MessageShown)) {
            ClearMessage(0);
            if (key.chScan == SC_ESC) continue;
        }
        if (IsSet(LocateMode)) {
            NoteLocateKey();
            if (LocateFilter(key)) continue;
        }
        Next next;
        if (key.fsState & KBD_CTRL) {
            Beep();
            next = Next::Stay;
        } else if (key.fsState & KBD_ALT) {
            next = AltKey(key);
        } else {
            next = PlainKey(key);
        }
        if (next == Next::Leave) return;
    }
}
