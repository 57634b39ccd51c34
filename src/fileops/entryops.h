// The actions of the file operation table, one a row, and the pieces they
// share for path information and whole trees.
#pragma once

#include <cstdint>

#include "fileops/fileop.h"
#include "platform/os2types.h"

// The table's actions: each acts on call.path (make directory on the answer
// alone) and returns an OpResult.
int CopyAction(const OpCall& call);
int MoveAction(const OpCall& call);
int RenameAction(const OpCall& call);
int DeleteAction(const OpCall& call);
int MakeDirectoryAction(const OpCall& call);
int TouchAction(const OpCall& call);
int AttributesAction(const OpCall& call);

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
