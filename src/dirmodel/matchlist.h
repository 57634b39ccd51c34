// MatchList: the names of the files that match a wildcard pattern, in
// the file system's order, which the file screen shows one after another.
#pragma once

#include "dirmodel/currentpath.h"

struct MatchEntry {
    char name[kPathSize] = "";
    MatchEntry* prev = nullptr;
    MatchEntry* next = nullptr;
};

struct MatchListRecord {
    MatchEntry* first = nullptr;
    MatchEntry* last = nullptr;
};

extern MatchListRecord MatchList;

// Fills the list with the files (no directories) matching pattern, which is
// relative to the current directory; 0 when it holds at least one name, 1
// otherwise (MessageText holds the reason; the list is then empty and
// FileListMode cleared). Sets FileListReread.
int BuildMatchList(const char* pattern);
// Gives back every entry from last to first; both become null.
void FreeMatchList();
