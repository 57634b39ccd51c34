// The process-wide RunState word.
#include "core/runstate.h"

std::atomic<uint32_t> RunState{0};

void ResetRunState() { RunState.store(0); }
