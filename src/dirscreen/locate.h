// Locate mode: typing the start of a name moves the light bar to the first
// entry, from the current one on, whose name begins with the typed text.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kLocateMax = 30;
extern char LocateText[kLocateMax + 1];

void StartLocate();
void EndLocate();
// Applies the key in KeyEvent to the text and searches.
void LocateKey();
// Ends locate mode LocateMs after the last key; the ending itself is handed
// to the main thread.
void DirLocateModeThread();
// The key loop tells the time-out of every key it takes in locate mode.
void NoteLocateKey();
// The column of row 1 the typed text starts in: 40, or as far left as a
// narrower screen needs to keep the whole field and the page-up arrow on it.
uint16_t LocateColumn();
// The typed text and its "<" at row 1 from LocateColumn, blanks after them
// to the field's end.
void ShowLocateText();
// Locate mode off, text empty, a running time-out made stale (tests).
void ResetLocate();
