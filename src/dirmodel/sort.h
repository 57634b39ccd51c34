// Sorting the DirList by the user's key string: one quicksort per key over
// the groups of entries that the keys before it found equal. Entries trade
// places by exchanging their find records and marks; index, name pointer and
// links stay with the position. Drive entries stay at the end.
#pragma once

#include "dirmodel/dirlist.h"
#include "dirmodel/sortcompare.h"

// What SortDirList has to do with the list as it is: nothing (no keys, or
// no files or directories), nothing but with one entry to tell about, or a
// sort.
enum SortNeed : int { SortNone, SortSingle, SortMany };
SortNeed SortNeeded(const char* keys);
// Sorts the files and directories of the DirList by keys (nothing for an
// empty string).
void SortDirList(const char* keys);
// Sorts the run of entries first..last by the key string.
void SortByKeys(DirEntry* first, DirEntry* last, const char* keys);
// One quicksort of first..last by one comparison.
void QuickSortEntries(DirEntry* first, DirEntry* last, CompareFn c, int dir);
