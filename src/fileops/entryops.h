// The actions of the file operation table, one a row, and the pieces they
// share for path information and whole trees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fileops/fileop.h"
#include "platform/os2types.h"
#include "platform/treewalk.h"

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
// What a tree delete did: entries removed, the places (below the tree,
// "sub\x") of those that stay, and whether Esc stopped it.
struct TreeDeleteResult {
    uint64_t removed = 0;
    std::vector<std::string> failed;
    bool stopped = false;
};
// Empties the directory top (opened with OpenTreeTop; name is how the box
// names it) of everything it holds, showing its progress in the message
// box. Symbolic links inside are removed as links, never entered; a
// directory that is no longer the one listed is left alone and counted
// failed. The directory top itself stays.
void DeleteTree(const TreeDir& top, const char* name, TreeDeleteResult* result);
