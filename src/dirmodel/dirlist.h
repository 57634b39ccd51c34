// DirEntry and DirList: the directory on show as a doubly linked list of
// entries (files and directories in the file system's order or sorted, then
// one entry per drive letter) with the paging state of the directory screen.
#pragma once

#include <cstdint>

#include "platform/os2types.h"

struct DirEntry {
    uint8_t marked = 0;   // bit 0 while marked
    int32_t index = 0;    // 1-based position in the list
    char* name = nullptr; // find.achName of this same entry
    // attrFile 0x10 marks a directory; fdateLastWrite's year is re-based;
    // cchName is the name's length (the sort relies on it).
    FILEFINDBUF3 find{};
    DirEntry* prev = nullptr;
    DirEntry* next = nullptr;
};

// Counts and positions are 32-bit: a directory may hold far more than 32,767
// entries. cursor = page * perPage + pagePos and pageTop->index = page *
// perPage + 1 after every read and move.
struct DirListRecord {
    DirEntry* head = nullptr;
    DirEntry* tail = nullptr;
    int32_t count = 0;
    DirEntry* pageTop = nullptr;
    int32_t cursor = 1;
    int32_t page = 0;
    int32_t pagePos = 1;
    int32_t prevPagePos = 1;
    int32_t markedCount = 0;
    int32_t columns = 1;
    int32_t cellWidth = 43;
    int32_t perPage = 0;
    // When set, the next read puts the cursor on the entry of this name
    // where it still exists (after a program may have changed the
    // directory); see CursorToKeptName.
    char keepName[256] = "";
};

extern DirListRecord DirList;

// A drive entry's name is its letter and ":". Host file names may hold ":"
// too, so a name alone does not make a drive: every file has a date (day 1
// at least), a drive entry none.
inline bool IsDriveEntry(const DirEntry* e) {
    const char* n = e->find.achName;
    return n[0] && n[1] == ':' && n[2] == '\0' && e->find.fdateLastWrite.day == 0;
}
inline bool IsDirectoryEntry(const DirEntry* e) { return (e->find.attrFile & FILE_DIRECTORY) != 0; }

// Links e after the tail with the next index, unmarked, its name pointing
// at its own find record.
void AppendEntry(DirEntry* e);
// Asks the next read to keep the cursor on the current entry's name.
void KeepCursorName();
// Gives back every entry from the tail to the head; head and tail become null.
void FreeDirList();
// Screen columns per listing column for a column count (the one-column width
// depends on the view: 8.3 while FatDrive or IfsView is set, else long names).
int32_t ColumnWidth(int32_t columns);
// The entries freed and every field at its start value (tests).
void ResetDirList();
