// What the Alt+I toggle does to the history: emptied when switched off, the
// directory on show recorded when switched on, the light bar staying put.
#include "dirmodel/currentpath.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/history.h"
#include "dirscreen/historykeys.h"
#include "screen/toggles.h"

namespace {

void ClearHistory() {
    while (HistoryPop(true) == 0) {
    }
}

int RecordShownDirectory() {
    const int32_t cursor = DirList.cursor, page = DirList.page, pagePos = DirList.pagePos;
    const int rc = HistoryPush(CurrentPath.drive, CurrentPath.dir);
    DirList.cursor = cursor;
    DirList.page = page;
    DirList.pagePos = pagePos;
    return rc;
}

}  // namespace

void LinkHistoryToggle() {
    ToggleLinks.historyClear = ClearHistory;
    ToggleLinks.historyRecord = RecordShownDirectory;
}
