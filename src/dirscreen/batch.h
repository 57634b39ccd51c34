// The batch walk: a file operation over all marked entries of the directory
// on show.
#pragma once

#include "fileops/fileop.h"

// The operation's batch question once for all marked entries, then its batch
// form on each of them in listing order; those that succeed are unmarked, and
// one summary tells how the batch went. OpDone, or OpFailed when cancelled or
// stopped, or when the operation has no batch form.
int ProcessMarked(FileOpId op);
