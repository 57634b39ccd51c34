// Light-bar moves on hand-built lists: the paging they reach, wrap-around or
// the boundary beep at the ends, the bar on screen, and the column change
// that keeps the current entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/geometry.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "dirscreen/cursor.h"
#include "dirscreen/dirscreen.h"
#include "dirscreen/draw.h"
#include "platform/console.h"
#include "platform/sync.h"
#include "screen_fixture.h"
#include "support/world.h"

namespace {

struct Move {
    const char* name;
    void (*fn)();
};
const Move kHome{"Home", CursorHome}, kEnd{"End", CursorEnd}, kUp{"Up", CursorUp}, kDown{"Down", CursorDown},
    kLeft{"Left", CursorLeft}, kRight{"Right", CursorRight}, kPgUp{"PgUp", CursorPageUp},
    kPgDn{"PgDn", CursorPageDown};

struct Case {
    int32_t count;
    int32_t from;
    Move move;
    bool loop;
    int32_t to;  // cursor afterwards
    int32_t page, pagePos;
    bool beep;
};

// 2 columns of 21 rows: 42 entries a page.
const Case kCases[] = {
    {45, 1, kEnd, false, 45, 1, 3, false},
    {45, 45, kEnd, false, 45, 1, 3, true},
    {45, 30, kHome, false, 1, 0, 1, false},
    {45, 1, kHome, false, 1, 0, 1, true},
    {45, 1, kRight, false, 22, 0, 22, false},
    {45, 22, kRight, false, 23, 0, 23, false},  // the page's last column: down
    {45, 43, kRight, false, 44, 1, 2, false},   // the last column holding entries: down
    {30, 15, kRight, false, 30, 0, 30, false},  // nothing to the right: the last entry
    {30, 9, kRight, false, 30, 0, 30, false},
    {30, 30, kRight, false, 30, 0, 30, true},
    {45, 22, kLeft, false, 1, 0, 1, false},
    {45, 23, kLeft, false, 2, 0, 2, false},
    {45, 43, kLeft, false, 42, 0, 42, false},  // first column of a page: up
    {45, 1, kLeft, false, 1, 0, 1, true},
    {45, 42, kDown, false, 43, 1, 1, false},
    {45, 43, kUp, false, 42, 0, 42, false},
    {45, 1, kUp, false, 1, 0, 1, true},
    {45, 1, kUp, true, 45, 1, 3, false},
    {45, 45, kDown, false, 45, 1, 3, true},
    {45, 45, kDown, true, 1, 0, 1, false},
    {45, 1, kPgDn, false, 43, 1, 1, false},
    {45, 43, kPgDn, false, 45, 1, 3, false},  // on the last page: to the last entry
    {45, 45, kPgDn, false, 45, 1, 3, true},
    {45, 45, kPgDn, true, 1, 0, 1, false},
    {45, 45, kPgUp, false, 1, 0, 1, false},  // the first entry of the previous page
    {45, 44, kPgUp, false, 1, 0, 1, false},
    {45, 5, kPgUp, false, 1, 0, 1, false},   // on the first page: home
    {45, 1, kPgUp, false, 1, 0, 1, true},
    {45, 1, kPgUp, true, 45, 1, 3, false},
    {90, 50, kPgUp, false, 1, 0, 1, false},
    {90, 90, kPgUp, false, 43, 1, 1, false},
};

// Screen cell of a page position in the two-column layout.
uint16_t RowOf(int32_t pagePos) { return static_cast<uint16_t>(2 + (pagePos - 1) % 21); }
uint16_t ColOf(int32_t pagePos) { return static_cast<uint16_t>((pagePos - 1) / 21 * 40); }

class Moves : public DirScreenTest {};

TEST_F(Moves, TwoColumnLayoutCases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.move.name) + " from " + std::to_string(c.from) + " of " +
                     std::to_string(c.count) + (c.loop ? " looping" : ""));
        ResetWorld();
        PutBit(LoopMenu, c.loop);
        BuildList(c.count);
        LayOut(2);
        PlaceCursor(c.from);
        DrawDirFrame();
        DrawDirPage();
        MoveLightBar();
        const int32_t fromPos = DirList.pagePos;
        const uint32_t beeps = BeepCount();

        c.move.fn();

        EXPECT_EQ(DirList.cursor, c.to);
        EXPECT_EQ(DirList.page, c.page);
        EXPECT_EQ(DirList.pagePos, c.pagePos);
        ExpectPagingConsistent(false);
        if (c.beep) {
            EXPECT_EQ(BeepCount() - beeps, 2u);
            EXPECT_EQ(LastBeepHz(), kBoundaryBeepHz);
        } else {
            EXPECT_EQ(BeepCount(), beeps);
        }
        // The bar is where the cursor is; the cell left is back in TextColor.
        EXPECT_EQ(HeadlessAttr(RowOf(c.pagePos), ColOf(c.pagePos)), 0x4F);
        EXPECT_EQ(HeadlessAttr(RowOf(c.pagePos), static_cast<uint16_t>(ColOf(c.pagePos) + 38)), 0x4F);
        if (c.to != c.from && c.page == (c.from - 1) / 42) {
            EXPECT_EQ(HeadlessAttr(RowOf(fromPos), ColOf(fromPos)), 0x1F);
        }
        // The page on show holds the cursor's entry under the bar.
        char name[8];
        std::snprintf(name, sizeof name, "f%02d", static_cast<int>(c.to));
        const std::string shown = c.to == c.count ? "C: " : c.to == 1 ? "\x18.." : name;
        EXPECT_EQ(HeadlessText(RowOf(c.pagePos), ColOf(c.pagePos), 3), shown);
        EXPECT_EQ(ScreenRow(23).substr(0, 12), "Page: " + std::to_string(c.page + 1) + " of " +
                                                   std::to_string((c.count + 41) / 42));
    }
}

TEST_F(Moves, LongNameViewMovesLeftAndRightAsUpAndDown) {
    BuildList(30);
    LayOut(2, false);  // one column of 21
    PlaceCursor(5);
    CursorRight();
    EXPECT_EQ(DirList.cursor, 6);
    CursorLeft();
    CursorLeft();
    EXPECT_EQ(DirList.cursor, 4);
    PlaceCursor(21);
    CursorRight();
    EXPECT_EQ(DirList.cursor, 22);
    EXPECT_EQ(DirList.page, 1);
    ExpectPagingConsistent(false);
    EXPECT_EQ(HeadlessAttr(2, 79), 0x4F);
}

TEST_F(Moves, ColumnChangeKeepsTheCurrentEntry) {
    // Entry 3 * 21 + 1 = 64 is on the second page with 2 columns (42 a page)
    // and starts the second page with 3 (63 a page).
    BuildList(100);
    LayOut(2);
    PlaceCursor(64);
    ASSERT_EQ(DirList.page, 1);
    ASSERT_EQ(DirList.pagePos, 22);
    SetColumns(3);
    EXPECT_EQ(DirList.cursor, 64);
    EXPECT_EQ(DirList.page, 1);
    EXPECT_EQ(DirList.pagePos, 1);
    EXPECT_EQ(DirList.perPage, 63);
    EXPECT_EQ(DirList.cellWidth, 27);
    ExpectPagingConsistent(false);
    DrawDirFrame();
    DrawDirPage();
    MoveLightBar();
    EXPECT_EQ(HeadlessText(2, 0, 3), "f64");
    EXPECT_EQ(HeadlessAttr(2, 0), 0x4F);

    // Back to one column: the same entry, on the page that holds it.
    SetColumns(1);
    EXPECT_EQ(DirList.page, 3);
    EXPECT_EQ(DirList.pagePos, 1);
    ExpectPagingConsistent(false);

    // The long-name view has one column whatever the count.
    ClearBit(IfsView);
    SetColumns(4);
    EXPECT_EQ(DirList.columns, 1);
    EXPECT_EQ(DirList.perPage, 21);
    EXPECT_EQ(DirList.cellWidth, 81);
    EXPECT_EQ(Settings.DirColumns, 4);
    ExpectPagingConsistent(false);
}

}  // namespace
