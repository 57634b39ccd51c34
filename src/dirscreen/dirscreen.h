// The directory screen's driver: its key loop, the column count and the
// Enter command. RunDirScreen itself is declared with the other screens.
#pragma once

#include <cstdint>

#include "core/keytable.h"
#include "platform/os2types.h"

// Returns when a command asks for a redraw, a re-read, another screen or the
// end of the program.
void DirKeyLoop();
// The screen's keys (dirscreen/keyloop.cpp).
extern const KeyTable DirKeys;
// ReadDirectory, then its file-system notice shown and the list sorted by
// SortKeys, the sort announced on every read after the first. 0 done, 1
// failed, 2 the directory itself cannot be searched (MessageText holds the
// reason).
int ReadDirList();
// DirColumns = n (1 to 5) and the DirList's layout fields for it; no drawing.
void SetColumns(int n);
// Enter on the current entry: view a file, enter a directory or change
// drive. 0 when the screen must be redrawn, 1 when nothing changed.
int OpenEntry();
// Backspace: up to the parent directory as Enter on ".." goes, the light bar
// then on the directory come up from. 1 (with a beep) at a root.
int OpenParent();
// A click in the listing area: moves the light bar, or stands for Enter on a
// second click of the current entry within 300 ms.
bool DirEntryClick(const MOUEVENTINFO& event, KBDKEYINFO* key);
// Forgets the last click (tests).
void ResetDirClick();
