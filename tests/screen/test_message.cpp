// The message box: frame and layout, the flags, its clearing by the timer,
// by a key and by ClearMessage, and the hold of option /0.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/screenup.h"
#include "core/settings.h"
#include "platform/console.h"
#include "platform/sync.h"
#include "screen/message.h"
#include "screen/pageover.h"
#include "support/world.h"

namespace {

// Draws message boxes on the headless screen and reads the cells back to check frame, text,
// colours and what comes back when a box goes. The fixture puts up a screen whose redrawArea only
// counts, so a test can tell whether the directory or the file screen was asked to redraw. A box
// shown with AutoClear sets MessageShown; when its pause runs out, the clear thread only queues
// the clearing, and the main thread carries it out in RunPendingScreenTasks or WaitForInput. Tests
// of that path therefore start the thread first, show the box, wait for the queued work and then
// run it.
int dirPageDrawn = 0;
int textViewDrawn = 0;

std::string Repeat(char c, size_t n) { return std::string(n, c); }

class MessageBox : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        // The counters are globals and would carry over from the test before.
        dirPageDrawn = textViewDrawn = 0;
        // The file screen runs on top of the directory screen while
        // FileScreen is set.
        screen.redrawArea = [] { IsSet(FileScreen) ? ++textViewDrawn : ++dirPageDrawn; };
        PutScreenUp(&screen);
    }
    void TearDown() override { ResetWorld(); }
    static uint16_t Top() { return ScreenGeometry.MessageRow; }
    ScreenRecord screen;
};

// The clear thread runs for the rest of the test program once started.
void StartClearThreadOnce() {
    // The static is initialised on the first call only, so the tests share one thread; a failed
    // start is remembered and fails later callers too.
    static const bool started = StartThread(ClearMessageThread);
    ASSERT_TRUE(started);
}

// Waits until the clear thread has queued its work for the main thread.
bool WaitForQueuedClear(uint32_t limitMs = 5000) {
    const uint32_t start = NowMs();
    // Any pending input ends the wait, so a test that needs a key posts it after this returns.
    while (PendingInput() == 0) {
        if (NowMs() - start > limitMs) return false;
        DosSleep(5);
    }
    return true;
}

TEST_F(MessageBox, CentredTextSitsInAFramedBoxInBorderColor) {
    char text[] = "Done";
    EXPECT_EQ(ShowMessage(text, 0, Center), 4u);

    const std::string top = ScreenRow(Top());
    const std::string mid = ScreenRow(Top() + 1);
    const std::string bottom = ScreenRow(Top() + 2);
    EXPECT_EQ(top.substr(1, 78), "\xDA" + Repeat('\xC4', 76) + "\xBF");
    // The box spans columns 1 to 78, which leaves 76 between the bars; the 4 letters leave 72
    // blanks, 36 on each side.
    EXPECT_EQ(mid.substr(1, 78), "\xB3" + Repeat(' ', 36) + "Done" + Repeat(' ', 36) + "\xB3");
    EXPECT_EQ(bottom.substr(1, 78), "\xC0" + Repeat('\xC4', 76) + "\xD9");
    for (uint16_t r = Top(); r < Top() + 3; ++r) {
        for (uint16_t c = 1; c <= 78; ++c) ASSERT_EQ(HeadlessAttr(r, c), Settings.BorderColor) << r << "," << c;
        EXPECT_EQ(HeadlessAttr(r, 0), 0x07);
        EXPECT_EQ(HeadlessAttr(r, 79), 0x07);
    }
    EXPECT_STREQ(text, "Done");  // kept without ClearText
    // The flag marks a timed box only, and this one was shown without AutoClear.
    EXPECT_FALSE(IsSet(MessageShown));
}

TEST_F(MessageBox, OddSurplusGoesToTheEndAndLeftAlignedStartsAtTheBar) {
    char odd[] = "abc";
    ShowMessage(odd, 0, Center);
    // 76 - 3 = 73 blanks split into 36 in front and 37 behind.
    EXPECT_EQ(ScreenRow(Top() + 1).substr(2, 76), Repeat(' ', 36) + "abc" + Repeat(' ', 37));

    char left[] = "Sort by";
    ShowMessage(left, 0, 0);
    EXPECT_EQ(ScreenRow(Top() + 1).substr(1, 78), "\xB3Sort by" + Repeat(' ', 69) + "\xB3");
}

TEST_F(MessageBox, LongTextIsCutAtTheBoxAndItsWholeLengthReturned) {
    // The text has 70 + 10 + 4 = 84 characters. The box shows the first 76, up to the digit 5,
    // while the return value still counts all 84.
    std::string longText = Repeat('x', 70) + "0123456789" + "tail";
    EXPECT_EQ(ShowMessage(longText.data(), 0, 0), longText.size());
    const std::string mid = ScreenRow(Top() + 1);
    EXPECT_EQ(mid.substr(2, 76), longText.substr(0, 76));
    EXPECT_EQ(mid[78], '\xB3');
    EXPECT_EQ(mid[79], ' ');
}

TEST_F(MessageBox, ClearTextEmptiesTheCallersText) {
    // A writable array, not a literal, because ClearText writes into the caller's buffer once the
    // box is drawn.
    char text[] = "Unable to delete x";
    ShowMessage(text, 0, Center | ClearText);
    EXPECT_STREQ(text, "");
    EXPECT_NE(ScreenRow(Top() + 1).find("Unable to delete x"), std::string::npos);

    MessageSet("pending %d", 7);
    ShowMessage(MessageText, 0, Center | AutoClear | ClearText);
    EXPECT_STREQ(MessageText, "");
    EXPECT_NE(ScreenRow(Top() + 1).find("pending 7"), std::string::npos);
}

TEST_F(MessageBox, EmptyTextShowsNothingAndStartsNoTimer) {
    // The cursor is made visible first, so that finding it hidden at the end can only come from
    // ShowMessage.
    VIOCURSORINFO shown{};
    VioSetCurType(&shown);
    const std::string before = ScreenRow(Top() + 1);
    char empty[] = "";
    EXPECT_EQ(ShowMessage(empty, 0, Center | AutoClear | ClearText), 0u);
    EXPECT_EQ(ScreenRow(Top()), Repeat(' ', 80));
    EXPECT_EQ(ScreenRow(Top() + 1), before);
    EXPECT_FALSE(IsSet(MessageShown));
    uint16_t row, col;
    bool visible = true;
    HeadlessCursor(&row, &col, &visible);
    EXPECT_FALSE(visible);  // the cursor goes even so
}

TEST_F(MessageBox, ClearMessageRedrawsTheScreenThatIsUp) {
    char text[] = "Note";
    ShowMessage(text, 0, Center | AutoClear);
    EXPECT_TRUE(IsSet(MessageShown));
    // With 1 the box is only marked as gone and no redraw is asked for; with 0, as below, the
    // screen that is up redraws.
    ClearMessage(1);
    EXPECT_FALSE(IsSet(MessageShown));
    EXPECT_EQ(dirPageDrawn + textViewDrawn, 0);

    ShowMessage(text, 0, Center | AutoClear);
    ClearMessage(0);
    EXPECT_EQ(dirPageDrawn, 1);
    EXPECT_EQ(textViewDrawn, 0);

    // On the file screen the box cells go back to the text colour first.
    SetBit(FileScreen);
    ShowMessage(text, 0, Center | AutoClear);
    ClearMessage(0);
    EXPECT_EQ(textViewDrawn, 1);
    EXPECT_EQ(dirPageDrawn, 1);
    // redrawArea only counts here, so the text colour found in these cells was put there by
    // ClearMessage itself. Column 79 lies outside the box and keeps its 0x07.
    for (uint16_t r = Top(); r < Top() + 3; ++r) {
        for (uint16_t c = 1; c <= 78; ++c) ASSERT_EQ(HeadlessAttr(r, c), Settings.TextColor) << r << "," << c;
        EXPECT_EQ(HeadlessAttr(r, 79), 0x07);
    }
}

// Fills the screen with one letter in the text colour, as a page would.
template <char Letter>
void FillPage() {
    // The letter is a template argument, which makes FillPage<'s'> a function without parameters
    // that PageOver can take.
    const Cell cell{static_cast<char32_t>(Letter), Settings.TextColor};
    for (uint16_t r = 0; r < ScreenGeometry.Rows; ++r) VioWrtNCell(&cell, ScreenGeometry.Cols, r, 0);
}

bool AnyBoxGlyph() {
    // Looks at the whole screen, not just the box rows, so that a piece of frame left anywhere is
    // found.
    for (uint16_t r = 0; r < ScreenGeometry.Rows; ++r) {
        if (ScreenRow(r).find_first_of("\xDA\xBF\xC0\xD9\xB3\xC4") != std::string::npos) return true;
    }
    return false;
}

TEST_F(MessageBox, ClearingRestoresEveryCellUnderWhateverPageIsUpNow) {
    // Narrow screens (the box ends in the last column, or covers the footer
    // rows) and the usual one; on either screen; and with a page put over
    // the screen after the box came up (the option summary under a box
    // whose timer runs out), that page is what comes back.
    struct Case {
        // At 60 columns the box ends in column 59. At 50x6 MessageRow is 6 / 2 - 1 = 2, so the box
        // takes rows 2 to 4 and reaches FooterRow, 6 - 2 = 4.
        uint16_t cols, rows;
        bool fileScreen;
        bool pageOver;
    } cases[] = {{60, 20, false, false}, {60, 20, true, false}, {50, 6, true, false},
                 {80, 25, false, true},  {80, 25, true, true}};
    for (const Case& c : cases) {
        ResetWorld(c.cols, c.rows);
        if (c.fileScreen) SetBit(FileScreen);
        const PageOver page(FillPage<'s'>);
        FillPage<'s'>();
        char text[] = "Unable to open mouse";
        ShowMessage(text, 0, Center | AutoClear);
        ASSERT_TRUE(AnyBoxGlyph());
        if (c.pageOver) {
            const PageOver over(FillPage<'o'>);
            FillPage<'o'>();
            ClearMessage(0);
            for (uint16_t r = 0; r < c.rows; ++r) EXPECT_EQ(ScreenRow(r), Repeat('o', c.cols)) << r;
        } else {
            ClearMessage(0);
            for (uint16_t r = 0; r < c.rows; ++r) EXPECT_EQ(ScreenRow(r), Repeat('s', c.cols)) << c.cols << "x" << c.rows << " " << r;
        }
        EXPECT_FALSE(AnyBoxGlyph());
        // The letters came back through the page function, without a call to the screen's
        // redrawArea.
        EXPECT_EQ(dirPageDrawn + textViewDrawn, 0);
    }
}

TEST_F(MessageBox, AResizeDrawsTheTimedBoxAgainOverThePageAtTheNewSize) {
    const PageOver page(FillPage<'s'>);
    FillPage<'s'>();
    char text[] = "Still here";
    // ClearText empties the array at once, so the box drawn after the resize cannot take its text
    // from there.
    ShowMessage(text, 0, Center | AutoClear | ClearText);
    // The size change is queued as a task ahead of both keys, so it happens inside WaitForInput,
    // before the resize key is handled.
    PostScreenTask([] { HeadlessResize(60, 20); });
    PostKey(ScanKey(kScanResize));
    PostKey(CharKey('x'));
    WaitForInput();
    // The resize answered nothing: the key after it is the one taken.
    EXPECT_EQ(KeyEvent.chChar, 'x');
    EXPECT_TRUE(IsSet(MessageShown));
    const uint16_t top = ScreenGeometry.MessageRow;
    EXPECT_EQ(top, 9);
    // At 60x20 the box starts in row 20 / 2 - 1 = 9 and spans columns 1 to 59, with 57 cells
    // inside. The 10 letters leave 47 blanks, 23 in front and 24 behind.
    EXPECT_EQ(ScreenRow(top), "s\xDA" + Repeat('\xC4', 57) + "\xBF");
    EXPECT_EQ(ScreenRow(top + 1), "s\xB3" + Repeat(' ', 23) + "Still here" + Repeat(' ', 24) + "\xB3");
    EXPECT_EQ(ScreenRow(top + 3), Repeat('s', 60));
    EXPECT_EQ(ScreenRow(19), Repeat('s', 60));
}

TEST_F(MessageBox, ANewBoxReplacesATimedOneWithoutRedrawingUnderIt) {
    char first[] = "first";
    char second[] = "second";
    ShowMessage(first, 0, Center | AutoClear);
    ShowMessage(second, 0, Center);
    // The second box is not timed, so it also ends the timed state of the first. It covers the
    // same cells, which is why no redraw is needed in between.
    EXPECT_FALSE(IsSet(MessageShown));
    EXPECT_EQ(dirPageDrawn, 0);
    EXPECT_NE(ScreenRow(Top() + 1).find("second"), std::string::npos);
    EXPECT_EQ(ScreenRow(Top() + 1).find("first"), std::string::npos);
}

TEST_F(MessageBox, TimerTakesTheBoxDownOnTheMainThread) {
    StartClearThreadOnce();
    Settings.MessagePauseMs = 50;
    char text[] = "Copied";
    ShowMessage(text, 0, Center | AutoClear);
    ASSERT_TRUE(IsSet(MessageShown));
    ASSERT_TRUE(WaitForQueuedClear());
    EXPECT_EQ(dirPageDrawn, 0);  // nothing drawn off the main thread
    RunPendingScreenTasks();
    EXPECT_FALSE(IsSet(MessageShown));
    EXPECT_EQ(dirPageDrawn, 1);
}

TEST_F(MessageBox, TimerOnTheFileScreenAlsoRemovesTheSearchHit) {
    StartClearThreadOnce();
    SetBit(FileScreen);
    Settings.MessagePauseMs = 50;
    const uint8_t mark = Settings.MarkColor;
    // Marks columns 5 to 7 of row 2 as a hit. The clearing must recolour just these three, so
    // column 8 is checked to keep 0x07.
    VioWrtNAttr(&mark, 3, 2, 5);
    HitColumn = 5;
    HitLength = 3;
    char text[] = "Found";
    ShowMessage(text, 0, Center | AutoClear);
    ASSERT_TRUE(WaitForQueuedClear());
    // The clearing runs while the screen waits for its next key.
    PostKey(CharKey('x'));
    WaitForInput();
    EXPECT_EQ(KeyEvent.chChar, 'x');
    EXPECT_EQ(HitLength, 0);
    for (uint16_t c = 5; c < 8; ++c) EXPECT_EQ(HeadlessAttr(2, c), Settings.TextColor);
    EXPECT_EQ(HeadlessAttr(2, 8), 0x07);
    EXPECT_EQ(textViewDrawn, 1);
    EXPECT_FALSE(IsSet(MessageShown));
}

TEST_F(MessageBox, ATimerThatRanOutForAnOldBoxLeavesTheNewOneUp) {
    StartClearThreadOnce();
    Settings.MessagePauseMs = 50;
    char old[] = "old";
    ShowMessage(old, 0, Center | AutoClear);
    ASSERT_TRUE(WaitForQueuedClear());
    // A key took the old box down before its queued clearing ran, and a new
    // timed box went up.
    ClearMessage(1);
    // A pause of one minute keeps the new box's own timer out of the test; the clearing run below
    // is the one queued for the old box, and it must not touch the new one.
    Settings.MessagePauseMs = 60000;
    char fresh[] = "fresh";
    ShowMessage(fresh, 0, Center | AutoClear);
    RunPendingScreenTasks();
    EXPECT_TRUE(IsSet(MessageShown));
    EXPECT_EQ(dirPageDrawn, 0);
    EXPECT_NE(ScreenRow(Top() + 1).find("fresh"), std::string::npos);
}

TEST_F(MessageBox, WithoutAPauseATimedBoxWaitsForAKey) {
    StartClearThreadOnce();
    Settings.MessagePauseMs = 0;
    char text[] = "Stays";
    ShowMessage(text, 0, Center | AutoClear);
    EXPECT_TRUE(IsSet(MessageShown));
    // Three times the 50 ms pause of the timer tests, long enough for a wrongly started timer to
    // queue its clearing.
    DosSleep(150);
    EXPECT_EQ(PendingInput(), 0u);
    EXPECT_TRUE(IsSet(MessageShown));
}

TEST_F(MessageBox, OptionZeroHoldsEveryBoxForOneSecond) {
    SetBit(MessagePause);
    char text[] = "Held";
    const auto start = std::chrono::steady_clock::now();
    // The box is untimed, and the hold happens inside the call, so the time is taken around it.
    // The check below allows 100 ms less than the full second.
    ShowMessage(text, 0, Center);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(ms, 900);
}

TEST(MessageBoxWidth, NarrowScreenEndsTheBoxAtTheLastColumnWithoutWrapping) {
    ResetWorld(60, 25);
    char text[] = "Done";
    ShowMessage(text, 0, Center);
    const uint16_t top = ScreenGeometry.MessageRow;
    // The right corner moves in to column 59, leaving 57 cells inside; the 4 letters of the text
    // leave 53 blanks, 26 in front and 27 behind.
    EXPECT_EQ(ScreenRow(top), " \xDA" + Repeat('\xC4', 57) + "\xBF");
    EXPECT_EQ(ScreenRow(top + 1), " \xB3" + Repeat(' ', 26) + "Done" + Repeat(' ', 27) + "\xB3");
    EXPECT_EQ(ScreenRow(top + 2), " \xC0" + Repeat('\xC4', 57) + "\xD9");
    EXPECT_EQ(ScreenRow(top + 3), Repeat(' ', 60));
    EXPECT_EQ(HeadlessAttr(top + 1, 0), 0x07);
    ResetWorld();
}

TEST(MessageBoxWidth, WideScreenKeepsTheBoxAtColumnsOneTo78) {
    ResetWorld(100, 30);
    char text[] = "Done";
    ShowMessage(text, 0, 0);
    const uint16_t top = ScreenGeometry.MessageRow;
    EXPECT_EQ(top, 14);
    const std::string mid = ScreenRow(top + 1);
    // The literal is split after \xB3 because D is a hex digit and would otherwise be read as part
    // of the escape.
    EXPECT_EQ(mid.substr(0, 7), " \xB3" "Done ");
    EXPECT_EQ(mid[78], '\xB3');
    EXPECT_EQ(mid.substr(79), Repeat(' ', 21));
    EXPECT_EQ(HeadlessAttr(top + 1, 79), 0x07);
    // The size is shared state, so the usual one is put back for the tests that follow.
    ResetWorld();
}

}  // namespace
