// Waiting for the file on the file screen. The open and every read wait on
// the platform's reader; after a moment the box says that the file is being
// waited for, and Esc (or Ctrl+C) leaves the wait, so a file that never
// answers cannot hold the screen.
#pragma once

#include "platform/readwait.h"

// The wait of the open and the first read: "Reading NAME, please wait...
// Esc stops" after a moment. Begin notes what was typed before, which stays
// for the screen; End marks the box down if it went up (the caller draws
// over it).
void BeginOpenWait();
const ReadWait* OpenWait();
void EndOpenWait();
// True when Esc stopped the open's wait.
bool OpenWaitStopped();

// The wait of a block read while the view moves: within a key's long work
// a stop unwinds the key (KeyWorkStopped); elsewhere it is the open's wait,
// and the read that was stopped fails.
const ReadWait* BlockWait();

// How long a wait goes on before its box shows (tests set 0).
void SetFileWaitMomentMs(unsigned ms);
void ResetFileWait();
