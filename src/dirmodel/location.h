// The process's current drive and directory: asking what a path is, and
// changing drive and directory with the messages their failures leave.
#pragma once

#include <cstdint>

#include "platform/os2types.h"

enum : int { PathIsFile = 1, PathIsDir = 2, PathError = 3 };

// 1 file, 2 directory, 3 error (message composed). A bare "X:" means that
// drive's current directory. buf, when given, receives the record.
int QueryPathKind(const char* path, FILESTATUS3* buf);
// 0 done (also for an empty dir), 1 failed (message composed).
int ChangeDir(const char* dir);
// Given "X:": 0 done, 1 failed (message composed). A drive that cannot be
// read is left again for the one that was current.
int ChangeDrive(const char* drive);
// Current drive number (1 = A) and the logical-drive map (bit 0 = A); the
// return code, with the message composed on failure.
APIRET CurrentDisk(uint32_t* disk, uint32_t* logical);
