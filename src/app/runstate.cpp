// The process-wide RunState word.
#include "app/runstate.h"

std::atomic<uint32_t> RunState{0};

void ResetRunState() { RunState.store(0); }
