// The process-wide HistoryList and HistoryPush.
#include "dirscreen/history.h"

#include <string>

#include "app/runstate.h"
#include "dirmodel/allocblock.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/pathtext.h"
#include "platform/sync.h"

// Keeps the visited directories as a linked stack with the newest on top. A push stores the
// light-bar position in the entry being left, then resets DirList for the new one.
HistoryListRecord HistoryList;

int HistoryPush(const char* drive, const char* dir) {
    if (!IsSet(DirHistory)) return 0;
    const std::string path = std::string(drive ? drive : "") + (dir ? dir : "");
    HistoryEntry* top = HistoryList.top;
    // Only the top is compared, so going A, B, A makes three entries.
    if (top && path == top->path) return 0;
    auto* entry = static_cast<HistoryEntry*>(AllocBlock(sizeof(HistoryEntry)));
    // Nothing has been changed yet, so a failure leaves history and position intact.
    if (!entry) return 1;
    if (top) {
        top->cursor = DirList.cursor;
        top->page = DirList.page;
        top->pagePos = DirList.pagePos;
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
        // Read before the block holding it is freed.
        HistoryEntry* older = e->older;
        DosFreeMem(e);
        e = older;
    }
    HistoryList.top = nullptr;
}
