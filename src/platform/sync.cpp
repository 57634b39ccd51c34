// Semaphores, the one-shot timer, threads, sleeping, beeping and memory
// blocks, on std::thread and the C++ synchronisation primitives.
#include "platform/sync.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/terminal_bell.h"

// The semaphore stays posted until DosResetEventSem, so one post releases all current waiters and
// lets later waits through at once.
void DosPostEventSem(EventSem& sem) {
    {
        std::lock_guard lock(sem.m);
        sem.posted = true;
    }
    sem.cv.notify_all();
}

void DosResetEventSem(EventSem& sem) {
    std::lock_guard lock(sem.m);
    sem.posted = false;
}

// The predicate is checked under the lock before sleeping, so an earlier post is not missed and a
// spurious wakeup does not count as one. A timeout of 0 just polls. Waiting does not clear the
// post.
APIRET DosWaitEventSem(EventSem& sem, uint32_t timeoutMs) {
    std::unique_lock lock(sem.m);
    if (timeoutMs == SEM_INDEFINITE_WAIT) {
        sem.cv.wait(lock, [&] { return sem.posted; });
        return NO_ERROR;
    }
    if (sem.cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return sem.posted; })) return NO_ERROR;
    return ERROR_TIMEOUT;
}

bool EventPosted(EventSem& sem) {
    std::lock_guard lock(sem.m);
    return sem.posted;
}

APIRET DosRequestMutexSem(MutexSem& sem, uint32_t timeoutMs) {
    const auto self = std::this_thread::get_id();
    std::unique_lock lock(sem.m);
    // The owner may request again without blocking, but each successful request needs its own
    // release: after two requests, the first release only takes depth from 2 to 1 and wakes
    // nobody.
    if (sem.depth > 0 && sem.owner == self) {
        ++sem.depth;
        return NO_ERROR;
    }
    auto free = [&] { return sem.depth == 0; };
    if (timeoutMs == SEM_INDEFINITE_WAIT) {
        sem.cv.wait(lock, free);
    } else if (!sem.cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), free)) {
        return ERROR_TIMEOUT;
    }
    sem.owner = self;
    sem.depth = 1;
    return NO_ERROR;
}

APIRET DosReleaseMutexSem(MutexSem& sem) {
    {
        std::lock_guard lock(sem.m);
        if (sem.depth == 0 || sem.owner != std::this_thread::get_id()) return ERROR_NOT_OWNER;
        if (--sem.depth > 0) return NO_ERROR;
        sem.owner = std::thread::id{};
    }
    sem.cv.notify_all();
    return NO_ERROR;
}

// byCaller may be null. For a semaphore held by another thread the answer can be out of date as
// soon as the lock is dropped.
bool DosQueryMutexSem(MutexSem& sem, bool* byCaller) {
    std::lock_guard lock(sem.m);
    const bool owned = sem.depth > 0;
    if (byCaller) *byCaller = owned && sem.owner == std::this_thread::get_id();
    return owned;
}

namespace {

// The timer's own thread sleeps until the deadline of the newest arming; a
// stop or a new start changes the generation, so an old deadline never posts.
void TimerLoop(OneShotTimer* timer) {
    std::unique_lock lock(timer->m);
    for (;;) {
        timer->cv.wait(lock, [&] { return timer->armed; });
        const uint64_t gen = timer->generation;
        const auto due = timer->due;
        // Besides the deadline, a stop or a re-arm ends this sleep early; the loop then goes round
        // and reads the new deadline, or waits until armed again.
        timer->cv.wait_until(lock, due, [&] { return !timer->armed || timer->generation != gen; });
        if (timer->armed && timer->generation == gen && std::chrono::steady_clock::now() >= due) {
            timer->armed = false;
            EventSem* target = timer->target;
            // The target is copied first because a new arming may replace it, and the post is made
            // without the timer's lock so that other threads can re-arm or stop the timer
            // meanwhile.
            lock.unlock();
            if (target) DosPostEventSem(*target);
            lock.lock();
        }
    }
}

}  // namespace

// Arming again replaces a pending deadline and target. The first call starts the timer's thread,
// which is detached, keeps the timer's address and never leaves its loop, so the timer must live
// as long as the process. The target must stay valid while a post to it can still come.
void DosAsyncTimer(OneShotTimer& timer, uint32_t ms, EventSem& target) {
    {
        std::lock_guard lock(timer.m);
        timer.target = &target;
        timer.due = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        timer.armed = true;
        ++timer.generation;
        if (!timer.started) {
            timer.started = true;
            std::thread(TimerLoop, &timer).detach();
        }
    }
    timer.cv.notify_all();
}

// This cancels a deadline the timer thread has not yet acted on; a post already taken out of the
// lock still arrives.
void DosStopTimer(OneShotTimer& timer) {
    {
        std::lock_guard lock(timer.m);
        timer.armed = false;
        ++timer.generation;
    }
    timer.cv.notify_all();
}

bool StartThread(void (*fn)()) {
    try {
        std::thread(fn).detach();
        return true;
    } catch (...) {
        return false;
    }
}

// t must not hold a thread that is still joinable, since assigning over one ends the process. The
// caller keeps arg valid for as long as fn uses it.
bool StartJoinableThread(JoinableThread& t, void (*fn)(void*), void* arg) {
    try {
        t.thread = std::thread(fn, arg);
        return true;
    } catch (...) {
        return false;
    }
}

// Does nothing when no thread was started or it has already been joined, so it may be called twice
// in a row.
void WaitThread(JoinableThread& t) {
    if (t.thread.joinable()) t.thread.join();
}

void DosSleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Counts from the first call and wraps after about 49.7 days; unsigned differences between two
// readings stay right across one wrap.
uint32_t NowMs() {
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

namespace {
std::atomic<uint32_t> beeps{0};
std::atomic<uint32_t> lastHz{0};
std::atomic<uint32_t> lastBellMs{0};
std::atomic<int> failAllocations{0};
}  // namespace

// A terminal has one bell sound: the tones of one double beep, which follow
// each other at once, ring it a single time.
void DosBeep(uint32_t hz, uint32_t) {
    beeps.fetch_add(1);
    lastHz.store(hz);
    const uint32_t now = NowMs() + 1000;  // never 0, so the first beep always rings
    const uint32_t before = lastBellMs.exchange(now);
    // The gap runs from the previous beep, whether or not that one rang: beeps at 0, 20 and 40 ms
    // ring once.
    if (now - before >= 30) TerminalBell();
}

uint32_t BeepCount() { return beeps.load(); }
uint32_t LastBeepHz() { return lastHz.load(); }

APIRET DosAllocMem(void** block, size_t size) {
    *block = nullptr;
    int left = failAllocations.load();
    while (left > 0) {
        // A failed exchange reloads left, so threads allocating at once each use up one of the
        // requested failures and the count never drops below zero.
        if (failAllocations.compare_exchange_weak(left, left - 1)) return ERROR_NOT_ENOUGH_MEMORY;
    }
    // The block comes zeroed. A size of 0 still asks for one byte, so a null result can only mean
    // that memory ran out.
    void* p = std::calloc(1, size ? size : 1);
    if (!p) return ERROR_NOT_ENOUGH_MEMORY;
    *block = p;
    return NO_ERROR;
}

APIRET DosFreeMem(void* block) {
    std::free(block);
    return NO_ERROR;
}

void FailNextAllocations(int count) { failAllocations.store(count); }

uint32_t ProcessId() { return static_cast<uint32_t>(getpid()); }
