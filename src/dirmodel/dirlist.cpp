// The process-wide DirList, its release and the column widths.
#include "dirmodel/dirlist.h"

#include <algorithm>
#include <cstring>

#include "core/geometry.h"
#include "core/runstate.h"
#include "dirmodel/readdir.h"
#include "platform/sync.h"

DirListRecord DirList;

void AppendEntry(DirEntry* e) {
    DirEntry* last = DirList.tail;
    e->prev = last;
    e->next = nullptr;
    e->index = last ? last->index + 1 : 1;
    e->marked = 0;
    e->name = e->find.achName;
    if (last)
        last->next = e;
    else
        DirList.head = e;
    DirList.tail = e;
    ++DirList.count;
}

void KeepCursorName() {
    DirList.keepName[0] = '\0';
    for (const DirEntry* e = DirList.head; e; e = e->next) {
        if (e->index != DirList.cursor) continue;
        const size_t n = std::min(std::strlen(e->name), sizeof DirList.keepName - 1);
        std::memcpy(DirList.keepName, e->name, n);
        DirList.keepName[n] = '\0';
        return;
    }
}

void FreeDirList() {
    DirEntry* e = DirList.tail;
    while (e) {
        DirEntry* prev = e->prev;
        DosFreeMem(e);
        e = prev;
    }
    DirList.head = DirList.tail = DirList.pageTop = nullptr;
}

int32_t ColumnWidth(int32_t columns) {
    switch (columns) {
        case 2: return 40;
        case 3: return 27;
        case 4: return 20;
        case 5: return 16;
        default:
            if (IsSet(FatDrive) || IsSet(IfsView)) return 43;
            return ScreenGeometry.Cols + 1;
    }
}

void ResetDirList() {
    FreeDirList();
    DirList = DirListRecord{};
    ResetReadDirectory();
}
