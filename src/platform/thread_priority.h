// Scheduling of the calling thread: lowering its priority for background
// work that must never hold up the screen, and giving way to other threads
// for a moment in a short wait.
#pragma once

// Puts the calling thread at the lowest priority of its scheduling class
// (nice 19 for this thread alone). Failure is ignored: the work still runs.
void DosSetPriorityLowest();
// Lets another thread that is ready run now.
void DosYield();
