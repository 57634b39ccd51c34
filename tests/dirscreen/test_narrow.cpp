// Screens narrower than the directory screen's 80 columns: only the list
// columns that fit whole are laid out and paged, the light bar stays on one
// of them, the locate field and the page arrows stay on the row; and the
// clicks and keys around them (a click under a timed box, Backspace in the
// locate field).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "screen_fixture.h"
#include "support/fixture_tree.h"
#include "support/world.h"

namespace {

constexpr uint8_t kBar = 0x4F;  // MarkColor
constexpr char kUp = '\x18';
constexpr char kDown = '\x19';

std::string FileName(int i) {
    char name[8];
    std::snprintf(name, sizeof name, "f%02d", i);
    return name;
}

// The cells of the light bar: its row and first column, and how many cells
// it covers. No bar at all gives row -1; cells of the bar's attribute on
// two rows give row -2.
struct Bar {
    int row = -1, col = 0, cells = 0;
};

Bar FindBar(const Shot& s) {
    Bar bar;
    for (int r = 2; r + 2 < static_cast<int>(s.attr.size()); ++r) {
        const auto& attrs = s.attr[r];
        const auto first = std::find(attrs.begin(), attrs.end(), kBar);
        if (first == attrs.end()) continue;
        if (bar.row != -1) return Bar{-2, 0, 0};
        const auto end = std::find_if(first, attrs.end(), [](uint8_t a) { return a != kBar; });
        bar.row = r;
        bar.col = static_cast<int>(first - attrs.begin());
        bar.cells = static_cast<int>(end - first);
        if (std::find(end, attrs.end(), kBar) != attrs.end()) return Bar{-2, 0, 0};
    }
    return bar;
}

// 45 entries: "..", f01 to f43, and the drive C:.
class Narrow : public DirScreenTest {
protected:
    void SetUp() override {
        DirScreenTest::SetUp();
        for (int i = 1; i <= 43; ++i) t.File("n/" + FileName(i));
        t.File("n/" + kLong);
    }
    FixtureTree t;
    // Sorted after f43, before the drive.
    const std::string kLong = "zabcdefghijklmnopqrstuvwxyz0123456789";
};

TEST_F(Narrow, OnlyTheListColumnsThatFitAreLaidOutAndPaged) {
    struct Case {
        uint16_t cols, rows;
        int detail;   // DirColumns
        int shown;    // list columns that fit
        int width;    // screen columns a list column takes
    } cases[] = {
        {40, 12, 1, 1, 43},  // the one column is cut at the edge
        {40, 12, 2, 1, 40}, {40, 12, 3, 1, 27}, {40, 12, 4, 2, 20}, {40, 12, 5, 2, 16},
        {60, 25, 2, 1, 40}, {60, 25, 3, 2, 27}, {60, 25, 4, 3, 20}, {60, 25, 5, 3, 16},
        {79, 25, 3, 2, 27}, {79, 25, 5, 5, 16},  // the last separator falls off the edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows) + ", detail " +
                     std::to_string(c.detail));
        ResetWorld(c.cols, c.rows);
        ResetShots();
        SetBit(IfsView);
        Settings.DirColumns = static_cast<int16_t>(c.detail);
        const char* steps[] = {"start", "Right", "Right again", "End", "Left", "PgUp"};
        QueueShot(steps[0]);
        Keys({Plain(SC_RIGHT)});
        QueueShot(steps[1]);
        Keys({Plain(SC_RIGHT)});
        QueueShot(steps[2]);
        Keys({Plain(SC_END)});
        QueueShot(steps[3]);
        Keys({Plain(SC_LEFT)});
        QueueShot(steps[4]);
        Keys({Plain(SC_PGUP)});
        QueueShot(steps[5]);
        Keys({Plain(SC_F10)});
        ASSERT_EQ(RunOn(t.Kalvo("n")), 0) << MessageText;
        ASSERT_EQ(TakenShots().size(), 6u);

        const int textRows = c.rows - 4;
        const int perPage = c.shown * textRows;
        const Shot& start = Taken("start");
        ASSERT_EQ(start.count, 46);
        const int pages = (start.count + perPage - 1) / perPage;

        // Each shown column holds its entries from the left edge of its
        // cell; nothing is laid out right of the last one.
        for (int col = 1; col < c.shown && col * textRows <= 43; ++col)
            EXPECT_EQ(start.Cells(2, col * c.width, 3), FileName(col * textRows)) << "column " << col;
        if (c.shown * c.width < c.cols) {
            EXPECT_EQ(start.Row(2).substr(c.shown * c.width), std::string(c.cols - c.shown * c.width, ' '));
        }

        for (const char* step : steps) {
            SCOPED_TRACE(step);
            const Shot& s = Taken(step);
            // The footer counts the pages of the columns shown, and the
            // arrows stay at the ends of rows 1 and FooterRow.
            const std::string status = "Page: " + std::to_string(s.page + 1) + " of " + std::to_string(pages);
            EXPECT_EQ(s.Row(c.rows - 2).substr(0, status.size()), status);
            EXPECT_EQ(s.Row(c.rows - 2)[c.cols - 1], kDown);
            EXPECT_EQ(s.Row(1)[c.cols - 1], kUp);
            // The bar is on screen, on the entry the commands act on.
            ASSERT_GE(s.pagePos, 1);
            ASSERT_LE(s.pagePos, perPage);
            const Bar bar = FindBar(s);
            ASSERT_GE(bar.row, 0) << "the light bar is on no row, or on more than one";
            EXPECT_EQ(bar.row, 2 + (s.pagePos - 1) % textRows);
            EXPECT_EQ(bar.col, (s.pagePos - 1) / textRows * c.width);
            EXPECT_EQ(bar.cells, std::min(c.width - 1, c.cols - bar.col));
            const std::string under = s.Cells(bar.row, bar.col, bar.cells);
            const std::string name = s.cursorName == kLong ? kLong.substr(0, 8) : s.cursorName;
            EXPECT_NE(under.find(name), std::string::npos) << s.cursorName << " not under the bar: " << under;
        }
        EXPECT_EQ(Taken("End").cursor, 46);
        EXPECT_EQ(Taken("End").page, pages - 1);
        EXPECT_EQ(Taken("PgUp").page, pages > 1 ? pages - 2 : 0);
    }
}

TEST_F(Narrow, TheDetailLevelSurvivesAWiderScreen) {
    // Three columns of the three-column detail come back once there is room.
    ResetWorld(60, 25);
    SetBit(IfsView);
    Settings.DirColumns = 3;
    QueueShot("60 columns");
    QueueTask([] { HeadlessResize(80, 25); });
    Keys({ScanKey(kScanResize, 0, false)});
    QueueShot("80 columns");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(RunOn(t.Kalvo("n")), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 2u);
    EXPECT_EQ(Taken("60 columns").Row(0).substr(0, 4), "Arc ");
    EXPECT_EQ(Taken("60 columns").Row(23).substr(0, 12), "Page: 1 of 2");
    EXPECT_EQ(Taken("80 columns").Cells(2, 54, 3), FileName(42));
    EXPECT_EQ(Taken("80 columns").Row(23).substr(0, 12), "Page: 1 of 1");
    EXPECT_EQ(Taken("80 columns").Row(0).substr(72, 1), "3");
}

TEST_F(Narrow, LocateFieldStaysBeforeThePageUpArrow) {
    struct Case {
        uint16_t cols, rows;
        int column;  // where the text starts; ">" is just before it
        int room;    // cells for the text and its "<"
    } cases[] = {{80, 25, 40, 31}, {72, 25, 40, 31}, {60, 25, 28, 31}, {40, 12, 8, 31}, {24, 12, 1, 22}};
    const std::string legends = "F2=LocEnd F3=Resrch ESC=ClearStr";
    const std::string typed = kLong.substr(0, 30);
    // The text's end as far as the field shows it, "<", blanks to the end.
    auto field = [](const std::string& text, int room) {
        const size_t shown = std::min<size_t>(text.size(), room - 1);
        std::string f = text.substr(text.size() - shown) + "<";
        f.resize(room, ' ');
        return f;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + " columns");
        ResetWorld(c.cols, c.rows);
        ResetShots();
        SetBit(IfsView);
        Keys({Plain(SC_F2)});
        QueueShot("locate on");
        Type(typed);
        QueueShot("full");
        Keys({Plain(SC_BACKSPACE)});
        QueueShot("Backspace");
        Keys({Plain(SC_F2), Plain(SC_F10)});
        ASSERT_EQ(RunOn(t.Kalvo("n")), 0) << MessageText;
        ASSERT_EQ(TakenShots().size(), 3u);

        std::string left = legends.substr(0, std::min<size_t>(legends.size(), c.column - 1));
        left.resize(c.column - 1, ' ');
        const std::string tail(c.cols - 1 - c.column - c.room, ' ');
        EXPECT_EQ(Taken("locate on").Row(1), left + ">" + field("", c.room) + tail + kUp);

        const Shot& full = Taken("full");
        EXPECT_EQ(full.locateText, typed);
        EXPECT_EQ(full.cursorName, kLong);
        EXPECT_EQ(full.Row(1), left + ">" + field(typed, c.room) + tail + kUp);
        // What a longer text left behind is blanked: no stale "<".
        const Shot& back = Taken("Backspace");
        EXPECT_EQ(back.locateText, typed.substr(0, 29));
        EXPECT_EQ(back.Row(1), left + ">" + field(typed.substr(0, 29), c.room) + tail + kUp);
    }
}

TEST_F(Narrow, AClickUnderATimedBoxTakesItDownFirst) {
    SetBit(IfsView);
    Settings.MessagePauseMs = 60000;
    Keys({Plain(SC_SPACE)});  // ".." cannot be marked: a timed box
    QueueShot("box");
    Click(12, 3, 10000);  // f10, under the box's middle row
    QueueShot("clicked");
    Click(12, 3, 20000);  // a second click, long after: selects only
    QueueShot("again");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(RunOn(t.Kalvo("n")), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 3u);
    ASSERT_EQ(Taken("box").MessageLine(), "Current entry cannot be marked");

    const Shot& s = Taken("clicked");
    EXPECT_EQ(s.MessageLine(), "");
    EXPECT_EQ(s.cursor, 11);
    EXPECT_EQ(s.cursorName, "f10");
    // The page is whole again under where the box was, with the bar on the
    // clicked cell alone.
    EXPECT_EQ(s.Cells(11, 0, 3), "f09");
    EXPECT_EQ(s.Cells(12, 0, 3), "f10");
    EXPECT_EQ(s.Cells(13, 0, 3), "f11");
    const Bar bar = FindBar(s);
    EXPECT_EQ(bar.row, 12);
    EXPECT_EQ(bar.col, 0);
    EXPECT_EQ(bar.cells, 39);
    EXPECT_EQ(Taken("again").text, s.text);
    EXPECT_EQ(Taken("again").beeps, s.beeps);
}

}  // namespace
