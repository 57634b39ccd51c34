// The find fields of a large listing, filled after its names: at once for
// the entries a screen shows or a command uses (SettleEntry), and by one
// background thread a processor for the rest. Those threads write only the
// fields and the state of entries they claimed; links, indexes and marks
// stay the main thread's.
#pragma once

#include "dirmodel/dirlist.h"

struct DirScan;
struct ScanStatus;

// Copies a scan's fields into e's find record (the year re-based).
void SetEntryFind(DirEntry* e, const ScanStatus& st);

// The scan of the directory just read, whose entries are still to be
// filled; the list owns it from here until it is freed.
void AdoptEntryScan(DirScan* scan);
// Makes e's fields readable: fills them when nobody has yet, waits while a
// background thread does. False when the entry is gone (its fields stay 0).
bool SettleEntry(DirEntry* e);
// Every entry from e on for count entries along the links.
void SettleEntries(DirEntry* e, int32_t count);
// Starts the background fill; done (which must only queue work) runs once
// every entry is settled. Nothing when nothing is left to fill.
void StartEntryInfo(void (*done)());
// Every entry settled, with the background threads and the caller sharing
// the work; returns when done.
void SettleAllEntries();
// True when every entry's fields are readable.
bool EntriesSettled();
// Stops the background fill and waits for its threads (FreeDirList does).
void StopEntryInfo();
