// The batch walk: an operation over all marked entries of the directory on
// show.
#pragma once

#include "fileops/entryops.h"

// One question for all marked entries, then the batch form of op on each of
// them in listing order; those that succeed are unmarked, and one summary
// tells how the batch went. OpDone, or OpFailed when cancelled or stopped.
int ProcessMarked(BatchOp op);
