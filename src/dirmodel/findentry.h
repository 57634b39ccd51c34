// One-record directory searches with the messages their failures leave.
#pragma once

#include <cstdint>

#include "platform/os2types.h"

// DosFindFirst of a pattern with hidden and system entries always included. The
// caller sets *hdir (HDIR_SYSTEM for the one system search) and closes the
// search. A code other than 0 and 18 leaves "DosFindFirst error on filespec
// %s, " and the words in MessageText.
APIRET FindFirstEntry(const char* spec, HDIR* hdir, FILEFINDBUF3* buf, uint32_t attr);
// A code other than 0 and 18 leaves "DosFindNext error, " and the words.
APIRET FindNextEntry(HDIR hdir, FILEFINDBUF3* buf);
// The messages those two leave, for reads that search another way.
void FindFirstFailed(const char* spec, APIRET rc);
void FindNextFailed(APIRET rc);
