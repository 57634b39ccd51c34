// The process-wide LineCountMutex.
#include "core/countlock.h"

MutexSem& LineCountMutex = *new MutexSem;
