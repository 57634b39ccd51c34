// ReadDirList: the directory read, what the read had to assume told, and the
// list sorted by SortKeys (announced on every read after the first), the
// cursor on the name a program run asked to keep.
#include <string>

#include "commands/sort.h"
#include "core/keyevent.h"
#include "core/messagetext.h"
#include "core/settings.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/pathtext.h"
#include "dirmodel/readdir.h"
#include "dirscreen/dirscreen.h"
#include "platform/console.h"
#include "platform/readwait.h"
#include "screen/message.h"

namespace {

// A directory whose file system does not answer: after a moment the box
// says so, and Esc leaves the read (the screen then goes to a parent).
constexpr uint32_t kMomentMs = 150;

struct DirWait {
    uint64_t mark = 0;
    bool shown = false;
};

bool DirWaitStep(void* context, uint32_t waitedMs) {
    auto* w = static_cast<DirWait*>(context);
    if (TakeEscape(w->mark)) return false;
    if (!w->shown && waitedMs >= kMomentMs) {
        w->shown = true;
        char shortPath[kShortPathSize];
        AbbreviatePath((std::string(CurrentPath.drive) + CurrentPath.dir).c_str(), shortPath, nullptr);
        std::string text = std::string("Reading ") + shortPath + ", please wait... Esc stops";
        ShowMessage(text.data(), 0, Center);
        ConsoleFlush();
    }
    return true;
}

}  // namespace

int ReadDirList() {
    DirReadNotes notes;
    DirWait wait;
    wait.mark = InputSequence();
    SetDefaultReadWait(ReadWait{DirWaitStep, &wait});
    const int rc = ReadDirectory(&notes);
    SetDefaultReadWait(ReadWait{});
    // Drawn over by the page, or by the message of a read that failed.
    if (wait.shown) ClearMessage(1);
    if (notes.fileSystem[0]) ShowMessage(notes.fileSystem, 2, Center | ClearText);
    if (rc != 0) return rc;
    if (Settings.SortKeys[0]) SortShownList(Settings.SortKeys, notes.reread ? SortShowMessages : 0);
    CursorToKeptName();
    return 0;
}
