// The calling thread's priority on Linux: the nice value is per thread there,
// so only the calling thread is lowered.
#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

void DosSetPriorityLowest() {
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, tid, 19);
}
