// The directory screen tests' shared helpers; see screen_fixture.h.
#include "screen_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "commands/filespec.h"
#include "core/keyevent.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/screens.h"
#include "core/settings.h"
#include "dirmodel/allocblock.h"
#include "dirmodel/filespec.h"
#include "dirscreen/cursor.h"
#include "dirscreen/dirscreen.h"
#include "input/mouse.h"
#include "platform/keydecode.h"
#include "support/world.h"

// The starting directory is recorded before a test runs, because running the screen changes the
// working directory and TearDown has to return to it.
void DirScreenTest::SetUp() {
    char buf[4096];
    startDir = getcwd(buf, sizeof buf) ? buf : "/";
    ResetWorld();
    ResetShots();
}

void DirScreenTest::TearDown() {
    ResetWorld();
    // ADD_FAILURE records the failure without leaving the function, so the shots are still reset.
    if (chdir(startDir.c_str()) != 0) ADD_FAILURE() << "chdir back to " << startDir;
    ResetShots();
}

void BuildList(int32_t count) {
    AddDir("..");
    // With a count of 30, ".." is entry 1, f02 to f29 are entries 2 to 29 and C: is entry 30. A
    // count below 2 still gives two entries.
    for (int32_t i = 2; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%02d", static_cast<int>(i));
        AddFile(name, static_cast<uint64_t>(i));
    }
    AddDrive('C');
}

void LayOut(int columns, bool shortNames) {
    PutBit(IfsView, shortNames);
    ClearBit(FatDrive);
    DirList.cursor = 1;
    DirList.page = 0;
    DirList.pagePos = 1;
    DirList.prevPagePos = 1;
    DirList.perPage = 0;  // makes SetColumns lay the page out
    DirList.pageTop = DirList.head;
    SetColumns(columns);
}

void PlaceCursor(int32_t cursor) {
    DirListRecord& d = DirList;
    d.cursor = cursor;
    // Needs a nonzero perPage, so LayOut comes first. With 42 entries per page, cursor 43 gives
    // page 1 and pagePos 1.
    d.page = (cursor - 1) / d.perPage;
    d.pagePos = cursor - d.page * d.perPage;
    d.prevPagePos = d.pagePos;
    // Walks to the page's first entry, index 43 in that example; pageTop becomes null if the list
    // ends sooner.
    DirEntry* e = d.head;
    while (e && e->index < d.page * d.perPage + 1) e = e->next;
    d.pageTop = e;
}

KBDKEYINFO Plain(uint8_t scan) {
    // The keys with a character come as the keyboard gives them.
    switch (scan) {
        case SC_ESC: return MakeKey(0x1B, scan, false, 0, 1);
        case SC_ENTER: return MakeKey(0x0D, scan, false, 0, 1);
        case SC_SPACE: return MakeKey(' ', scan, false, 0, 1);
        case SC_BACKSPACE: return MakeKey(0x08, scan, false, 0, 1);
        case SC_TAB: return MakeKey(0x09, scan, false, 0, 1);
        default: return ScanKey(scan);
    }
}

void Keys(std::initializer_list<KBDKEYINFO> keys) {
    for (const KBDKEYINFO& k : keys) PostKey(k);
}

void Type(const std::string& text) {
    for (char c : text) PostKey(CharKey(c));
}

void Click(uint16_t row, uint16_t col, uint32_t time) {
    MOUEVENTINFO event;
    event.fs = MOUSE_BN1_DOWN;
    // The caller sets the time, so a double click needs no real waiting: 10000 and 10150 count as
    // 150 ms apart.
    event.time = time;
    event.row = row;
    event.col = col;
    PostMouseEvent(event);
}

void QueueTask(void (*task)()) { PostScreenTask(task); }

// Queue the input that ends the screen, such as F10, before calling this.
int RunOn(const std::string& kalvoDir) {
    if (GoToFilespec(kalvoDir.c_str()) != 0) {
        ADD_FAILURE() << "OpenFilespec " << kalvoDir << ": " << MessageText;
        return -1;
    }
    return RunDirScreen();
}
