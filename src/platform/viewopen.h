// Opening a file to be shown: on a reader thread, so that a file that does
// not answer never holds the screen, and read whole into memory where its
// size says nothing true (files of /proc and /sys).
#pragma once

#include <cstdint>

#include "platform/files.h"
#include "platform/os2types.h"
#include "platform/readwait.h"

struct ViewOpen {
    HFILE handle = -1;
    uint64_t size = 0;  // the bytes there are to show
    FileKind kind = FileKind::Regular;  // what a name refused as no file is
    bool whole = false;   // read to its end (or cap) into memory; handle is that copy
    bool capped = false;  // ... and the cap cut it
    // A read that failed part way: the bytes before it are kept (size), and
    // this says why it stopped.
    APIRET readError = NO_ERROR;
};

// Opens a regular file for reading (DosOpenRead's rules). A file that
// reports no size, or one of a pseudo file system, whose reported size is
// not what it holds, is read to its end, at most cap bytes, into memory
// behind the handle returned; a read that fails before its first byte
// fails the open, with readError set as well. ERROR_INTERRUPT when the
// wait was stopped; nothing is left open then.
APIRET DosOpenView(const char* name, uint64_t cap, ViewOpen* out, const ReadWait* wait);
