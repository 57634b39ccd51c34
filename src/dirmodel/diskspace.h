// The drive's file system and space, and the figures of the bottom row that
// both screens show: total and free space and the total of the listed files.
#pragma once

#include <cstddef>
#include <cstdint>

// Enough for "X: space  total " and both figures at their widest.
constexpr size_t kSpaceLineSize = 96;

// drive as "X:": 0 when its file system is FAT, 1 otherwise. When it cannot
// be asked, the assumption decides, MessageText names the drive and the
// assumption for the caller to show, and *assumed is set.
int QueryFileSystem(const char* drive, bool assumeNotFat, bool* assumed);
// Total and free bytes of drive ("X:"); 0, or 1 with both 0 when the drive
// cannot be asked.
int QueryDiskSpace(const char* drive, uint64_t* total, uint64_t* freeBytes);
// "C: space  total 1,000" padded to 33, "free 500" padded to 53, for
// CurrentPath.drive; text holds kSpaceLineSize bytes.
void BuildSpaceLine(char* text);
// Sum of the sizes of the listed files (directories and drives left out).
uint64_t TotalFileBytes();
