// The keyboard and mouse threads feeding the hand-off: order, nothing lost
// while the screen is busy, the pause after Alt+O, the resize key, the
// right button and the wheel.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/screenup.h"
#include "input/mouse.h"
#include "input_fixture.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "platform/sync.h"
#include "screen/message.h"
#include "support/world.h"

namespace {

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Waits until the keyboard thread has read every key fed so far.
bool KeyboardDrained(int ms = 2000) {
    for (int waited = 0; HeadlessPendingKeys() != 0; waited += 2) {
        if (waited > ms) return false;
        Sleep(2);
    }
    return true;
}

}  // namespace

using HandoffTest = InputTest;

TEST_F(HandoffTest, KeysArriveInOrderWithTheirRecords) {
    const std::string typed = "dir *.TXT\r";
    for (char c : typed) HeadlessFeedKey(CharKey(c));
    HeadlessFeedKey(ScanKey(SC_F1));
    HeadlessFeedKey(AltKey(SC_X));
    for (char c : typed) {
        KBDKEYINFO key{};
        ASSERT_TRUE(TakeKey(&key));
        EXPECT_EQ(key.chChar, static_cast<uint8_t>(c));
        EXPECT_EQ(key.chScan, ScanOfChar(static_cast<uint8_t>(c)));
        EXPECT_NE(key.fbStatus, 0);
    }
    KBDKEYINFO key{};
    ASSERT_TRUE(TakeKey(&key));
    EXPECT_EQ(key.chScan, SC_F1);
    EXPECT_TRUE(key.fbStatus & KBD_EXTENDED);
    ASSERT_TRUE(TakeKey(&key));
    EXPECT_EQ(key.chScan, SC_X);
    EXPECT_EQ(key.fsState, KBD_ALT);
    EXPECT_EQ(PendingInput(), 0u);
}

// The screen is busy (ScreenBusy owned, nobody waiting) while keys, clicks,
// a right click and a move arrive; when it waits again each comes in turn.
TEST_F(HandoffTest, InputWhileTheScreenIsBusyWaitsInOrder) {
    PutRow(0, "Arc aTtr Copy Del Edit eXec mKdir Move sPec Ren Sort tOuch        Opts:B2fIlDcs");
    DirScreenUp();
    char text[] = "Done";
    ShowMessage(text, 0, Center | AutoClear);
    ASSERT_TRUE(IsSet(MessageShown));
    const uint16_t copy = ColumnOf(0, "Copy");
    const uint16_t ren = ColumnOf(0, "Ren");
    const MOUEVENTINFO clickCopy = MouseAt(MOUSE_BN1_DOWN, 0, copy, 1001);
    const MOUEVENTINFO clickGap = MouseAt(MOUSE_BN1_DOWN, 0, 67, 1002);  // on "Opts:": beeps
    const MOUEVENTINFO rightClick = MouseAt(MOUSE_BN2_DOWN, 9, 9, 1003);
    const MOUEVENTINFO clickRen = MouseAt(MOUSE_BN1_DOWN, 0, ren, 1004);

    FeedInOrder([] { HeadlessFeedKey(CharKey('a')); });
    FeedInOrder([&] { HeadlessFeedMouse(clickCopy); });
    FeedInOrder([] { HeadlessFeedKey(CharKey('b')); });
    FeedInOrder([&] { HeadlessFeedMouse(clickGap); });
    FeedInOrder([&] { HeadlessFeedMouse(rightClick); });
    FeedInOrder([] { HeadlessFeedMouse(MouseAt(MOUSE_MOTION, 4, 4)); });
    FeedInOrder([] { HeadlessFeedKey(CharKey('c')); });
    FeedInOrder([&] { HeadlessFeedMouse(clickRen); });
    FeedInOrder([] { HeadlessFeedKey(ScanKey(SC_F10)); });
    // While busy the clicks were neither hit-tested nor dropped.
    EXPECT_TRUE(IsSet(MessageShown));

    struct Expect {
        uint8_t scan;
        uint32_t time;  // 0: a typed key
    };
    const Expect expected[] = {
        {ScanOfChar('a'), 0}, {SC_C, 1001}, {ScanOfChar('b'), 0}, {SC_ESC, 1003},
        {ScanOfChar('c'), 0}, {SC_R, 1004}, {SC_F10, 0},
    };
    const uint32_t beeps = BeepCount();
    for (const Expect& e : expected) {
        KBDKEYINFO key{};
        ASSERT_TRUE(TakeKey(&key));
        EXPECT_EQ(key.chScan, e.scan);
        if (e.time) {
            EXPECT_EQ(key.time, e.time);
            EXPECT_EQ(key.fbStatus, 0);
        }
        if (key.chChar == 'c') {
            EXPECT_FALSE(IsSet(MessageShown));  // the move came first
        }
    }
    EXPECT_GT(BeepCount(), beeps);  // the click on "Opts:"
    EXPECT_EQ(PendingInput(), 0u);
}

// Many events of one device fed at once keep their order too.
TEST_F(HandoffTest, AnUnpacedBurstFromEachDeviceKeepsItsOrder) {
    PutRow(1, "F1=Help F2=LocStart F10=Bye");
    DirScreenUp();
    const std::string typed = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (char c : typed) HeadlessFeedKey(CharKey(c));
    std::string got;
    for (size_t i = 0; i < typed.size(); ++i) {
        KBDKEYINFO key{};
        ASSERT_TRUE(TakeKey(&key));
        got.push_back(static_cast<char>(key.chChar));
    }
    EXPECT_EQ(got, typed);

    const uint8_t order[] = {SC_F1, SC_F10, SC_F2, SC_F1, SC_F10};
    const uint16_t at[] = {ColumnOf(1, "F1="), ColumnOf(1, "F10="), ColumnOf(1, "F2="), ColumnOf(1, "Help"),
                           ColumnOf(1, "Bye")};
    for (int i = 0; i < 5; ++i) HeadlessFeedMouse(MouseAt(MOUSE_BN1_DOWN, 1, at[i], 500 + i));
    for (int i = 0; i < 5; ++i) {
        KBDKEYINFO key{};
        ASSERT_TRUE(TakeKey(&key));
        EXPECT_EQ(key.chScan, order[i]);
        EXPECT_EQ(key.time, 500u + i);
    }
}

TEST_F(HandoffTest, RightButtonIsEscEverywhereAlsoInAPrompt) {
    SetBit(PromptActive);
    for (uint16_t row : {uint16_t(0), uint16_t(12), uint16_t(24)}) {
        HeadlessFeedMouse(MouseAt(MOUSE_BN2_DOWN, row, 40, 3000 + row));
        KBDKEYINFO key{};
        ASSERT_TRUE(TakeKey(&key));
        EXPECT_EQ(key.chScan, SC_ESC);
        EXPECT_EQ(key.fsState, 0);
        EXPECT_EQ(key.fbStatus, 0);
        EXPECT_EQ(key.time, 3000u + row);
    }
}

// Alt+O parks the keyboard; when the screen that took it starts no shell,
// its next wait for input lets the keyboard read on.
TEST_F(HandoffTest, AltOParksTheKeyboardUntilTheNextWait) {
    HeadlessFeedKey(AltKey(SC_O));
    HeadlessFeedKey(CharKey('x'));
    KBDKEYINFO key{};
    ASSERT_TRUE(TakeKey(&key));
    EXPECT_TRUE(IsShellKey(key));
    Sleep(150);
    EXPECT_EQ(HeadlessPendingKeys(), 1u);  // x is not read while parked
    EXPECT_EQ(PendingInput(), 0u);
    // Nothing is queued: only this wait itself can let x through.
    EXPECT_EQ(WaitForKeyWithin(2000).chChar, 'x');
}

// The shell posts ShellDone when it ends, possibly before the keyboard has
// even begun to wait: the post still ends the pause.
TEST_F(HandoffTest, ShellDonePostedEarlyIsNotLost) {
    HeadlessFeedKey(AltKey(SC_O));
    KBDKEYINFO key{};
    ASSERT_TRUE(TakeKey(&key));
    DosPostEventSem(ShellDone);  // the shell ran and ended
    HeadlessFeedKey(CharKey('y'));
    EXPECT_TRUE(KeyboardDrained());
    ASSERT_EQ(WaitPending(2000), 1u);
    ASSERT_TRUE(TakeKey(&key));
    EXPECT_EQ(key.chChar, 'y');
}

// After a shell has ended the keyboard may read the next Alt+O before the
// main thread waits again; that wait must not end the second pause.
TEST_F(HandoffTest, ASecondAltOStaysParkedForItsOwnShell) {
    HeadlessFeedKey(AltKey(SC_O));
    KBDKEYINFO key{};
    ASSERT_TRUE(TakeKey(&key));
    DosPostEventSem(ShellDone);  // first shell ended
    HeadlessFeedKey(AltKey(SC_O));
    ASSERT_TRUE(KeyboardDrained());
    ASSERT_EQ(WaitPending(2000), 1u);
    HeadlessFeedKey(CharKey('z'));

    ASSERT_TRUE(TakeKey(&key));  // the second Alt+O; the second shell would run now
    EXPECT_TRUE(IsShellKey(key));
    Sleep(150);
    EXPECT_EQ(HeadlessPendingKeys(), 1u);
    DosPostEventSem(ShellDone);  // second shell ended
    ASSERT_TRUE(TakeKey(&key));
    EXPECT_EQ(key.chChar, 'z');
}

TEST_F(HandoffTest, AResizeRedrawsTheScreenOnShowAtTheNewSizeAndIsNoKey) {
    static uint16_t rowsDrawn;
    static int pagesDrawn;
    rowsDrawn = 0;
    pagesDrawn = 0;
    static ScreenRecord screen;
    screen.redrawPage = [] {
        ++pagesDrawn;
        rowsDrawn = ScreenGeometry.Rows;
    };
    PutScreenUp(&screen);
    HeadlessResize(100, 30);
    ASSERT_EQ(WaitPending(2000), 1u);
    HeadlessFeedKey(CharKey('k'));
    // The wait goes on past the resize to the key typed after it.
    KBDKEYINFO key{};
    ASSERT_TRUE(TakeKey(&key));
    EXPECT_EQ(key.chChar, 'k');
    EXPECT_EQ(pagesDrawn, 1);
    EXPECT_EQ(rowsDrawn, 30);
    EXPECT_EQ(ScreenGeometry.Cols, 100);
    EXPECT_EQ(ScreenGeometry.FooterRow, 28);
    EXPECT_EQ(ScreenGeometry.LastCol, 99);
    EXPECT_EQ(ScreenGeometry.MessageRow, 14);
    EXPECT_EQ(LvbLength, 6000u);
    // Drawing reaches the new last cell.
    LvbAt(29, 99).ch = 'E';
    ShowScreen();
    EXPECT_EQ(HeadlessCell(29, 99).ch, U'E');
}

// A resize goes ahead of the keys typed before it: the first of them is
// answered at the new size already, not only once the type-ahead is done.
// One resize waiting stands for any number.
TEST_F(HandoffTest, AResizeIsDrawnBeforeTheKeysQueuedAheadOfIt) {
    static int pagesDrawn;
    static uint16_t colsAtPage;
    pagesDrawn = 0;
    colsAtPage = 0;
    static ScreenRecord screen;
    screen.redrawPage = [] {
        ++pagesDrawn;
        colsAtPage = ScreenGeometry.Cols;
    };
    PutScreenUp(&screen);
    // The terminal takes its new size while the keys wait.
    PostScreenTask([] { HeadlessResize(90, 30); });
    for (char c : std::string("abc")) PostKey(CharKey(c));
    PostKey(ScanKey(kScanResize));
    PostKey(ScanKey(kScanResize));
    EXPECT_EQ(PendingInput(), 5u);
    KBDKEYINFO key{};
    ASSERT_TRUE(TakeKey(&key));
    EXPECT_EQ(key.chChar, 'a');
    EXPECT_GE(pagesDrawn, 1);
    EXPECT_EQ(colsAtPage, 90);
    for (char c : std::string("bc")) {
        ASSERT_TRUE(TakeKey(&key));
        EXPECT_EQ(key.chChar, c);
    }
}

// A paste where no text is asked for runs nothing: the whole of it that
// waits is dropped, the screen says so, and a key typed after it is taken.
// In a prompt the same keys reach the screen, as text.
TEST_F(HandoffTest, APasteIsDroppedWholeWhereNoTextIsAsked) {
    DirScreenUp();
    for (char c : std::string("dydy\r")) {
        KBDKEYINFO k = CharKey(c);
        k.source = KEY_PASTED;
        FeedInOrder([k] { HeadlessFeedKey(k); });
    }
    FeedInOrder([] { HeadlessFeedKey(CharKey('q')); });
    KBDKEYINFO key{};
    ASSERT_TRUE(TakeKey(&key));
    EXPECT_EQ(key.chChar, 'q');
    EXPECT_EQ(key.source, KEY_TYPED);
    EXPECT_TRUE(IsSet(MessageShown));
    EXPECT_NE(ScreenRow(static_cast<uint16_t>(ScreenGeometry.MessageRow + 1)).find("Paste ignored"), std::string::npos);

    SetBit(PromptActive);
    KBDKEYINFO pasted = CharKey('y');
    pasted.source = KEY_PASTED;
    HeadlessFeedKey(pasted);
    ASSERT_TRUE(TakeKey(&key));
    EXPECT_EQ(key.chChar, 'y');
    EXPECT_EQ(key.source, KEY_PASTED);
}

// A wheel notch is three line keys, as if the arrow key were pressed three times.
TEST_F(HandoffTest, WheelNotchReachesTheScreenAsThreeLineKeys) {
    struct Case {
        const char* report;
        uint8_t scan;
    };
    for (const Case& c : {Case{"\x1b[<65;10;5M", SC_DOWN}, Case{"\x1b[<64;10;5M", SC_UP}}) {
        std::string bytes = c.report;
        std::vector<DecodedInput> decoded;
        DecodeInput(bytes, true, 77, decoded);
        for (const DecodedInput& d : decoded) {
            ASSERT_EQ(d.kind, DecodedInput::Key);
            HeadlessFeedKey(d.key);
        }
        for (int i = 0; i < 3; ++i) {
            KBDKEYINFO key{};
            ASSERT_TRUE(TakeKey(&key));
            EXPECT_EQ(key.chScan, c.scan);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(PendingInput(), 0u);
    }
}

// Keys and clicks fed at once, without a pause between the two devices,
// still reach the screen in the order they came.
TEST_F(HandoffTest, KeysAndClicksInOneBurstKeepTheirOrder) {
    PutRow(0, "Arc aTtr Copy Del Edit eXec mKdir Move sPec Ren Sort tOuch        Opts:B2fIlDcs");
    DirScreenUp();
    const uint16_t copy = ColumnOf(0, "Copy");
    const uint16_t ren = ColumnOf(0, "Ren");
    for (int round = 0; round < 50; ++round) {
        HeadlessFeedKey(CharKey('a'));
        HeadlessFeedMouse(MouseAt(MOUSE_BN1_DOWN, 0, copy, 100));
        HeadlessFeedKey(CharKey('b'));
        HeadlessFeedMouse(MouseAt(MOUSE_BN1_DOWN, 0, ren, 101));
        HeadlessFeedKey(CharKey('c'));
        const uint8_t expected[] = {ScanOfChar('a'), SC_C, ScanOfChar('b'), SC_R, ScanOfChar('c')};
        for (uint8_t scan : expected) {
            KBDKEYINFO key{};
            ASSERT_TRUE(TakeKey(&key));
            ASSERT_EQ(key.chScan, scan) << "round " << round;
        }
    }
    EXPECT_EQ(PendingInput(), 0u);
}

// Long work asks whether a stop waits (Esc, Ctrl+C, the right button): the
// first one found is taken, wherever it stands, and everything else stays
// queued in its order for the screen that waits afterwards.
TEST_F(HandoffTest, TakeEscapeTakesOneStopAndLeavesEveryOtherItemInOrder) {
    const KBDKEYINFO esc = MakeKey(0x1B, SC_ESC, false, 0, 1);
    const KBDKEYINFO ctrlC = MakeKey(0x03, SC_C, false, KBD_CTRL, 1);
    EXPECT_FALSE(TakeEscape());
    PostKey(CharKey('a'));
    PostKey(AltKey(SC_X));
    PostKey(esc);
    PostKey(CharKey('c'));  // the letter alone is no stop
    PostKey(ctrlC);
    PostMouseEvent(MouseAt(MOUSE_BN2_DOWN, 5, 5, 700));
    PostKey(CharKey('b'));
    PostKey(AltKey(SC_ESC));  // Alt+Esc neither
    for (int stop = 0; stop < 3; ++stop) EXPECT_TRUE(TakeEscape()) << stop;
    EXPECT_FALSE(TakeEscape());

    struct Expect {
        uint8_t scan;
        uint16_t state;
    };
    const Expect expected[] = {{ScanOfChar('a'), 0}, {SC_X, KBD_ALT}, {ScanOfChar('c'), 0},
                               {ScanOfChar('b'), 0}, {SC_ESC, KBD_ALT}};
    for (const Expect& e : expected) {
        KBDKEYINFO key{};
        ASSERT_TRUE(TakeKey(&key));
        EXPECT_EQ(key.chScan, e.scan);
        EXPECT_EQ(key.fsState, e.state);
    }
    EXPECT_EQ(PendingInput(), 0u);
    EXPECT_FALSE(TakeEscape());
}

// Start-up hands the input threads' start to the first taker of input: it
// runs once, whether a screen's wait or long work's look for Esc comes
// first, and a reset forgets a start that has not run.
namespace {
int inputStarts = 0;
void CountInputStart() { ++inputStarts; }
}  // namespace

TEST_F(HandoffTest, TheInputStartRunsOnceAtTheFirstTakerOfInput) {
    enum class First { Wait, LookForEsc, Reset };
    for (First first : {First::Wait, First::LookForEsc, First::Reset}) {
        SCOPED_TRACE(static_cast<int>(first));
        inputStarts = 0;
        SetInputStart(CountInputStart);
        PostKey(CharKey('a'));
        PostKey(CharKey('b'));
        EXPECT_EQ(inputStarts, 0) << "ran before anything took input";
        if (first == First::LookForEsc) {
            EXPECT_FALSE(TakeEscape());
            EXPECT_EQ(inputStarts, 1) << "not run by the look for Esc";
        }
        if (first == First::Reset) ResetInput();
        const int expected = first == First::Reset ? 0 : 1;
        KBDKEYINFO key{};
        if (first != First::Reset) {
            ASSERT_TRUE(TakeKey(&key));
            EXPECT_EQ(key.chChar, 'a');
        }
        EXPECT_EQ(inputStarts, expected);
        PostKey(CharKey('c'));
        ASSERT_TRUE(TakeKey(&key));
        EXPECT_FALSE(TakeEscape());
        EXPECT_EQ(inputStarts, expected) << "ran again";
        ResetInput();
    }
}

// Background work a screen sets going once it is idle: never before a key
// typed ahead has been answered, at the first wait after that, or after a
// pause with no input; once, with the screen owned, and never once replaced
// by nothing or forgotten by a reset.
namespace {
int idleStarts = 0;
bool idleStartOwnedScreen = false;
size_t pendingAtIdleStart = 0;
void CountIdleStart() {
    ++idleStarts;
    bool mine = false;
    idleStartOwnedScreen = DosQueryMutexSem(ScreenBusy, &mine) && mine;
    pendingAtIdleStart = PendingInput();
}
}  // namespace

TEST_F(HandoffTest, TheIdleStartComesAfterTheKeysTypedAheadOrAfterAPause) {
    enum class Case { TypedAhead, Pause, Replaced, Reset };
    for (Case c : {Case::TypedAhead, Case::Pause, Case::Replaced, Case::Reset}) {
        SCOPED_TRACE(static_cast<int>(c));
        idleStarts = 0;
        idleStartOwnedScreen = false;
        SetIdleStart(CountIdleStart);
        if (c == Case::Replaced) SetIdleStart(nullptr);
        if (c == Case::Reset) ResetInput();
        KBDKEYINFO key{};
        if (c == Case::Pause) {
            // Typed well after the pause: the start runs first, with nothing queued.
            std::thread late([] {
                Sleep(static_cast<int>(kIdleStartMs) * 10);
                PostKey(CharKey('a'));
            });
            key = WaitForKeyWithin(5000);
            late.join();
            EXPECT_EQ(key.chChar, 'a');
            EXPECT_EQ(idleStarts, 1) << "not run in the pause";
            EXPECT_EQ(pendingAtIdleStart, 0u);
        } else {
            PostKey(CharKey('a'));
            PostKey(CharKey('b'));
            ASSERT_TRUE(TakeKey(&key));
            EXPECT_EQ(key.chChar, 'a');
            EXPECT_EQ(idleStarts, 0) << "ran before the key typed ahead was answered";
            ASSERT_TRUE(TakeKey(&key));
            EXPECT_EQ(key.chChar, 'b');
            const int expected = c == Case::TypedAhead ? 1 : 0;
            EXPECT_EQ(idleStarts, expected);
            if (expected == 1) {
                EXPECT_EQ(pendingAtIdleStart, 1u) << "did not run before the next key";
            }
        }
        if (idleStarts == 1) {
            EXPECT_TRUE(idleStartOwnedScreen);
        }
        const int before = idleStarts;
        PostKey(CharKey('c'));
        ASSERT_TRUE(TakeKey(&key));
        EXPECT_EQ(idleStarts, before) << "ran again";
        ResetInput();
    }
}
