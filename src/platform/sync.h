// Semaphores, the stoppable one-shot timer, threads, sleeping, beeping and
// memory blocks.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/os2types.h"

constexpr uint32_t SEM_INDEFINITE_WAIT = 0xFFFFFFFF;

// Event semaphore: stays posted until reset; waiters return while posted.
struct EventSem {
    std::mutex m;
    std::condition_variable cv;
    bool posted = false;
};
void DosPostEventSem(EventSem& sem);
void DosResetEventSem(EventSem& sem);
// 0 when posted, ERROR_TIMEOUT when the time ran out first.
APIRET DosWaitEventSem(EventSem& sem, uint32_t timeoutMs);
bool EventPosted(EventSem& sem);

// Mutex semaphore that can be asked who owns it. Re-entrant for its owner.
struct MutexSem {
    std::mutex m;
    std::condition_variable cv;
    std::thread::id owner{};
    uint32_t depth = 0;
};
APIRET DosRequestMutexSem(MutexSem& sem, uint32_t timeoutMs);
APIRET DosReleaseMutexSem(MutexSem& sem);
// True while some thread owns it; *byCaller tells whether that is the caller.
bool DosQueryMutexSem(MutexSem& sem, bool* byCaller = nullptr);

// One-shot timer that posts an event after a delay; starting it again or
// stopping it cancels the delay not yet run out. One thread serves it and
// lives with the process, so a timer (and its event) must never be destroyed.
struct OneShotTimer {
    std::mutex m;
    std::condition_variable cv;
    EventSem* target = nullptr;
    std::chrono::steady_clock::time_point due{};
    bool armed = false;
    bool started = false;
    uint64_t generation = 0;
};
void DosAsyncTimer(OneShotTimer& timer, uint32_t ms, EventSem& target);
void DosStopTimer(OneShotTimer& timer);

// Starts a detached thread; false when it could not be started.
bool StartThread(void (*fn)());
// A thread its starter waits for before it frees what the thread works on.
struct JoinableThread {
    std::thread thread;
};
// Starts fn(arg); false when it could not be started.
bool StartJoinableThread(JoinableThread& t, void (*fn)(void*), void* arg);
// Waits for the thread to end; nothing when none was started.
void WaitThread(JoinableThread& t);

void DosSleep(uint32_t ms);
// Milliseconds since an arbitrary start, for event time stamps.
uint32_t NowMs();
// Rings the terminal bell; the tones of one double beep ring it once.
void DosBeep(uint32_t hz, uint32_t ms);
// Tones asked for so far and the last one's pitch (tests read them).
uint32_t BeepCount();
uint32_t LastBeepHz();

// Memory blocks for records that outlive a call. Returns 0 or
// ERROR_NOT_ENOUGH_MEMORY. A test can make the next allocations fail.
APIRET DosAllocMem(void** block, size_t size);
APIRET DosFreeMem(void* block);
void FailNextAllocations(int count);

uint32_t ProcessId();
