// The file screen's key loop: each key or click waits in the one hand-off of
// all screens and goes to the command its row in the key table names.
#include "commands/filespec.h"
#include "commands/option_summary.h"
#include "commands/shell.h"
#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/keytable.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "platform/cellchar.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "screen/header.h"
#include "screen/message.h"
#include "screen/toggles.h"
#include "screen/videomode.h"
#include "viewer/draw.h"
#include "viewer/fileview.h"
#include "viewer/keywork.h"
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

constexpr bool kEnds = true, kGoesOn = false;

bool Wrap(const KBDKEYINFO&) {
    ToggleLineWrap();
    return kGoesOn;
}
bool Tabs(const KBDKEYINFO&) {
    ToggleExpandTabs();
    return kGoesOn;
}
bool Shell(const KBDKEYINFO&) {
    AfterCommand(static_cast<APIRET>(ShellToPrompt()));
    return kGoesOn;
}
bool Hex(const KBDKEYINFO&) {
    ToggleHexMode();
    return kGoesOn;
}
bool SearchCase(const KBDKEYINFO&) {
    ToggleCase();
    return kGoesOn;
}
bool Regex(const KBDKEYINFO&) {
    ToggleRegex();
    return kGoesOn;
}
bool Marks(const KBDKEYINFO&) {
    ToggleHitMarks();
    return kGoesOn;
}
bool VideoMode(const KBDKEYINFO&) {
    AfterCommand(SetVideoMode(0, 0));
    return kGoesOn;
}
bool BeepSwitch(const KBDKEYINFO&) {
    ToggleBeep();
    return kGoesOn;
}
bool Exit(const KBDKEYINFO&) {
    ClearBit(FileListMode);
    SetBit(DirScreen);
    return kEnds;
}
bool NextFile(const KBDKEYINFO&) {
    // The pattern sequence, if any, goes on with its next file.
    SetBit(DirScreen);
    return kEnds;
}
bool NewSpec(const KBDKEYINFO&) {
    if (NewFilespec() != 0) return kGoesOn;
    ViewerState.newSpecTaken = true;
    return kEnds;
}
bool GoTo(const KBDKEYINFO&) {
    GoToLine(0);
    return kGoesOn;
}
bool SearchWithCase(const KBDKEYINFO&) {
    SetBit(CaseSearch);
    ToggleCase();
    SearchCommand();
    return kGoesOn;
}
bool SearchAnyCase(const KBDKEYINFO&) {
    ClearBit(CaseSearch);
    ToggleCase();
    SearchCommand();
    return kGoesOn;
}
bool Help(const KBDKEYINFO&) {
    OptionSummary(FileHelpScreen);
    Redrawn();
    return kGoesOn;
}
bool AskSearch(const KBDKEYINFO&) {
    SearchCommand();
    return kGoesOn;
}
bool SearchAgain(const KBDKEYINFO&) {
    Search();
    return kGoesOn;
}
bool AskSearchBack(const KBDKEYINFO&) {
    SearchCommand(SearchWay::Backward);
    return kGoesOn;
}
bool SearchAgainBack(const KBDKEYINFO&) {
    Search(SearchWay::Backward);
    return kGoesOn;
}
bool End(const KBDKEYINFO&) {
    SetBit(Quit);
    return kEnds;
}
// A move, drawn at once.
template <int (*move)(MoveMode)>
bool Move(const KBDKEYINFO&) {
    move(MoveMode::Redraw);
    return kGoesOn;
}
template <int (*go)(MoveMode, bool)>
bool Go(const KBDKEYINFO&) {
    go(MoveMode::Redraw, false);
    return kGoesOn;
}

constexpr KeyShift kPlain = KeyShift::Plain, kAlt = KeyShift::Alt;
// The scan codes of j, "," ("<") and "." (">") on a US keyboard.
constexpr uint8_t kScanJ = 0x24, kScanComma = 0x33, kScanPeriod = 0x34;

// The help page shows the help texts in this order, left column first. The
// keys less users page and search with are told apart by the character
// typed (f is not F, n is not N).
const KeyRow kRows[] = {
    {.scan = SC_UP, .shift = kPlain, .run = Move<RowUp>, .help = "Arrows    Up/down/right/left"},
    {.scan = SC_DOWN, .shift = kPlain, .run = Move<RowDown>},
    {.scan = SC_LEFT, .shift = kPlain, .run = Move<ScrollLeft>},
    {.scan = SC_RIGHT, .shift = kPlain, .run = Move<ScrollRight>},
    {.scan = kScanJ, .shift = kPlain, .ch = 'j', .run = Move<RowDown>, .help = "j/k       Line down/up"},
    {.scan = SC_K, .shift = kPlain, .ch = 'k', .run = Move<RowUp>},
    {.scan = SC_ALT_LEFT, .shift = kAlt, .run = Move<ScrollHome>, .help = "a-left    Go to column 1"},
    {.scan = SC_PGUP, .shift = kPlain, .run = Move<PageUp>, .help = "Pgup/pgdn Full screen up/down"},
    {.scan = SC_PGDN, .shift = kPlain, .run = Move<PageDown>},
    {.scan = SC_SPACE, .shift = kPlain, .run = Move<PageDown>, .help = "Space/f/b Full screen down/down/up"},
    {.scan = SC_F, .shift = kPlain, .ch = 'f', .run = Move<PageDown>},
    {.scan = SC_B, .shift = kPlain, .ch = 'b', .run = Move<PageUp>},
    {.scan = SC_HOME, .shift = kPlain, .run = Go<GoTop>, .help = "Home/end  Top/bottom of file"},
    {.scan = SC_END, .shift = kPlain, .run = Go<GoEnd>},
    {.scan = kScanComma, .shift = kPlain, .ch = '<', .run = Go<GoTop>, .help = "</>       Top/bottom of file"},
    {.scan = kScanPeriod, .shift = kPlain, .ch = '>', .run = Go<GoEnd>},
    {.scan = SC_ESC, .shift = kPlain, .run = Exit, .help = "Esc/Enter Exit file"},
    {.scan = SC_ENTER, .shift = kPlain, .run = Exit},
    {.scan = SC_F1, .shift = kPlain, .run = Help, .words = "H", .help = "F1        Help"},
    {.scan = SC_F2, .shift = kPlain, .run = AskSearch, .words = "SL", .help = "F2        Search for text string"},
    {.scan = SC_F3, .shift = kPlain, .run = SearchAgain, .words = "R", .help = "F3        Search for text string again"},
    {.scan = SC_F10, .shift = kPlain, .run = End, .words = "B", .help = "F10       End program"},
    {.scan = SC_SLASH, .shift = kPlain, .run = SearchAnyCase, .words = "/", .help = "/         Case-sensitive search"},
    {.scan = SC_BACKSLASH, .shift = kPlain, .run = SearchWithCase, .words = "\\",
     .help = "\\         Case-insensitive search"},

    {.scan = SC_G, .shift = kPlain, .run = GoTo, .words = "G", .help = "G    Go to line number or offset",
     .helpOnRight = true},
    {.scan = SC_P, .shift = kPlain, .run = NewSpec, .words = "s", .help = "P    New file, dir or wildcard",
     .helpOnRight = true},
    {.scan = SC_Q, .shift = kPlain, .run = NextFile, .words = "Q", .help = "Q    Quit to next wildcard file",
     .helpOnRight = true},
    {.scan = SC_N, .shift = kPlain, .ch = 'n', .run = SearchAgain, .help = "n/N  Search again forward/backward",
     .helpOnRight = true},
    {.scan = SC_N, .shift = kPlain, .ch = 'N', .run = SearchAgainBack},
    {.scan = SC_SLASH, .shift = kPlain, .ch = '?', .run = AskSearchBack, .help = "?    Search for text string backward",
     .helpOnRight = true},
    {.scan = SC_B, .shift = kAlt, .run = BeepSwitch, .help = "a-B  Beep on/off", .helpOnRight = true},
    {.scan = SC_C, .shift = kAlt, .run = SearchCase, .help = "a-C  Search case sense on/off", .helpOnRight = true},
    {.scan = SC_H, .shift = kAlt, .run = Hex, .help = "a-H  Hex display on/off", .helpOnRight = true},
    {.scan = SC_M, .shift = kAlt, .run = Marks, .help = "a-M  Mark every hit on/off", .helpOnRight = true},
    {.scan = SC_O, .shift = kAlt, .run = Shell, .help = "a-O  Shell ($SHELL), exit returns", .helpOnRight = true},
    {.scan = SC_R, .shift = kAlt, .run = Regex, .help = "a-R  Regular expressions on/off", .helpOnRight = true},
    {.scan = SC_T, .shift = kAlt, .run = Tabs, .help = "a-T  Tabs on/off", .helpOnRight = true},
    {.scan = SC_V, .shift = kAlt, .run = VideoMode, .help = "a-V  Change video mode", .helpOnRight = true},
    {.scan = SC_W, .shift = kAlt, .run = Wrap, .help = "a-W  Line wrapping on/off", .helpOnRight = true},
};

// Runs the key's command; long work in it that Esc stopped leaves the view
// as it was before the key, its switches included.
bool RunKey(const KeyRow& row, const KBDKEYINFO& key) {
    const FileViewRecord before = FileView;
    const RunBit switches[] = {LineWrap, ExpandTabs, HexMode, HexAlign, HexResync};
    bool was[sizeof switches / sizeof switches[0]];
    for (size_t i = 0; i < sizeof switches / sizeof switches[0]; ++i) was[i] = IsSet(switches[i]);
    ArmKeyWork();
    try {
        const bool ends = row.run(key);
        DisarmKeyWork();
        return ends;
    } catch (const KeyWorkStopped& stopped) {
        DisarmKeyWork();
        FileView.TextTop = before.TextTop;
        FileView.HexTop = before.HexTop;
        FileView.TopLine = before.TopLine;
        FileView.LeftColumn = before.LeftColumn;
        FileView.RowTop = before.RowTop;
        FileView.RowTopOf = before.RowTopOf;
        for (size_t i = 0; i < sizeof switches / sizeof switches[0]; ++i) PutBit(switches[i], was[i]);
        UpdateIndicators();
        DrawHeaderRow(0);
        DrawViewerFrame();
        DrawTextView();
        TellKeyWorkStopped(stopped);
        return kGoesOn;
    }
}

}  // namespace

const KeyTable FileKeys{kRows, sizeof kRows / sizeof kRows[0]};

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
    // A click on the right half of a wide character puts the cursor on the
    // character.
    uint16_t col = event.col;
    if (col > 0 && LvbAt(event.row, col).ch == kWideTail) --col;
    VioSetCurPos(event.row, col);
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
        ClearHitMarks();
        bool ends = false;
        // Ctrl, and Shift without Alt, have no rows: they beep.
        const bool alt = key.fsState & KBD_ALT;
        const bool noRow = (key.fsState & KBD_CTRL) || (!alt && (key.fsState & kShiftKeys));
        const KeyRow* row = noRow ? nullptr : FindKey(FileKeys, key.chScan, alt ? KeyShift::Alt : KeyShift::Plain, key.chChar);
        if (key.chScan == 0) {
            // nothing: a click that only dismissed something
        } else if (!row) {
            Beep();
        } else {
            ends = RunKey(*row, key);
        }
        CheckFailure();
        if (ends) return;
    }
}
