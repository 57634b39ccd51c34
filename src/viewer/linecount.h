// LineCountMutex: held by the line counter for the whole count; whoever
// needs the final count requests and releases it at once.
#pragma once

#include "platform/sync.h"

extern MutexSem LineCountMutex;
