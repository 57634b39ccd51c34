// Lowering the calling thread's scheduling priority, for background work
// that must never hold up the screen.
#pragma once

// Puts the calling thread at the lowest priority of its scheduling class
// (nice 19 for this thread alone). Failure is ignored: the work still runs.
void DosSetPriorityLowest();
