// Moving the light bar through the DirList. Each keeps cursor = page *
// perPage + pagePos and pageTop at entry page * perPage + 1, and draws the
// page only when the page on show changed.
#pragma once

#include <cstdint>

struct DirEntry;

void CursorHome();
void CursorEnd();
void CursorUp();
void CursorDown();
void CursorLeft();
void CursorRight();
void CursorPageUp();
void CursorPageDown();

// The entry with this index, walking from head (null when there is none).
DirEntry* EntryAt(int32_t index);
// The entry under the light bar.
DirEntry* CurrentEntry();
