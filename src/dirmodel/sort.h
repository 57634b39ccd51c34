// Sorting the DirList by the user's key string: one quicksort per key over
// the groups of entries that the keys before it found equal. Entries trade
// places by exchanging their find records and marks; index, name pointer and
// links stay with the position. Drive entries stay at the end.
#pragma once

#include "dirmodel/dirlist.h"
#include "dirmodel/sortcompare.h"

// SortDirList flags.
enum : int { SortShowMessages = 1, SortAutoClear = 2, SortRedraw = 4 };

// The directory screen's S key: asks for a key string, keeps a valid one in
// SortKeys and sorts the list on screen by it.
void SortCommand();
// Sorts the files and directories of the DirList by keys (nothing for an
// empty string).
void SortDirList(const char* keys, int flags);
// Sorts the run of entries first..last by the key string.
void SortByKeys(DirEntry* first, DirEntry* last, const char* keys);
// One quicksort of first..last by one comparison.
void QuickSortEntries(DirEntry* first, DirEntry* last, CompareFn c, int dir);
