// Sorting the DirList by the user's key string: one quicksort per key over
// the groups of entries that the keys before it found equal. Entries trade
// places with their marks; index and links stay with the position. Drive
// entries stay at the end.
#pragma once

#include "dirmodel/dirlist.h"
#include "dirmodel/sortcompare.h"

// What SortDirList has to do with the list as it is: nothing (no keys, or
// no files or directories), nothing but with one entry to tell about, or a
// sort.
enum SortNeed : int { SortNone, SortSingle, SortMany };
SortNeed SortNeeded(const char* keys);
// Sorts the files and directories of the DirList by keys (nothing for an
// empty string). Keys of size, date, time or attributes first wait for the
// find fields of every entry. Without memory for its one array of entry
// pointers the list keeps its order and MessageText says why.
void SortDirList(const char* keys);
