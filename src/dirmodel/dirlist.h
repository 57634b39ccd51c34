// DirEntry and DirList: the directory on show as a doubly linked list of
// entries (files and directories in the file system's order or sorted, then
// one entry per drive letter) with the paging state of the directory screen.
// The entries and their names live in blocks the list owns, so a directory
// of a million entries costs a few dozen bytes an entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/os2types.h"

// What the listing keeps of an entry's find record: attrFile 0x10 marks a
// directory (a link's target's), fdateLastWrite's year is re-based (80 stands
// for 1980); mode, uid and gid are the entry's own, link what a link leads
// to (a ScanLink).
struct EntryFind {
    uint64_t cbFile = 0;
    uint32_t attrFile = 0;
    FDATE fdateLastWrite{};
    FTIME ftimeLastWrite{};
    uint32_t uid = 0;
    uint32_t gid = 0;
    uint16_t mode = 0;
    uint8_t link = 0;
};

enum EntryKind : uint8_t { EntryFile, EntryDir, EntryDrive };

// Whether find holds the entry's fields yet. A large directory is listed
// with its names and kinds first; the fields follow in the background (see
// entryinfo.h), and only SettleEntry may be trusted to make them readable.
enum EntryInfoState : uint8_t { InfoPending, InfoBusy, InfoDone, InfoGone };

struct DirEntry {
    DirEntry* prev = nullptr;
    DirEntry* next = nullptr;
    char* name = nullptr;  // NUL-terminated, in the list's name blocks
    EntryFind find{};
    int32_t index = 0;     // 1-based position in the list
    uint8_t cchName = 0;   // the name's length in bytes (at most 255)
    uint8_t marked = 0;    // bit 0 while marked
    uint8_t kind = EntryFile;
    uint8_t infoState = InfoDone;  // an EntryInfoState, read and written atomically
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
    // Entries left out of the list because their names begin with "."
    // while Settings.DotEntries is off.
    int32_t hiddenCount = 0;
    int32_t columns = 1;
    int32_t cellWidth = 43;
    int32_t perPage = 0;
    // When set, the next read puts the cursor on the entry of this name
    // where it still exists (after a program may have changed the
    // directory); see CursorToKeptName.
    char keepName[256] = "";
};

extern DirListRecord DirList;

// A drive entry's name is its letter and ":"; host file names may hold ":"
// too, so the kind the reader gave decides.
inline bool IsDriveEntry(const DirEntry* e) { return e->kind == EntryDrive; }
inline bool IsDirectoryEntry(const DirEntry* e) { return e->kind == EntryDir; }

// A new entry of the list's blocks holding a copy of name (cut to 255
// bytes), not yet linked, its fields zero and settled. Null with "DosAllocMem
// error, ..." in MessageText when no block can be had.
DirEntry* NewDirEntry(const char* name, size_t length, EntryKind kind);
// Links e after the tail with the next index, unmarked.
void AppendEntry(DirEntry* e);
// Takes e out of the links (the indexes after it are the caller's to renumber).
void UnlinkEntry(DirEntry* e);
// Renumbers every entry from the head on, and count with it.
void RenumberEntries();
// The entries made for the list since it was last freed (linked or not), as
// runs in the order they were made: EntryBlock gives run block and its
// length. Any thread may walk them once the list is built.
size_t EntryBlockCount();
DirEntry* EntryBlock(size_t block, size_t* entries);
// The name of the entry under the cursor; "" when the list has none.
const char* CursorEntryName();
// Asks the next read to put the cursor on the entry of this name.
void KeepName(const char* name);
// Asks the next read to keep the cursor on the current entry's name.
void KeepCursorName();
// Stops the background work on the entries, then gives back every entry and
// name block; head and tail become null.
void FreeDirList();
// Screen columns per listing column for a column count (the one-column width
// depends on the view: 8.3 while FatDrive or IfsView is set, else long names).
int32_t ColumnWidth(int32_t columns);
// The entries freed and every field at its start value (tests).
void ResetDirList();
