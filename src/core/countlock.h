// LineCountMutex: held by the file screen's line counter for the whole count.
// Whatever must not be drawn over by the count's footer (the option summary)
// or needs the final count waits for it.
#pragma once

#include "platform/sync.h"

// Never destroyed: a count may still hold it while the process ends.
extern MutexSem& LineCountMutex;
