// The input tests' shared start state and feeding helpers.
#include "input_fixture.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/screenup.h"
#include "core/settings.h"
#include "dirscreen/dirscreen.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/console.h"
#include "platform/sync.h"
#include "support/world.h"

namespace {

using Clock = std::chrono::steady_clock;

// Polls every 2 ms on a clock that never jumps. The condition is tested before the deadline, so it
// gets at least one look even with ms 0.
bool WaitUntil(uint32_t ms, const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace

void StartInputThreadsOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        ASSERT_TRUE(StartThread(KeyboardProcessThread));
        ASSERT_TRUE(StartThread(MouseProcessThread));
        // A started thread has not necessarily opened the mouse yet; a nonzero handle shows that
        // it has.
        ASSERT_TRUE(WaitUntil(5000, [] { return MouseHandle.load() != 0; }));
    });
}

void InputTest::SetUp() {
    ResetWorld();
    StartInputThreadsOnce();
    // A fresh headless console has the mouse closed; the thread's handle
    // stays valid once it is open again.
    uint16_t handle = 0;
    ASSERT_EQ(MouOpen(nullptr, &handle), NO_ERROR);
    Settings.MouseRepeatMs = 20;
}

// The input threads outlive the test, so the screen and thumb they could still see are cleared
// before the next one.
void InputTest::TearDown() {
    ScreenUp = nullptr;
    ThumbRow = 0;
    ResetInput();
}

void DirScreenUp() {
    // Static because ScreenUp keeps pointing at the record after this function returns.
    static ScreenRecord dirScreen{.keys = &DirKeys};
    SetBit(DirScreen);
    ScreenUp = &dirScreen;
}

size_t WaitPending(uint32_t ms) {
    WaitUntil(ms, [] { return PendingInput() > 0; });
    return PendingInput();
}

bool TakeKey(KBDKEYINFO* key, uint32_t ms) {
    if (WaitPending(ms) == 0) return false;
    // Something is queued by now, so this takes it without a long wait; the key arrives in the
    // global KeyEvent. On a timeout *key is left as it was.
    WaitForInput();
    *key = KeyEvent;
    return true;
}

KBDKEYINFO WaitForKeyWithin(uint32_t ms) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    // WaitForInput has no time limit, so this thread wakes it by posting a marker key after ms.
    // The done flag ends the watch early, even when it is set before the wait begins, and the join
    // keeps the captured locals alive long enough.
    std::thread watchdog([&] {
        std::unique_lock lock(m);
        if (!cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return done; })) {
            KBDKEYINFO none{};
            none.chScan = kNoKeyScan;
            PostKey(none);
        }
    });
    WaitForInput();
    {
        std::lock_guard lock(m);
        done = true;
    }
    cv.notify_all();
    watchdog.join();
    return KeyEvent;
}

void FeedInOrder(const std::function<void()>& feed) {
    const size_t before = PendingInput();
    feed();
    // Compares with the size before the feed, so nothing may take from the queue meanwhile.
    EXPECT_TRUE(WaitUntil(2000, [&] { return PendingInput() > before; }));
}

MOUEVENTINFO MouseAt(uint16_t fs, uint16_t row, uint16_t col, uint32_t time) {
    MOUEVENTINFO event;
    event.fs = fs;
    event.row = row;
    event.col = col;
    event.time = time ? time : NowMs() + 1;
    return event;
}

void PutText(uint16_t row, uint16_t col, const std::string& text) {
    VioWrtCharStr(text.data(), static_cast<uint16_t>(text.size()), row, col);
}

void PutRow(uint16_t row, const std::string& text) {
    std::string padded = text;
    // Also cuts: with 80 columns, a text of 90 characters loses its last 10.
    padded.resize(ScreenGeometry.Cols, ' ');
    PutText(row, 0, padded);
}

uint16_t ColumnOf(uint16_t row, const std::string& needle, size_t offset) {
    const size_t at = HeadlessText(row).find(needle);
    EXPECT_NE(at, std::string::npos) << "\"" << needle << "\" not on row " << row;
    // A miss yields column 0 and the test runs on, already marked as failed.
    return static_cast<uint16_t>(at == std::string::npos ? 0 : at + offset);
}
