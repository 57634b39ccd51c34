// The one list builder of the tests: a DirList built by hand, the names and
// marks it holds, its paging invariants, and CurrentPath set to a directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dirmodel/dirlist.h"

// A stamp as the listing stores it (year re-based so that 80 is 1980).
FDATE ListDate(int year, int month, int day);
FTIME ListTime(int hours, int minutes, int seconds = 0);

// Appends an entry to the DirList as ReadDirectory would (own block, index,
// name pointing into its record); the first one becomes the page's top.
DirEntry* AddEntry(const std::string& name, uint32_t attr = FILE_NORMAL, uint64_t size = 0,
                   FDATE date = ListDate(2020, 1, 1), FTIME time = ListTime(12, 0));
DirEntry* AddFile(const std::string& name, uint64_t size = 0, FDATE date = ListDate(2020, 1, 1),
                  FTIME time = ListTime(12, 0), uint32_t attr = FILE_NORMAL);
DirEntry* AddDir(const std::string& name, FDATE date = ListDate(2020, 1, 1), FTIME time = ListTime(12, 0));
// A drive entry: its letter and ":", no stamp.
DirEntry* AddDrive(char letter);

// The names in list order; the marked ones.
std::vector<std::string> ListedNames();
std::vector<std::string> MarkedNames();
DirEntry* EntryNamed(const std::string& name);

// Links, indexes, name pointers and the paging fields agree; count matches.
// justRead: the list was read and not moved on since, so the light bar's
// last position is its current one.
void ExpectListConsistent();
void ExpectPagingConsistent(bool justRead = true);

// CurrentPath.drive and dir from an absolute KALVO directory path.
void ShowDirectory(const std::string& kalvoDir);
