// The process-wide LineCountMutex.
#include "viewer/linecount.h"

MutexSem LineCountMutex;
