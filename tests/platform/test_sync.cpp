// Event and mutex semaphores and the stoppable one-shot timer.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/sync.h"

namespace {

TEST(EventSemaphore, StaysPostedUntilReset) {
    EventSem sem;
    // A new semaphore starts out not posted, so this wait runs into its 10 ms limit.
    EXPECT_EQ(DosWaitEventSem(sem, 10), static_cast<APIRET>(ERROR_TIMEOUT));
    DosPostEventSem(sem);
    // A limit of 0 only asks for the state. The second success shows that a wait does not use up
    // the post.
    EXPECT_EQ(DosWaitEventSem(sem, 0), 0u);
    EXPECT_EQ(DosWaitEventSem(sem, 0), 0u);
    DosResetEventSem(sem);
    EXPECT_FALSE(EventPosted(sem));
    // The post may come before or after the wait begins; both work because it stays until a reset.
    std::thread poster([&] { DosPostEventSem(sem); });
    EXPECT_EQ(DosWaitEventSem(sem, SEM_INDEFINITE_WAIT), 0u);
    poster.join();
}

TEST(MutexSemaphore, OwnerCanBeAsked) {
    MutexSem sem;
    // Starts as true so that the false below must have been written by the call.
    bool mine = true;
    EXPECT_FALSE(DosQueryMutexSem(sem, &mine));
    EXPECT_FALSE(mine);
    ASSERT_EQ(DosRequestMutexSem(sem, SEM_INDEFINITE_WAIT), 0u);
    EXPECT_TRUE(DosQueryMutexSem(sem, &mine));
    EXPECT_TRUE(mine);
    // The query returns whether anyone owns the mutex, while the flag says whether the calling
    // thread does, so here the two differ.
    std::thread other([&] {
        bool byOther = true;
        EXPECT_TRUE(DosQueryMutexSem(sem, &byOther));
        EXPECT_FALSE(byOther);
        EXPECT_EQ(DosRequestMutexSem(sem, 20), static_cast<APIRET>(ERROR_TIMEOUT));
        EXPECT_NE(DosReleaseMutexSem(sem), 0u);  // not the owner
    });
    // The other thread must be done before the release, or its request could succeed and its
    // checks would fail.
    other.join();
    EXPECT_EQ(DosReleaseMutexSem(sem), 0u);
    EXPECT_FALSE(DosQueryMutexSem(sem));
}

TEST(OneShotTimer, PostsOnceAndCanBeStoppedOrRestarted) {
    // A timer's thread lives on, so the timer must too.
    static OneShotTimer& timer = *new OneShotTimer();
    EventSem fired;
    DosAsyncTimer(timer, 20, fired);
    EXPECT_EQ(DosWaitEventSem(fired, 2000), 0u);

    DosResetEventSem(fired);
    DosAsyncTimer(timer, 50, fired);
    DosStopTimer(timer);
    // Waits well beyond the 50 ms deadline, so a stopped timer that still fired would be noticed.
    EXPECT_EQ(DosWaitEventSem(fired, 200), static_cast<APIRET>(ERROR_TIMEOUT));

    // A restart replaces the earlier deadline rather than adding one.
    DosAsyncTimer(timer, 30, fired);
    DosAsyncTimer(timer, 400, fired);
    // 150 ms lies between the two deadlines: a leftover 30 ms one would post by now, the 400 ms
    // one not yet.
    EXPECT_EQ(DosWaitEventSem(fired, 150), static_cast<APIRET>(ERROR_TIMEOUT));
    EXPECT_EQ(DosWaitEventSem(fired, 3000), 0u);
}

TEST(Memory, AllocationFailureCanBeArranged) {
    void* block = nullptr;
    ASSERT_EQ(DosAllocMem(&block, 300), 0u);
    EXPECT_NE(block, nullptr);
    DosFreeMem(block);
    FailNextAllocations(1);
    EXPECT_EQ(DosAllocMem(&block, 300), static_cast<APIRET>(ERROR_NOT_ENOUGH_MEMORY));
    // The pointer still held the freed block, so the failed call must have cleared it. Only one
    // failure was arranged, and the next request succeeds.
    EXPECT_EQ(block, nullptr);
    ASSERT_EQ(DosAllocMem(&block, 300), 0u);
    DosFreeMem(block);
}

TEST(Beeps, EveryToneIsCounted) {
    // Compared with a starting value, as other tests in the same process may have beeped already.
    const uint32_t before = BeepCount();
    DosBeep(14000, 7);
    DosBeep(10000, 7);
    EXPECT_EQ(BeepCount(), before + 2);
    EXPECT_EQ(LastBeepHz(), 10000u);
}

}  // namespace
