// The directory history: the directories shown, newest on top, each with the
// light-bar position it had when it was left. Esc, which goes back through
// it, belongs to the directory screen (dirscreen/historykeys.h).
#pragma once

#include <cstdint>

#include "dirmodel/currentpath.h"

struct HistoryEntry {
    char path[kPathSize] = "";  // drive and directory: C:\DOCS, or C:\ for a root
    int32_t page = 0;           // the position saved when the directory was left
    int32_t pagePos = 1;
    int32_t cursor = 1;
    char name[256] = "";        // the entry under the light bar then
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
// leftName is the name of the entry the light bar was on in the directory
// left, which a return puts it on again.
int HistoryPush(const char* drive, const char* dir, const char* leftName = "");
// Drops the newest entry and those equal to the directory on show: 0 when
// top now names another directory, 1 when nothing older is left (then, with
// freeLast, the last entry is freed too and the history is empty).
int HistoryPop(bool freeLast);
// Empties the history (the Alt+I toggle switched off).
void HistoryClear();
// Records the directory on show with the light bar staying put (the Alt+I
// toggle switched on): 0, or 1 when no entry could be allocated.
int HistoryRecordShown();
// Every entry freed (tests).
void ResetHistory();
