// HistoryBack: Esc returns to the directory shown before, with the light bar
// where it was left; directories that can no longer be entered are dropped.
#include <string>

#include "core/runstate.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/history.h"
#include "dirmodel/location.h"
#include "dirmodel/paths.h"
#include "dirmodel/pathtext.h"
#include "dirscreen/historykeys.h"
#include "screen/message.h"

namespace {

constexpr uint32_t kFailurePause = 3;  // half seconds

void ShowCurrentDirectoryAsTop() {
    HistoryEntry* top = HistoryList.top;
    if (!top) return;
    const std::string current = std::string(CurrentPath.drive) + CurrentPath.dir;
    CopyText(top->path, sizeof top->path, current);
    top->cursor = DirList.cursor;
    top->page = DirList.page;
    top->pagePos = DirList.pagePos;
    CopyText(top->name, sizeof top->name, CursorEntryName());
}

}  // namespace

int HistoryBack() {
    if (!IsSet(DirHistory)) {
        char text[] = "Directory history not active";
        ShowMessage(text, 0, Center | AutoClear);
        return 1;
    }
    bool failed = false;
    char kept[kDriveSize];
    CopyText(kept, sizeof kept, CurrentPath.drive);
    for (;;) {
        if (HistoryPop(false) != 0) {
            BoundaryBeep();
            MessageSet("No more directories in history");
            if (failed) {
                // The entry left is the last one that could not be entered;
                // the directory still on show takes its place, so that the
                // history goes on from where the user is.
                ShowCurrentDirectoryAsTop();
                return 0;
            }
            ShowMessage(MessageText, 0, Center | AutoClear | ClearText);
            return 1;
        }
        HistoryEntry* top = HistoryList.top;
        char longPath[kLongPathSize];
        AbbreviatePath(top->path, nullptr, longPath);
        MessageSet("Reading %s, please wait...", longPath);
        ShowMessage(MessageText, 0, Center | ClearText);

        const char drive[kDriveSize] = {top->path[0], top->path[1], '\0'};
        if (ChangeDrive(drive) != 0) {
            ShowMessage(MessageText, kFailurePause, Center | ClearText);
            failed = true;
            continue;
        }
        if (ChangeDir(top->path) != 0) {
            ShowMessage(MessageText, kFailurePause, Center | ClearText);
            ChangeDrive(kept);
            failed = true;
            continue;
        }
        ResetCurrentPath();
        ResolvePath(CurrentPath.fullPath, CurrentPath.drive, CurrentPath.dir, CurrentPath.fname, CurrentPath.ext);
        RefreshPathAbbreviations();
        DirList.cursor = top->cursor;
        DirList.page = top->page;
        DirList.pagePos = top->pagePos;
        // The entry it was on, where it still exists; else the same place.
        KeepName(top->name);
        SetBit(HistoryJump);
        return 0;
    }
}
