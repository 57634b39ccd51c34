// The directory history: the directories shown, newest on top, each with the
// light-bar position it had when it was left.
#pragma once

#include <cstdint>

#include "dirmodel/currentpath.h"

struct HistoryEntry {
    char path[kPathSize] = "";  // drive and directory: C:\DOCS, or C:\ for a root
    int32_t page = 0;           // the position saved when the directory was left
    int32_t pagePos = 1;
    int32_t cursor = 1;
    HistoryEntry* older = nullptr;
    HistoryEntry* newer = nullptr;
};

struct HistoryListRecord {
    HistoryEntry* top = nullptr;  // the newest entry, null when empty
};

extern HistoryListRecord HistoryList;

// Records drive + dir as the newest directory unless it already is, saving
// the position in the directory left, and puts the cursor on entry 1 of the
// new one. Nothing while DirHistory is off. 0, or 1 when no entry could be
// allocated (MessageText holds the reason).
int HistoryPush(const char* drive, const char* dir);
// Every entry freed (tests).
void ResetHistory();
