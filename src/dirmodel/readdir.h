// ReadDirectory: the directory of CurrentPath into the DirList, in the order
// the file system gives, with the paging fields re-established from the
// cursor. Sorting it and telling the user is the screen's part.
#pragma once

#include <cstdint>

#include "core/messagetext.h"

// What a read leaves for the screen to tell the user.
struct DirReadNotes {
    char fileSystem[kMessageSize] = "";  // the drive's file system had to be assumed
    bool reread = false;                 // a directory was read before in this run
};

// Directories of at least this many entries are handed over with their
// names and kinds, their find fields to follow (entryinfo.h); smaller ones
// whole. Tests lower it to reach that path with a few files.
extern int32_t DeferInfoFrom;
constexpr int32_t kDeferInfoDefault = 2048;

// 0 done, 1 failed, 2 the directory itself cannot be searched (gone, or not
// readable); MessageText holds the reason. The caller has emptied the list
// with FreeDirList and set columns and cursor.
int ReadDirectory(DirReadNotes* notes);
// Once the list is in its order: the cursor onto the entry named by
// DirList.keepName where it still exists (else it stays), paging set again,
// the name forgotten. Nothing when no name is kept.
void CursorToKeptName();
// Forgets that the program has read a directory, so the next read counts as
// the first, and puts DeferInfoFrom back (tests).
void ResetReadDirectory();
