// The console calls over the headless screen: writes, wrapping, cutting,
// reading back, showing ranges, the cursor, and the key and mouse queues.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/console.h"
#include "platform/sync.h"

namespace {

// The tests drive the console calls against a headless screen and check the result through the
// Headless functions, which read back what is shown or feed input as a terminal would. Write calls
// show at once, while cells stored straight into the buffer stay unseen until VioShowBuf names
// their range. Keys and mouse events pass through queues that the tests fill and then read. The
// console is shared by the whole process and some tests resize it, so SetUp opens an 80 by 25
// screen again before each test. The glyph table needs no screen and is tested without the
// fixture.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { ConsoleOpenHeadless(80, 25); }
};

TEST_F(ConsoleTest, StringWritesSetCharactersAndAttributes) {
    const uint8_t attr = 0x1F;
    VioWrtCharStrAtt("hello", 5, 3, 10, &attr);
    EXPECT_EQ(HeadlessText(3, 10, 5), "hello");
    EXPECT_EQ(HeadlessAttr(3, 10), 0x1F);
    // The five characters fill columns 10 to 14, so column 15 still has the attribute of an
    // untouched cell.
    EXPECT_EQ(HeadlessAttr(3, 15), 0x07);
    // Characters only: the attributes stay.
    VioWrtCharStr("HE", 2, 3, 10);
    EXPECT_EQ(HeadlessText(3, 10, 5), "HEllo");
    EXPECT_EQ(HeadlessAttr(3, 11), 0x1F);
    const uint8_t other = 0x4E;
    VioWrtNAttr(&other, 3, 3, 12);
    EXPECT_EQ(HeadlessText(3, 10, 5), "HEllo");
    EXPECT_EQ(HeadlessAttr(3, 12), 0x4E);
    EXPECT_EQ(HeadlessAttr(3, 14), 0x4E);
    EXPECT_EQ(HeadlessAttr(3, 15), 0x07);
}

TEST_F(ConsoleTest, RepeatedWritesWrapToTheNextRows) {
    const char star = '*';
    VioWrtNChar(&star, 85, 0, 78);  // 2 cells on row 0, 80 on row 1, 3 on row 2
    EXPECT_EQ(HeadlessText(0, 78), "**");
    EXPECT_EQ(HeadlessText(1), std::string(80, '*'));
    EXPECT_EQ(HeadlessText(2, 0, 4), "*** ");
    const Cell cell{'#', 0x30};
    // One cell fits on row 5, 80 fill row 6 and the last lands at row 7, column 0, so column 1
    // there stays blank.
    VioWrtNCell(&cell, 82, 5, 79);
    EXPECT_EQ(HeadlessCell(5, 79), cell);
    EXPECT_EQ(HeadlessCell(7, 0), cell);
    EXPECT_EQ(HeadlessText(7, 1, 1), " ");
}

TEST_F(ConsoleTest, WritesAreCutAtTheLastCell) {
    const char x = 'x';
    // Ten cells are left from column 70 of the last row; the other 490 are dropped, with no
    // scrolling.
    VioWrtNChar(&x, 500, 24, 70);
    EXPECT_EQ(HeadlessText(24, 70), std::string(10, 'x'));
    VioWrtCharStr("abcdef", 6, 24, 77);
    EXPECT_EQ(HeadlessText(24, 77), "abc");
    // Outside the screen nothing happens.
    EXPECT_EQ(VioWrtCharStr("zz", 2, 25, 0), 0u);
    Cell cells[3] = {{'1', 1}, {'2', 2}, {'3', 3}};
    // The length is in bytes, two to a cell: three cells give 6, and two of them fit at columns 78
    // and 79.
    VioWrtCellStr(cells, sizeof(cells) / sizeof(Cell) * 2, 24, 78);
    EXPECT_EQ(HeadlessText(24, 78), "12");
    EXPECT_EQ(HeadlessAttr(24, 79), 2);
}

TEST_F(ConsoleTest, ReadCharStrReadsBackWhatIsThere) {
    VioWrtCharStr("ABCDE", 5, 2, 0);
    char buf[8] = {};
    // The length goes both ways: in, the characters wanted; out, the characters read. Near the end
    // of the screen the second can be smaller, as with 8 and 4 below.
    uint16_t len = 3;
    EXPECT_EQ(VioReadCharStr(buf, &len, 2, 1), 0u);
    EXPECT_EQ(len, 3);
    EXPECT_EQ(std::string(buf, 3), "BCD");
    len = 8;
    VioReadCharStr(buf, &len, 24, 76);  // cut at the end of the screen
    EXPECT_EQ(len, 4);
}

TEST_F(ConsoleTest, DirectCellWritesShowOnlyWhenAskedAndOnlyTheRange) {
    Cell* lvb = nullptr;
    uint32_t length = 0;
    VioGetBuf(&lvb, &length);
    EXPECT_EQ(length, 4000u);
    lvb[0] = Cell{'a', 0x1F};
    lvb[80] = Cell{'b', 0x1F};
    lvb[81] = Cell{'c', 0x1F};
    EXPECT_EQ(HeadlessText(0, 0, 1), " ");
    // Offset and length are bytes, so cell 80 starts at 160 and a length of 2 leaves its
    // neighbour, cell 81, unshown.
    VioShowBuf(80 * 2, 2);  // the one cell at row 1, column 0
    EXPECT_EQ(HeadlessText(1, 0, 2), "b ");
    EXPECT_EQ(HeadlessText(0, 0, 1), " ");
    VioShowBuf(0, 4000);
    EXPECT_EQ(HeadlessText(0, 0, 1), "a");
    EXPECT_EQ(HeadlessText(1, 0, 2), "bc");
    // Showing the buffer again never undoes a write call: both end in it.
    VioWrtCharStr("w", 1, 0, 0);
    VioShowBuf(0, 4000);
    EXPECT_EQ(HeadlessText(0, 0, 1), "w");
}

TEST_F(ConsoleTest, CursorPositionAndVisibility) {
    VioSetCurPos(5, 7);
    VIOCURSORINFO hidden{};
    hidden.attr = 0xFFFF;
    VioSetCurType(&hidden);
    uint16_t row, col;
    bool visible;
    HeadlessCursor(&row, &col, &visible);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(col, 7);
    EXPECT_FALSE(visible);
    VIOCURSORINFO shown{};
    VioSetCurType(&shown);
    HeadlessCursor(&row, &col, &visible);
    EXPECT_TRUE(visible);
    EXPECT_NE(VioSetCurPos(25, 0), 0u);
}

TEST_F(ConsoleTest, ModeAndResize) {
    VIOMODEINFO mode;
    VioGetMode(&mode);
    EXPECT_EQ(mode.col, 80);
    EXPECT_EQ(mode.row, 25);
    EXPECT_NE(mode.partial_length, 4000u);  // a full-screen session keeps type-ahead
    mode.col = 132;
    mode.row = 43;
    EXPECT_EQ(VioSetMode(&mode), 0u);
    VioGetMode(&mode);
    EXPECT_EQ(mode.col, 132);
    mode.col = kMaxCols + 1;
    EXPECT_NE(VioSetMode(&mode), 0u);

    // A resize is reported as a key in the ordinary key queue, and the test takes that key before
    // it asks for the new size.
    HeadlessResize(100, 30);
    KBDKEYINFO key;
    KbdCharIn(&key, IO_NOWAIT);
    EXPECT_EQ(key.chScan, kScanResize);
    VioGetMode(&mode);
    EXPECT_EQ(mode.col, 100);
    EXPECT_EQ(mode.row, 30);
}

TEST_F(ConsoleTest, KeysComeOutInOrderAndNoWaitSaysWhenThereIsNone) {
    KBDKEYINFO key;
    KbdCharIn(&key, IO_NOWAIT);
    EXPECT_EQ(key.fbStatus, 0);
    // The feeder runs beside the reader, so IO_WAIT has to hold until a key comes, whichever
    // thread is ahead.
    std::thread feeder([] {
        for (uint8_t c = 'a'; c <= 'e'; ++c) {
            KBDKEYINFO k{};
            k.chChar = c;
            HeadlessFeedKey(k);
        }
    });
    for (uint8_t c = 'a'; c <= 'e'; ++c) {
        KbdCharIn(&key, IO_WAIT);
        EXPECT_EQ(key.chChar, c);
        EXPECT_NE(key.fbStatus, 0);
    }
    feeder.join();
}

TEST_F(ConsoleTest, MouseNeedsOpeningAndHonoursTheMask) {
    MOUEVENTINFO e{MOUSE_BN1_DOWN, 0, 3, 4};
    HeadlessFeedMouse(e);  // not open yet: dropped
    uint16_t handle = 0;
    ASSERT_EQ(MouOpen(nullptr, &handle), 0u);
    const uint16_t mask = MOUSE_BN1_DOWN;
    MouSetEventMask(&mask, handle);
    HeadlessFeedMouse(MOUEVENTINFO{MOUSE_MOTION, 0, 1, 1});  // masked out
    HeadlessFeedMouse(e);
    HeadlessFeedMouse(MOUEVENTINFO{0, 0, 3, 4});  // a release always comes through
    MOUEVENTINFO got;
    const uint16_t noWait = MOU_NOWAIT;
    MouReadEventQue(&got, &noWait, handle);
    EXPECT_EQ(got.fs, MOUSE_BN1_DOWN);
    EXPECT_EQ(got.row, 3);
    EXPECT_NE(got.time, 0u);
    // Had the press fed before MouOpen been kept, a second press would come out here instead of
    // the release.
    MouReadEventQue(&got, &noWait, handle);
    EXPECT_EQ(got.fs, 0);
    // A release has no bits in fs, just like an empty read, so a nonzero time is what tells the
    // two apart.
    EXPECT_NE(got.time, 0u);
    MouReadEventQue(&got, &noWait, handle);
    EXPECT_EQ(got.time, 0u);

    HeadlessSetMouseAvailable(false);
    EXPECT_NE(MouOpen(nullptr, &handle), 0u);
}

// Codes below 0x20 and 0x7F are control codes in ASCII but have pictures of their own in this code
// page, so they must not pass through unchanged as 'A' does.
TEST(Glyphs, CodePage437) {
    EXPECT_EQ(Cp437Glyph(0x18), U'\u2191');
    EXPECT_EQ(Cp437Glyph(0x19), U'\u2193');
    EXPECT_EQ(Cp437Glyph(0xFB), U'\u221A');
    EXPECT_EQ(Cp437Glyph(0xC4), U'\u2500');
    EXPECT_EQ(Cp437Glyph(0xDA), U'\u250C');
    EXPECT_EQ(Cp437Glyph(0xB0), U'\u2591');
    EXPECT_EQ(Cp437Glyph('A'), U'A');
    EXPECT_EQ(Cp437Glyph(0x7F), U'\u2302');
    EXPECT_EQ(Cp437Glyph(0xEC), U'\u221E');
}

}  // namespace
