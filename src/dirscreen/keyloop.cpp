// DirKeyLoop: every key of the directory screen goes to the command its row
// in the key table names; in locate mode the typing keys go to the locate
// text first, and only the rows marked for it go on.
#include <cstring>

#include "commands/filespec.h"
#include "commands/option_summary.h"
#include "commands/shell.h"
#include "commands/sort.h"
#include "core/keyevent.h"
#include "core/keytable.h"
#include "core/runstate.h"
#include "core/settings.h"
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

constexpr bool kLeave = true, kStay = false;

// Keys that type nothing into the locate text although their scan codes lie
// among the typing keys: keypad "*", Tab and the two Shift keys.
constexpr uint8_t kPadStar = 0x37, kLeftShift = 0x2A, kRightShift = 0x36;
// Alt+2 to Alt+5.
constexpr uint8_t kAlt2 = 0x79, kAlt3 = 0x7A, kAlt4 = 0x7B, kAlt5 = 0x7C;
// The scan code of "." on a US keyboard.
constexpr uint8_t kScanPeriod = 0x34;

bool LeaveIfDone(int rc) { return rc == 0 ? kLeave : kStay; }

// The batch form when entries are marked and the operation has one, else the
// form for the current entry.
bool RunOp(FileOpId op) {
    const bool batch = DirList.markedCount > 0 && HasBatchForm(op);
    return LeaveIfDone(batch ? ProcessMarked(op) : RunFileOp(op, CurrentEntry()));
}

template <FileOpId op>
bool FileOpKey(const KBDKEYINFO&) {
    return RunOp(op);
}

bool Nothing(const KBDKEYINFO&) { return kStay; }
bool Back(const KBDKEYINFO&) { return LeaveIfDone(HistoryBack()); }
bool Columns(const KBDKEYINFO& key) {
    SetColumns(key.chScan - SC_1 + 1);
    return kLeave;
}
bool AltColumns(const KBDKEYINFO& key) {
    SetColumns(key.chScan - SC_ALT_1 + 1);
    return kLeave;
}
bool Edit(const KBDKEYINFO&) { return LeaveIfDone(EditEntry(CurrentEntry())); }
bool Execute(const KBDKEYINFO&) { return LeaveIfDone(ExecuteEntry(CurrentEntry())); }
bool Archive(const KBDKEYINFO&) { return LeaveIfDone(ListArchive(CurrentEntry())); }
bool NewSpec(const KBDKEYINFO&) { return LeaveIfDone(NewFilespec()); }
bool Open(const KBDKEYINFO&) {
    EndLocate();
    return LeaveIfDone(OpenEntry());
}
bool Sort(const KBDKEYINFO&) {
    SortCommand();
    return kStay;
}
bool ToggleMarkAndDown(const KBDKEYINFO&) {
    if (MarkEntry(ToggleMark, true) == 0) CursorDown();
    return kStay;
}
bool Help(const KBDKEYINFO&) {
    OptionSummary(DirHelpScreen);
    return kLeave;
}
bool LocateOnOff(const KBDKEYINFO&) {
    if (IsSet(LocateMode))
        EndLocate();
    else
        StartLocate();
    return kStay;
}
// F3 searches the locate text again; the locate text takes it before the
// table, so outside locate mode it is a key without a command.
bool NoCommand(const KBDKEYINFO&) {
    Beep();
    return kStay;
}
bool End(const KBDKEYINFO&) {
    SetBit(Quit);
    return kLeave;
}
bool Parent(const KBDKEYINFO&) { return LeaveIfDone(OpenParent()); }
bool StartLocating(const KBDKEYINFO&) {
    StartLocate();
    return kStay;
}
// The list is read again without them (or with them), the light bar
// staying on its entry.
bool DotEntries(const KBDKEYINFO&) {
    Settings.DotEntries = !Settings.DotEntries;
    SetBit(DirModified);
    return kLeave;
}
// A command that only moves or marks and never leaves the loop.
template <void (*command)()>
bool Stay(const KBDKEYINFO&) {
    command();
    return kStay;
}
template <int mode>
bool MarkOne(const KBDKEYINFO&) {
    MarkEntry(mode, true);
    return kStay;
}
template <int mode>
bool MarkEvery(const KBDKEYINFO&) {
    MarkAll(mode);
    return kStay;
}
bool Reread(const KBDKEYINFO&) {
    SetBit(DirModified);
    return kLeave;
}
bool Shell(const KBDKEYINFO&) { return LeaveIfDone(ShellToPrompt()); }
bool IfsView(const KBDKEYINFO&) {
    ToggleIfsView();
    // Off FAT the layout itself changes.
    return IsSet(FatDrive) ? kStay : kLeave;
}
// The Linux view and back: one entry a row either way, or the 8.3 columns
// again where they were on show.
bool LinuxViewKey(const KBDKEYINFO&) {
    FlipBit(LinuxView);
    SetColumns(Settings.DirColumns);
    return kLeave;
}
bool VideoMode(const KBDKEYINFO&) {
    const APIRET rc = SetVideoMode(0, 0);
    if (rc == 0) return kLeave;
    if (rc != 1) ShowMessage(MessageText, 0, Center | AutoClear | ClearText);
    return kStay;
}

constexpr KeyShift kPlain = KeyShift::Plain, kAlt = KeyShift::Alt;

// The help page shows the help texts in this order, left column first.
const KeyRow kRows[] = {
    {.scan = SC_UP, .shift = kPlain, .run = Stay<CursorUp>, .locate = true,
     .help = "Arrows    Move entry lightbar"},
    {.scan = SC_DOWN, .shift = kPlain, .run = Stay<CursorDown>, .locate = true},
    {.scan = SC_LEFT, .shift = kPlain, .run = Stay<CursorLeft>, .locate = true},
    {.scan = SC_RIGHT, .shift = kPlain, .run = Stay<CursorRight>, .locate = true},
    {.scan = SC_PGUP, .shift = kPlain, .run = Stay<CursorPageUp>, .locate = true,
     .help = "Pgup/pgdn Go to prev/next page"},
    {.scan = SC_PGDN, .shift = kPlain, .run = Stay<CursorPageDown>, .locate = true},
    {.scan = SC_HOME, .shift = kPlain, .run = Stay<CursorHome>, .locate = true,
     .help = "Home/end  Go to first/last entry"},
    {.scan = SC_END, .shift = kPlain, .run = Stay<CursorEnd>, .locate = true},
    {.scan = SC_ENTER, .shift = kPlain, .run = Open, .locate = true, .help = "Enter     View file or enter directory"},
    {.scan = SC_PAD_ENTER, .shift = kPlain, .run = Open, .locate = true},
    {.scan = SC_ESC, .shift = kPlain, .run = Back, .locateWords = "C", .help = "Esc       Prev dir or clear locate str"},
    {.scan = SC_F1, .shift = kPlain, .run = Help, .words = "H", .help = "F1        Help"},
    {.scan = SC_F2, .shift = kPlain, .run = LocateOnOff, .locate = true, .words = "L", .locateWords = "L",
     .help = "F2, /     Enter/exit entry locate mode"},
    {.scan = SC_SLASH, .shift = kPlain, .ch = '/', .run = StartLocating},
    {.scan = SC_F10, .shift = kPlain, .run = End, .words = "B", .help = "F10, q    End program"},
    {.scan = SC_Q, .shift = kPlain, .ch = 'q', .run = End},
    {.scan = SC_A, .shift = kPlain, .run = Archive, .words = "A", .help = "A         List archive file entry"},
    {.scan = SC_1, .shift = kPlain, .run = Columns, .help = "1-5 (alt) Number of directory columns"},
    {.scan = SC_1 + 1, .shift = kPlain, .run = Columns},
    {.scan = SC_1 + 2, .shift = kPlain, .run = Columns},
    {.scan = SC_1 + 3, .shift = kPlain, .run = Columns},
    {.scan = SC_5, .shift = kPlain, .run = Columns},
    {.scan = SC_ALT_1, .shift = kAlt, .run = AltColumns, .locate = true},
    {.scan = kAlt2, .shift = kAlt, .run = AltColumns, .locate = true},
    {.scan = kAlt3, .shift = kAlt, .run = AltColumns, .locate = true},
    {.scan = kAlt4, .shift = kAlt, .run = AltColumns, .locate = true},
    {.scan = kAlt5, .shift = kAlt, .run = AltColumns, .locate = true},
    {.scan = SC_C, .shift = kPlain, .run = FileOpKey<CopyOp>, .words = "C",
     .help = "C         Copy entry (to LPTn to print)"},
    {.scan = SC_D, .shift = kPlain, .run = FileOpKey<DeleteOp>, .words = "D", .help = "D         Delete entry"},
    {.scan = SC_E, .shift = kPlain, .run = Edit, .words = "E", .help = "E         Edit entry"},
    {.scan = SC_K, .shift = kPlain, .run = FileOpKey<MakeDirectoryOp>, .words = "m",
     .help = "K         Make new directory"},
    {.scan = SC_M, .shift = kPlain, .run = FileOpKey<MoveOp>, .words = "M", .help = "M, R      Move, rename entry"},
    {.scan = SC_R, .shift = kPlain, .run = FileOpKey<RenameOp>, .words = "R"},
    {.scan = SC_O, .shift = kPlain, .run = FileOpKey<TouchOp>, .words = "t", .help = "O         Touch entry"},
    {.scan = SC_P, .shift = kPlain, .run = NewSpec, .words = "s", .help = "P         New file, dir or wildcard"},
    {.scan = SC_V, .shift = kPlain, .run = LinuxViewKey, .help = "V         Linux view (ls -l) on/off"},

    {.scan = SC_S, .shift = kPlain, .run = Sort, .words = "S", .help = "S       Sort directory menu", .helpOnRight = true},
    {.scan = SC_T, .shift = kPlain, .run = FileOpKey<AttributesOp>, .words = "a",
     .help = "T       Change entry's attributes", .helpOnRight = true},
    {.scan = SC_X, .shift = kPlain, .run = Execute, .words = "eX", .help = "X       Execute entry", .helpOnRight = true},
    {.scan = SC_INS, .shift = kPlain, .run = MarkOne<Mark>, .help = "Ins/Del Mark/unmark entry", .helpOnRight = true},
    {.scan = SC_DEL, .shift = kPlain, .run = MarkOne<Unmark>},
    {.scan = SC_ALT_INS, .shift = kAlt, .run = MarkEvery<Mark>, .help = "a-Ins/Del Mark/unmark all entries",
     .helpOnRight = true},
    {.scan = SC_ALT_DEL, .shift = kAlt, .run = MarkEvery<Unmark>},
    {.scan = SC_SPACE, .shift = kPlain, .run = ToggleMarkAndDown, .help = "Space   Toggle mark of entry and move",
     .helpOnRight = true},
    {.scan = SC_SPACE, .shift = kAlt, .run = MarkEvery<ToggleMark>, .help = "a-Space Toggle mark of all entries",
     .helpOnRight = true},
    {.scan = SC_BACKSPACE, .shift = kPlain, .run = Parent, .help = "Bksp    Go to parent directory",
     .helpOnRight = true},
    {.scan = kScanPeriod, .shift = kPlain, .ch = '.', .run = DotEntries, .help = ".       Show/hide dot entries",
     .helpOnRight = true},
    {.scan = SC_A, .shift = kAlt, .run = Stay<CycleArchiveAction>, .locate = true,
     .help = "a-A     Change archive list action", .helpOnRight = true},
    {.scan = SC_B, .shift = kAlt, .run = Stay<ToggleBeep>, .locate = true, .help = "a-B     Beep on/off",
     .helpOnRight = true},
    {.scan = SC_C, .shift = kAlt, .run = Stay<ToggleCase>, .locate = true,
     .help = "a-C     Locate mode case sense on/off", .helpOnRight = true},
    {.scan = SC_F, .shift = kAlt, .run = IfsView, .locate = true, .help = "a-F     8.3 view on IFS (non-FAT) too",
     .helpOnRight = true},
    {.scan = SC_I, .shift = kAlt, .run = Stay<ToggleDirHistory>, .locate = true,
     .help = "a-I     Directory history on/off", .helpOnRight = true},
    {.scan = SC_L, .shift = kAlt, .run = Stay<ToggleLoopMenu>, .locate = true, .help = "a-L     Loop dir list on/off",
     .helpOnRight = true},
    {.scan = SC_O, .shift = kAlt, .run = Shell, .help = "a-O     Shell ($SHELL), exit returns", .helpOnRight = true},
    {.scan = SC_R, .shift = kAlt, .run = Reread, .help = "a-R     Re-read directory", .helpOnRight = true},
    {.scan = SC_V, .shift = kAlt, .run = VideoMode, .help = "a-V     Change video mode", .helpOnRight = true},

    {.scan = 0x00, .shift = kPlain, .run = Nothing},  // an event without a key
    {.scan = SC_F3, .shift = kPlain, .run = NoCommand, .locateWords = "R"},
};

// Locate mode: true when the key was taken by the locate text or refused,
// false when it goes on to its row.
bool LocateFilter(const KBDKEYINFO& key, const KeyRow* row) {
    if (key.source == KEY_PASTED) {
        // Pasted text goes into the locate text and nowhere else: its line
        // ends open nothing.
        if (std::strlen(LocateText) >= kLocateMax) {
            DropPaste();
            BoundaryBeep();
        } else if (IsTextKey(key)) {
            LocateKey();
        }
        return true;
    }
    const uint8_t scan = key.chScan;
    const bool altOrCtrl = key.fsState & (KBD_ALT | KBD_CTRL);
    if (!altOrCtrl && key.uchar != 0) {  // a character beyond ASCII
        LocateKey();
        return true;
    }
    const bool typesNothing = scan == kPadStar || scan == SC_TAB || scan == kLeftShift || scan == kRightShift;
    const bool passes = row && row->locate;
    if (!altOrCtrl && !typesNothing && !passes &&
        ((scan >= 0x01 && scan <= 0x39) || scan == SC_F3 || scan == SC_BACKSPACE || scan == SC_DEL)) {
        LocateKey();
        return true;
    }
    if (passes) return false;
    Beep();
    return true;
}

}  // namespace

const KeyTable DirKeys{kRows, sizeof kRows / sizeof kRows[0]};

void DirKeyLoop() {
    for (;;) {
        WaitForInput();
        const KBDKEYINFO key = KeyEvent;
        if (IsSet(MessageShown)) {
            ClearMessage(0);
            if (key.chScan == SC_ESC) continue;
        }
        // Ctrl has no row: it beeps, in locate mode too.
        const KeyShift shift = (key.fsState & KBD_ALT) ? KeyShift::Alt : KeyShift::Plain;
        const KeyRow* row = (key.fsState & KBD_CTRL) ? nullptr : FindKey(DirKeys, key.chScan, shift, key.chChar);
        if (IsSet(LocateMode)) {
            NoteLocateKey();
            if (LocateFilter(key, row)) continue;
        }
        if (!row) {
            Beep();
            continue;
        }
        if (row->run(key)) return;
    }
}
