// Button 1 held on an arrow: a click gives one line key, a double click the
// first-or-last key, a press held still repeats until release or a move; the
// page arrows and the scroll-bar track repeat page keys.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "input/mouse.h"
#include "input_fixture.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "platform/sync.h"

namespace {

using Clock = std::chrono::steady_clock;

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void Press(uint16_t row, uint16_t col, uint32_t time = 0) { HeadlessFeedMouse(MouseAt(MOUSE_BN1_DOWN, row, col, time)); }
void Release(uint16_t row, uint16_t col) { HeadlessFeedMouse(MouseAt(0, row, col)); }

// Takes keys for ms; each must have scan. Returns how many came.
int TakeRepeats(uint8_t scan, int ms) {
    int count = 0;
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    KBDKEYINFO key{};
    while (Clock::now() < until) {
        if (!TakeKey(&key, 20)) continue;
        EXPECT_EQ(key.chScan, scan);
        EXPECT_EQ(key.fbStatus, 0);
        EXPECT_EQ(key.fsState, 0);
        ++count;
    }
    return count;
}

// After a repeat has been told to stop: the key that may still wait is
// taken, then nothing more may come.
void ExpectRepeatStopped(uint8_t scan) {
    Sleep(150);
    KBDKEYINFO key{};
    for (int i = 0; i < 2 && TakeKey(&key, 50); ++i) EXPECT_EQ(key.chScan, scan);
    Sleep(250);
    EXPECT_EQ(PendingInput(), 0u) << "the repeat went on";
}

void ShowFileScreen() {
    SetBit(DirScreen);
    SetBit(FileScreen);
}

}  // namespace

using PressTest = InputTest;

TEST_F(PressTest, QuickClickOnAnArrowGivesOneLineKey) {
    ShowFileScreen();
    const auto start = Clock::now();
    Press(2, 79, 5150);
    Release(2, 79);
    KBDKEYINFO key{};
    ASSERT_TRUE(TakeKey(&key));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(250));  // it waits to tell a hold from a click
    EXPECT_EQ(key.chScan, SC_UP);
    EXPECT_EQ(key.time, 5150u);
    EXPECT_EQ(key.fbStatus, 0);
    Sleep(300);
    EXPECT_EQ(PendingInput(), 0u);
}

TEST_F(PressTest, DoubleClickOnAnArrowGoesToTheEnd) {
    ShowFileScreen();
    const uint16_t down = ScreenGeometry.TextRows + 1;
    Press(down, 79);
    Release(down, 79);
    Press(down, 79);
    Release(down, 79);
    KBDKEYINFO key{};
    ASSERT_TRUE(TakeKey(&key));
    EXPECT_EQ(key.chScan, SC_END);
    Sleep(300);
    EXPECT_EQ(PendingInput(), 0u);

    Press(2, 79);
    Release(2, 79);
    Press(2, 79);
    Release(2, 79);
    ASSERT_TRUE(TakeKey(&key));
    EXPECT_EQ(key.chScan, SC_HOME);
}

TEST_F(PressTest, HeldArrowRepeatsUntilReleasedOrMoved) {
    ShowFileScreen();
    Press(2, 79);
    EXPECT_GT(TakeRepeats(SC_UP, 600), 1);
    Release(2, 79);
    ExpectRepeatStopped(SC_UP);

    // A move ends it as well.
    const uint16_t down = ScreenGeometry.TextRows + 1;
    Press(down, 79);
    EXPECT_GT(TakeRepeats(SC_DOWN, 500), 1);
    HeadlessFeedMouse(MouseAt(MOUSE_MOTION_WITH_BN1_DOWN, down - 1, 79));
    ExpectRepeatStopped(SC_DOWN);
    Release(down - 1, 79);
}

// A right click that ends a repeat is still Esc.
TEST_F(PressTest, RightClickDuringARepeatIsNotLost) {
    ShowFileScreen();
    Press(2, 79);
    EXPECT_GE(TakeRepeats(SC_UP, 400), 1);
    HeadlessFeedMouse(MouseAt(MOUSE_BN2_DOWN, 2, 79, 8080));
    KBDKEYINFO key{};
    bool esc = false;
    while (!esc && TakeKey(&key, 500)) esc = key.chScan == SC_ESC;
    ASSERT_TRUE(esc);
    EXPECT_EQ(key.time, 8080u);
    Sleep(250);
    EXPECT_EQ(PendingInput(), 0u);
    Release(2, 79);
}

TEST_F(PressTest, DirectoryPageArrowsRepeatWhileHeld) {
    SetBit(DirScreen);
    struct Case {
        uint16_t row;
        uint8_t scan;
    };
    for (const Case& c : {Case{1, SC_PGUP}, Case{23, SC_PGDN}}) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        Press(c.row, 79);
        EXPECT_GT(TakeRepeats(c.scan, 500), 1);
        Release(c.row, 79);
        ExpectRepeatStopped(c.scan);
    }
}

// On the file screen a track repeat stops by itself once the thumb has come
// to the pressed row, except on the row where it always goes on.
TEST_F(PressTest, TrackRepeatStopsWhenTheThumbArrives) {
    ShowFileScreen();
    struct Case {
        uint16_t thumb, row;
        uint8_t scan;
        uint16_t arrived;  // thumb row that reaches the pressed row
    };
    for (const Case& c : {Case{5, 10, SC_PGDN, 11}, Case{15, 6, SC_PGUP, 6}}) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        ThumbRow = c.thumb;
        Press(c.row, 79);
        EXPECT_GE(TakeRepeats(c.scan, 300), 1);
        ThumbRow = c.arrived;  // as the viewer moves it
        ExpectRepeatStopped(c.scan);
        Release(c.row, 79);
    }

    const uint16_t always = ScreenGeometry.Rows - 5;
    ThumbRow = 5;
    Press(always, 79);
    EXPECT_GE(TakeRepeats(SC_PGDN, 300), 1);
    ThumbRow = always + 1;
    EXPECT_GT(TakeRepeats(SC_PGDN, 300), 1);
    Release(always, 79);
    ExpectRepeatStopped(SC_PGDN);
}

// Repeats never run ahead of a busy screen: one waits, the rest are not made.
TEST_F(PressTest, RepeatsDoNotPileUpWhileTheScreenIsBusy) {
    SetBit(DirScreen);
    Press(23, 79);
    Sleep(600);  // some 20 repeat periods
    EXPECT_EQ(PendingInput(), 1u);
    Release(23, 79);
    ExpectRepeatStopped(SC_PGDN);
}
