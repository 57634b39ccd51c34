// Opening and closing the file on the file screen.
#pragma once

#include <cstdint>

// The most of a file that reports size 0 (files of /proc and /sys) that is
// read and shown.
constexpr uint64_t kMaxSizelessBytes = 16ull << 20;

// Opens CurrentPath.fullPath, sizes it, resets FileView and sets up the
// line count (its counter starts once the first page is up). 0, or 1 with
// the reason in MessageText (nothing left open).
int OpenViewFile();
// Closes the file and tells its line count to stop.
void CloseViewFile();
