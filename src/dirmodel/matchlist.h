// MatchList: the names of the files that match a wildcard pattern, in
// the file system's order, which the file screen shows one after another.
#pragma once

#include <string>
#include <vector>

#include "dirmodel/currentpath.h"

struct MatchEntry {
    char name[kPathSize] = "";  // relative to the current directory, or an absolute KALVO path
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
// Fills the list with names as given (absolute KALVO paths of files named
// one by one); 0, or 1 when a block could not be allocated (MessageText
// holds why; the list is then empty). Sets FileListReread.
int SetMatchList(const std::vector<std::string>& names);
// Gives back every entry from last to first; both become null.
void FreeMatchList();
