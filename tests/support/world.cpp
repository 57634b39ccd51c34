// The common start state of the tests.
#include "world.h"

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/screenup.h"
#include "core/settings.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/history.h"
#include "dirmodel/matchlist.h"
#include "dirscreen/dirscreen.h"
#include "dirscreen/locate.h"
#include "dirscreen/typecolors.h"
#include "fileops/archive_tools.h"
#include "fileops/workprogress.h"
#include "platform/console.h"
#include "platform/drives.h"
#include "platform/keydecode.h"
#include "platform/readwait.h"
#include "platform/owners.h"
#include "screen/message.h"
#include "viewer/viewer.h"

// Resets the shared records in one fixed sequence and builds the key records that tests post. The
// headless console comes first, then the geometry and Lvb set over it, then the run state and the
// individual modules. CharKey, ScanKey and AltKey all go through MakeKey and differ in the
// character, scan code, extended flag and shift state they pass.
void ResetWorld(uint16_t cols, uint16_t rows) {
    ConsoleOpenHeadless(cols, rows);
    SetGeometry(cols, rows);
    AttachLvb();
    ResetRunState();
    ScreenUp = nullptr;
    // Set after ResetRunState, so that the reset cannot undo them.
    SetBit(BeepOn);
    SetBit(DirHistory);
    SetBit(ExpandTabs);
    ResetSettings();
    ResetViewer();
    ResetInput();
    ResetMessages();
    ResetArchiveTools();
    ResetWork();
    // Entered after ResetArchiveTools, so the built-in tools are what the reset table holds.
    EnterBuiltinArchiveTools();
    DrivesReset();
    SetReadFaultForTests(0, 0);
    SetDefaultReadWait(ReadWait{});
    ResetDirList();
    FreeMatchList();
    ResetHistory();
    ResetLocate();
    ResetDirClick();
    ResetTypeColors();
    ResetOwnerNames();
    ResetCurrentPath();
}

std::string ScreenRow(uint16_t row) { return HeadlessText(row); }

KBDKEYINFO CharKey(char c) {
    const auto ch = static_cast<uint8_t>(c);
    return MakeKey(ch, ScanOfChar(ch), false, 0, 1);
}

KBDKEYINFO ScanKey(uint8_t scan, uint16_t state, bool extended) {
    return MakeKey(extended ? 0 : 0, scan, extended, state, 1);
}

KBDKEYINFO AltKey(uint8_t scan) { return MakeKey(0, scan, true, KBD_ALT, 1); }
