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

namespace {

// Links a new entry for name at the end; false when no block was left.
bool AppendMatch(const char* name) {
    // The block comes zeroed: no links yet.
    auto* e = static_cast<MatchEntry*>(AllocBlock(sizeof(MatchEntry)));
    if (!e) return false;
    CopyText(e->name, sizeof e->name, name);
    e->prev = MatchList.last;
    if (MatchList.last)
        MatchList.last->next = e;
    else
        MatchList.first = e;
    MatchList.last = e;
    return true;
}

}  // namespace

int SetMatchList(const std::vector<std::string>& names) {
    FreeMatchList();
    SetBit(FileListReread);
    for (const std::string& name : names) {
        if (!AppendMatch(name.c_str())) {
            FreeMatchList();
            return 1;
        }
    }
    return 0;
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
        if (!AppendMatch(buf.achName)) {
            // No list to show rather than a part of one.
            DosFindClose(hdir);
            FreeMatchList();
            ClearBit(FileListMode);
            return 1;
        }
        rc = FindNextEntry(hdir, &buf);
    }
    DosFindClose(hdir);
    return 0;
}
