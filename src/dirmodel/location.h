// The process's current drive and directory: asking what a path is, and
// changing drive and directory with the messages their failures leave.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/os2types.h"

enum : int { PathIsFile = 1, PathIsDir = 2, PathError = 3 };

// 1 file, 2 directory, 3 error (message composed). A bare "X:" means that
// drive's current directory. buf, when given, receives the record.
int QueryPathKind(const char* path, FILESTATUS3* buf);
// 0 done (also for an empty dir), 1 failed (message composed). A directory
// whose absolute path is longer than 255 characters is refused with
// ERROR_FILENAME_EXCED_RANGE before anything changes.
int ChangeDir(const char* dir);
// ChangeDir without the length limit, for a walk that comes back up before
// anything is shown (the tree delete).
int EnterTreeDir(const char* dir);
// At start: when the process's directory is longer than KALVO can hold, makes
// a relative filespec absolute (when it fits size), goes up to the nearest
// ancestor that fits and returns 1 with the reason in MessageText; else 0.
int LeaveOverlongCurrentDir(char* filespec, size_t size);
// Given "X:": 0 done, 1 failed (message composed). A drive that cannot be
// read is left again for the one that was current.
int ChangeDrive(const char* drive);
// Current drive number (1 = A) and the logical-drive map (bit 0 = A); the
// return code, with the message composed on failure.
APIRET CurrentDisk(uint32_t* disk, uint32_t* logical);
