// Marking entries for batch work.
#pragma once

struct DirEntry;

enum MarkMode : int { Unmark = 0, Mark = 1, ToggleMark = 2 };

// 0, or 1 when the entry (none: the current one) cannot be marked.
int MarkEntry(int mode, bool redraw, DirEntry* entry = nullptr);
void MarkAll(int mode);
