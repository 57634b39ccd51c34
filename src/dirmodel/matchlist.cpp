// The process-wide MatchList, built from a directory search.
#include "dirmodel/matchlist.h"

#include "core/messagetext.h"
#include "core/runstate.h"
#include "dirmodel/allocblock.h"
#include "dirmodel/findentry.h"
#include "dirmodel/pathtext.h"
#include "platform/files.h"
#include "platform/sync.h"

MatchListRecord MatchList;

void FreeMatchList() {
    MatchEntry* e = MatchList.last;
    while (e) {
        MatchEntry* prev = e->prev;
        DosFreeMem(e);
        e = prev;
    }
    MatchList.first = MatchList.last = nullptr;
}

int BuildMatchList(const char* pattern) {
    FreeMatchList();
    SetBit(FileListReread);
    HDIR hdir = HDIR_SYSTEM;
    FILEFINDBUF3 buf;
    APIRET rc = FindFirstEntry(pattern, &hdir, &buf, FILE_NORMAL);
    if (rc == ERROR_NO_MORE_FILES) {
        ClearBit(FileListMode);
        MessageSet("No files found matching filespec %s", pattern);
        return 1;
    }
    if (rc != NO_ERROR) {
        ClearBit(FileListMode);
        return 1;
    }
    while (rc == NO_ERROR) {
        // The block comes zeroed: no links yet.
        auto* e = static_cast<MatchEntry*>(AllocBlock(sizeof(MatchEntry)));
        if (!e) {
            // No list to show rather than a part of one.
            DosFindClose(hdir);
            FreeMatchList();
            ClearBit(FileListMode);
            return 1;
        }
        CopyText(e->name, sizeof e->name, buf.achName);
        e->prev = MatchList.last;
        if (MatchList.last)
            MatchList.last->next = e;
        else
            MatchList.first = e;
        MatchList.last = e;
        rc = FindNextEntry(hdir, &buf);
    }
    DosFindClose(hdir);
    return 0;
}
