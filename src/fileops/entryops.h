// The commands on one entry: the interactive forms act on the entry their
// caller gives (the one under the light bar), the batch forms on a named
// entry of a marked batch.
#pragma once

#include <cstdint>

#include "platform/datetime.h"
#include "platform/os2types.h"

// OpInterrupted comes from a batch form only: the user stopped the work
// (Esc), which said how far it got; the batch ends there with its summary.
enum OpResult : int { OpDone = 0, OpFailed = 1, OpStop = 2, OpInterrupted = 4 };

struct DirEntry;

// entry null: there is none, and the command fails.
int CopyEntry(DirEntry* entry);
int MoveEntry(DirEntry* entry);
int RenameEntry(DirEntry* entry);
int DeleteEntry(DirEntry* entry);
int MakeDirectory();
int TouchEntry(DirEntry* entry);
int ChangeAttributes(DirEntry* entry);

// Batch forms: given the entry's name, the answer asked once for the whole
// batch and the entry's attribute word; they ask only the questions that
// concern this one entry (delete anyway, not empty, create the target).
int CopyEntry(const char* name, const char* target, uint32_t attr);
int MoveEntry(const char* name, const char* target);
int DeleteEntry(const char* name, uint32_t attr);
// now: the date and time used when touch is empty.
int TouchEntry(const char* name, const char* touch, const DATETIME& now, uint32_t attr);
int ChangeAttributes(const char* name, const char* attributes, uint32_t attr);

// The operations that also run over all marked entries.
enum BatchOp : int { BatchAttributes = 1, BatchCopy = 2, BatchDelete = 3, BatchMove = 4, BatchTouch = 5 };

// Writes the whole record back; on failure composes "Unable to set file
// attributes for %s, " and the words in MessageText (shows nothing).
APIRET WritePathInfo(const char* path, const FILESTATUS3* record);
// Sets (set true) or clears the mask bits of path's attribute word; 0, or
// non-zero with the reason in MessageText.
int SetAttributeBits(const char* path, uint32_t mask, bool set);
// Empties the directory dir (relative to the current directory) with all it
// holds, showing its progress in the message box. Symbolic links inside are
// removed as links, never entered. 0; 1 when it could not return to the
// directory it started in (the caller must then remove nothing more); 2 when
// the user stopped it (Esc) between two entries, back in the directory it
// started in. *removed (when given) counts the entries it removed.
int DeleteTree(const char* dir, uint64_t* removed = nullptr);
