// Clicks in the listing area: which entry a column and row stand for in each
// layout, the separators and empty places that beep, the light bar moved by
// a click, and the double click that opens an entry.
#include <gtest/gtest.h>

#include <string>

#include "core/runstate.h"
#include "dirscreen/dirscreen.h"
#include "dirscreen/draw.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "platform/sync.h"
#include "screen_fixture.h"
#include "support/fixture_tree.h"
#include "support/world.h"

namespace {

struct Outcome {
    bool isKey = false;
    KBDKEYINFO key{};
    bool beeped = false;
};

Outcome ClickAt(uint16_t row, uint16_t col, uint32_t time) {
    MOUEVENTINFO event;
    event.fs = MOUSE_BN1_DOWN;
    event.row = row;
    event.col = col;
    event.time = time;
    Outcome out;
    const uint32_t beeps = BeepCount();
    out.isKey = DirEntryClick(event, &out.key);
    out.beeped = BeepCount() != beeps;
    return out;
}

class Clicks : public DirScreenTest {
protected:
    void Show(int32_t count, int columns, bool shortNames = true) {
        ResetWorld();
        BuildList(count);
        LayOut(columns, shortNames);
        DrawDirFrame();
        DrawDirPage();
        MoveLightBar();
    }
};

TEST_F(Clicks, ColumnsOfEachLayout) {
    struct Case {
        int columns;
        bool shortNames;
        uint16_t col;
        int listColumn;  // -1: a separator or nothing, which beeps
    } cases[] = {
        {1, false, 0, 0},  {1, false, 79, 0},
        {1, true, 0, 0},   {1, true, 41, 0},   {1, true, 42, -1},  {1, true, 79, -1},
        {2, true, 38, 0},  {2, true, 39, -1},  {2, true, 40, 1},   {2, true, 78, 1},   {2, true, 79, -1},
        {3, true, 25, 0},  {3, true, 26, -1},  {3, true, 27, 1},   {3, true, 52, 1},   {3, true, 53, -1},
        {3, true, 54, 2},  {3, true, 79, 2},
        {4, true, 18, 0},  {4, true, 19, -1},  {4, true, 20, 1},   {4, true, 39, -1},  {4, true, 58, 2},
        {4, true, 59, -1}, {4, true, 60, 3},   {4, true, 78, 3},   {4, true, 79, -1},
        {5, true, 14, 0},  {5, true, 15, -1},  {5, true, 16, 1},   {5, true, 31, -1},  {5, true, 47, -1},
        {5, true, 48, 3},  {5, true, 63, -1},  {5, true, 64, 4},   {5, true, 78, 4},   {5, true, 79, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + (c.shortNames ? " columns, column " : " long, column ") +
                     std::to_string(c.col));
        Show(200, c.columns, c.shortNames);
        const Outcome out = ClickAt(5, c.col, 1000);
        EXPECT_FALSE(out.isKey);
        if (c.listColumn < 0) {
            EXPECT_TRUE(out.beeped);
            EXPECT_EQ(DirList.cursor, 1);
            EXPECT_EQ(HeadlessAttr(2, 0), 0x4F);
        } else {
            EXPECT_FALSE(out.beeped);
            const int32_t p = 4 + c.listColumn * 21;
            EXPECT_EQ(DirList.cursor, p);
            EXPECT_EQ(DirList.pagePos, p);
            EXPECT_EQ(DirList.prevPagePos, 1);
            ExpectPagingConsistent(false);
            // The bar moved on screen: on at the click, off the first entry.
            EXPECT_EQ(HeadlessAttr(5, c.col), 0x4F);
            EXPECT_EQ(HeadlessAttr(2, 0), 0x1F);
        }
    }
}

TEST_F(Clicks, PlacesWithoutAnEntryBeep) {
    Show(30, 2);
    EXPECT_FALSE(ClickAt(2, 40, 1000).beeped);  // entry 22
    EXPECT_EQ(DirList.cursor, 22);
    EXPECT_FALSE(ClickAt(10, 40, 2000).beeped);  // entry 30, the last
    EXPECT_EQ(DirList.cursor, 30);
    EXPECT_TRUE(ClickAt(11, 40, 3000).beeped);  // 31: none
    EXPECT_EQ(DirList.cursor, 30);

    Show(45, 2);
    PlaceCursor(43);  // the second page holds 43 to 45
    EXPECT_FALSE(ClickAt(4, 0, 1000).beeped);
    EXPECT_EQ(DirList.cursor, 45);
    EXPECT_EQ(DirList.page, 1);
    EXPECT_EQ(DirList.pagePos, 3);
    EXPECT_TRUE(ClickAt(5, 0, 2000).beeped);
    EXPECT_EQ(DirList.cursor, 45);
}

TEST_F(Clicks, SecondClickWithin300MsOpens) {
    Show(30, 2);
    // On the current entry with no click before it: nothing.
    Outcome out = ClickAt(2, 0, 500);
    EXPECT_FALSE(out.isKey);
    EXPECT_FALSE(out.beeped);
    // The first click on another entry selects it and counts as the first of
    // a double click.
    out = ClickAt(4, 0, 1000);
    EXPECT_FALSE(out.isKey);
    EXPECT_EQ(DirList.cursor, 3);
    out = ClickAt(4, 0, 1200);
    ASSERT_TRUE(out.isKey);
    EXPECT_EQ(out.key.chScan, SC_ENTER);
    EXPECT_EQ(out.key.fsState, 0);
    EXPECT_EQ(out.key.time, 1200u);
    // 400 ms later only selects (it is selected already) ...
    EXPECT_FALSE(ClickAt(4, 0, 1600).isKey);
    // ... but counts as the first click of the next pair.
    EXPECT_TRUE(ClickAt(4, 0, 1899).isKey);
    EXPECT_FALSE(ClickAt(4, 0, 2199).isKey);

    // Two clicks 400 ms apart on another entry: selected, not opened.
    EXPECT_FALSE(ClickAt(6, 0, 5000).isKey);
    EXPECT_FALSE(ClickAt(6, 0, 5400).isKey);
    EXPECT_EQ(DirList.cursor, 5);
}

TEST_F(Clicks, DoubleClickEntersADirectoryOnScreen) {
    FixtureTree t;
    t.Dir("c/sub");
    t.File("c/file");
    SetBit(IfsView);
    Click(3, 3, 10000);  // sub
    QueueShot("first click");
    Click(3, 3, 10150);
    QueueShot("double click");
    Keys({Plain(SC_F1)});
    Click(10, 10, 20000);  // dismisses the option summary
    Click(10, 10, 30000);  // dismisses the help page
    QueueShot("help dismissed");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(RunOn(t.Kalvo("c")), 0);
    ASSERT_EQ(TakenShots().size(), 3u);
    EXPECT_EQ(Taken("first click").cursor, 2);
    EXPECT_EQ(Taken("first click").dir, t.Kalvo("c"));
    EXPECT_EQ(Taken("double click").dir, t.Kalvo("c/sub"));
    EXPECT_EQ(Taken("help dismissed").dir, t.Kalvo("c/sub"));
    EXPECT_EQ(Taken("help dismissed").Cells(0, 0, 3), "Arc");
    EXPECT_EQ(Taken("help dismissed").cursor, 1);  // the help page's click moved nothing
}

}  // namespace
