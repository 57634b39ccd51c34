// The process-wide HistoryList and the changes made to it.
#include "dirmodel/history.h"

#include <string>

#include "core/runstate.h"
#include "dirmodel/allocblock.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/pathtext.h"
#include "platform/sync.h"

// Keeps the visited directories as a stack linked from the newest entry to the oldest. HistoryPush
// stores the list position in the entry being left, then puts the new directory on top; HistoryPop
// frees entries from the top but does not move the DirList cursor itself.
HistoryListRecord HistoryList;

int HistoryPush(const char* drive, const char* dir, const char* leftName) {
    if (!IsSet(DirHistory)) return 0;
    const std::string path = std::string(drive ? drive : "") + (dir ? dir : "");
    HistoryEntry* top = HistoryList.top;
    // Pushing the directory already on top adds nothing and leaves the cursor alone.
    if (top && path == top->path) return 0;
    // Allocated before anything changes, so a failure leaves the stack and cursor intact.
    auto* entry = static_cast<HistoryEntry*>(AllocBlock(sizeof(HistoryEntry)));
    if (!entry) return 1;
    if (top) {
        top->cursor = DirList.cursor;
        top->page = DirList.page;
        top->pagePos = DirList.pagePos;
        CopyText(top->name, sizeof top->name, leftName ? leftName : "");
        top->newer = entry;
        entry->older = top;
    }
    entry->newer = nullptr;
    CopyText(entry->path, sizeof entry->path, path);
    HistoryList.top = entry;
    DirList.cursor = 1;
    DirList.pagePos = 1;
    DirList.page = 0;
    return 0;
}

void ResetHistory() {
    HistoryEntry* e = HistoryList.top;
    while (e) {
        HistoryEntry* older = e->older;
        DosFreeMem(e);
        e = older;
    }
    HistoryList.top = nullptr;
}

int HistoryPop(bool freeLast) {
    if (!HistoryList.top) return 1;
    const std::string current = std::string(CurrentPath.drive) + CurrentPath.dir;
    // Entries equal to the current path are skipped. With C, B, A from the top and B current, C
    // and then B are freed and A remains on top.
    for (;;) {
        HistoryEntry* top = HistoryList.top;
        if (!top->older) {
            if (freeLast) {
                DosFreeMem(top);
                HistoryList.top = nullptr;
            }
            return 1;
        }
        HistoryList.top = top->older;
        HistoryList.top->newer = nullptr;
        DosFreeMem(top);
        if (current != HistoryList.top->path) return 0;
    }
}

void HistoryClear() {
    // Ends when HistoryPop returns 1, by which time the last entry is freed too.
    while (HistoryPop(true) == 0) {
    }
}

int HistoryRecordShown() {
    // HistoryPush resets the position for a new directory, but this one is already on show, so its
    // position is put back afterwards.
    const int32_t cursor = DirList.cursor, page = DirList.page, pagePos = DirList.pagePos;
    const int rc = HistoryPush(CurrentPath.drive, CurrentPath.dir, CursorEntryName());
    DirList.cursor = cursor;
    DirList.page = page;
    DirList.pagePos = pagePos;
    return rc;
}
