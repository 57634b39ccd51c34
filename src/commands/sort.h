// Sorting the list on show: the S key's command, and the sort of a freshly
// read list, each telling the user what it does.
#pragma once

// SortShownList flags.
enum : int { SortShowMessages = 1, SortAutoClear = 2, SortRedraw = 4 };

// The directory screen's S key: asks for a key string, keeps a valid one in
// SortKeys and sorts the list on screen by it.
void SortCommand();
// Sorts the DirList by keys; with SortShowMessages the message box says
// "Nothing to sort" or, before the sort, that it sorts (timed with
// SortAutoClear); SortRedraw draws the page again afterwards.
void SortShownList(const char* keys, int flags);
