// The text view in cells: UTF-8 text shows as its characters, wide ones in
// two cells and marks with their letter; wrapping, the cut, tabs, the left
// column and a click count cells; bytes that are no UTF-8 and control bytes
// show one cell a byte; characters that cross a block of the read window
// show whole.
#include <iterator>
#include <string>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/screens.h"
#include "core/settings.h"
#include "input/mouse.h"
#include "platform/cellchar.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "screen/message.h"
#include "support/world.h"
#include "viewer/draw.h"
#include "viewer/fileview.h"
#include "viewer/moves.h"
#include "viewer/search.h"
#include "viewer/viewer.h"
#include "viewer_fixture.h"

namespace {

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class Utf8Text : public ViewerTest {
protected:
    void Show(const std::string& content) {
        Name("u.txt", content);
        Open();
        SetBit(FileScreen);
        DrawViewerFrame();
        DrawTextView();
    }
    // Row r of the text area as the terminal shows it: 79 cells.
    static std::string Row(int r) { return HeadlessUtf8(static_cast<uint16_t>(2 + r), 0, 79); }
    // shown, taking cells cells, then blanks to the row's end.
    static std::string Padded(const std::string& shown, int cells) { return shown + std::string(79 - cells, ' '); }
};

TEST_F(Utf8Text, LinesShowAsTheirCharactersInTheirCells) {
    struct Case {
        const char* what;
        std::string line;
        std::string shown;
        int cells;
    } cases[] = {
        {"Latin, CJK and emoji", "café 日本語 🎈 end", "café 日本語 🎈 end", 18},
        {"combining accent", "cafe\u0301!", "cafe\u0301!", 5},
        {"joined emoji", "👨\u200D👩.", "👨👩.", 5},
        {"invalid byte", "a\xE9z", "a\u0398z", 3},
        {"control byte", "x\x01y", "x\u263Ay", 3},
        {"C1 control as UTF-8", "[\xC2\x85]", "[\uFFFD]", 3},
        {"character cut short", "\xE6\x97", "\u00B5\u00F9", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.line + "\nnext\n");
        EXPECT_EQ(Row(0), Padded(c.shown, c.cells));
        EXPECT_EQ(Row(1), Padded("next", 4));
        ResetWorld();
        tree = std::make_unique<FixtureTree>();
    }
}

TEST_F(Utf8Text, AWideCharacterNeverStraddlesTheRowsEnd) {
    const std::string edge = std::string(78, 'a') + "日b";  // 日 would take cells 78 and 79
    const std::string exact = "a" + Repeat("日", 39);      // exactly 79 cells
    Show(edge + "\n" + exact + "\nnext\n");
    // Cut: the last cell stays blank and the rest of the line is not shown.
    EXPECT_EQ(Row(0), std::string(78, 'a') + " ");
    EXPECT_EQ(HeadlessCell(2, 78).ch, kCutWide);
    EXPECT_EQ(Row(1), exact);
    EXPECT_EQ(Row(2), Padded("next", 4));

    SetBit(LineWrap);
    DrawTextView();
    // Wrapped: the character opens the next row.
    EXPECT_EQ(Row(0), std::string(78, 'a') + " ");
    EXPECT_EQ(Row(1), Padded("日b", 3));
    EXPECT_EQ(HeadlessCell(3, 1).ch, kWideTail);
    // A line that fills its row exactly is followed by an empty row.
    EXPECT_EQ(Row(2), exact);
    EXPECT_EQ(Row(3), std::string(79, ' '));
    EXPECT_EQ(Row(4), Padded("next", 4));
}

// A wrapped line longer than the screen is moved through row by row; the
// rows break where the drawing breaks them, before a wide character that
// would straddle the last cell.
TEST_F(Utf8Text, RowsOfAWrappedLineOfWideCharacters) {
    const std::string wide39 = Repeat("日", 39);  // 78 cells: the 40th does not fit
    Show("a" + Repeat("日", 1000) + "\nafter\n");
    SetBit(LineWrap);
    DrawTextView();
    EXPECT_EQ(Row(0), "a" + wide39);
    EXPECT_EQ(Row(1), wide39 + " ");
    for (int k = 1; k <= 3; ++k) {
        ASSERT_EQ(RowDown(MoveMode::Redraw), 0) << k;
        EXPECT_EQ(FileView.TopLine, 1u);
        EXPECT_EQ(Row(0), wide39 + " ") << k;
    }
    ASSERT_EQ(RowUp(MoveMode::Redraw), 0);
    ASSERT_EQ(RowUp(MoveMode::Redraw), 0);
    ASSERT_EQ(RowUp(MoveMode::Redraw), 0);
    EXPECT_EQ(Row(0), "a" + wide39);
    // The line's last row: 1000 - 39 = 961 characters after the first row,
    // 24 rows of 39 and 25 left over, then the next line.
    ASSERT_EQ(GoEnd(MoveMode::Redraw, false), 0);
    EXPECT_EQ(Row(ScreenGeometry.TextRows - 3), Padded(Repeat("日", 25), 50));
    EXPECT_EQ(Row(ScreenGeometry.TextRows - 2), Padded("after", 5));
}

TEST_F(Utf8Text, TabsAfterWideCharactersStopInCells) {
    struct Case {
        uint16_t tabSize;
        bool expand;
        std::string first, second;
        int firstCells, secondCells;
    } cases[] = {
        {8, true, "日本    X", "日本語日本      Y", 9, 17},
        {4, true, "日本    X", "日本語日本  Y", 9, 13},
        {3, true, "日本  X", "日本語日本  Y", 7, 13},
        {8, false, "日本\u25CBX", "日本語日本\u25CBY", 6, 12},
    };
    Show("日本\tX\n日本語日本\tY\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tabSize) + (c.expand ? " expanded" : " as its glyph"));
        Settings.TabSize = c.tabSize;
        PutBit(ExpandTabs, c.expand);
        DrawTextView();
        EXPECT_EQ(Row(0), Padded(c.first, c.firstCells));
        EXPECT_EQ(Row(1), Padded(c.second, c.secondCells));
    }
}

TEST_F(Utf8Text, TheLeftColumnCountsCellsAndLeavesACutCharacterBlank) {
    // a in cell 0, 日 in 1-2, 本 in 3-4, 語 in 5-6, then x y z.
    struct Case {
        uint64_t left;
        std::string shown;
        int cells;
    } cases[] = {
        {0, "a日本語xyz", 10}, {1, "日本語xyz", 9}, {2, " 本語xyz", 8},
        {3, "本語xyz", 7},     {4, " 語xyz", 6},    {6, " xyz", 4},
        {7, "xyz", 3},         {10, "", 0},
    };
    Settings.TabSize = 1;
    Show("a日本語xyz\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        FileView.LeftColumn = c.left;
        DrawTextView();
        EXPECT_EQ(Row(0), Padded(c.shown, c.cells));
        // The footer shows the first cell on screen, counted from 1.
        EXPECT_EQ(ScreenRow(23).substr(17, 5), std::to_string(c.left + 1) + std::string(5 - std::to_string(c.left + 1).size(), ' '));
    }
    // A tab that expands across the left edge leaves its cells past it blank too.
    ResetWorld();
    tree = std::make_unique<FixtureTree>();
    Settings.TabSize = 4;
    Show("日\tX\n");
    FileView.LeftColumn = 3;
    DrawTextView();
    EXPECT_EQ(Row(0), Padded(" X", 2));
}

// The window holds blocks 0 and 1 side by side; block 2 goes where block 0
// was, so a character that starts on the last byte of block 1 has its other
// bytes far away in memory.
TEST_F(Utf8Text, CharactersAcrossABlockBoundaryShowWhole) {
    const uint64_t boundary = 2 * BlockSize;
    const uint64_t start = boundary - 21;  // 20 h, then 日 from the block's last byte
    std::string content;
    while (content.size() + 100 <= start) content += std::string(99, 'f') + "\n";
    content += std::string(start - content.size() - 1, 'g') + "\n";
    const uint64_t line = content.size() / 100 + 2;  // the line that starts at start
    ASSERT_EQ(content.size(), start);
    content += std::string(20, 'h') + "日本🎈e\u0301!\nafter\n";
    Show(content);
    FileView.TextTop = start;
    FileView.TopLine = line;
    DrawTextView();
    EXPECT_EQ(Row(0), Padded(std::string(20, 'h') + "日本🎈e\u0301!", 28));
    EXPECT_EQ(Row(1), Padded("after", 5));
    // The left column walks over the character in the same way.
    Settings.TabSize = 1;
    FileView.LeftColumn = 21;
    DrawTextView();
    EXPECT_EQ(Row(0), Padded(" 本🎈e\u0301!", 7));

    // And the search finds and highlights it whole.
    FileView.LeftColumn = 0;
    ClearBit(CaseSearch);
    std::snprintf(SearchText, sizeof SearchText, "%s", "日本🎈");
    FileView.TextTop = 0;
    FileView.TopLine = 1;
    SearchFrom = 0;
    LastHitLine = 0;
    ASSERT_EQ(Search(), 0);
    EXPECT_EQ(FileView.TopLine, line);
    EXPECT_EQ(HitColumn, 20);
    EXPECT_EQ(HitLength, 6);
}

TEST_F(Utf8Text, AClickOnTheRightHalfOfAWideCharacterPutsTheCursorOnIt) {
    Name("u.txt", "日本 click\n");
    struct Click {
        uint16_t col, cursor;
    };
    static const Click clicks[] = {{1, 0}, {2, 2}, {3, 2}, {5, 5}};
    static size_t next = 0;
    next = 0;
    for (size_t i = 0; i < std::size(clicks); ++i) {
        // A press and its release, far apart in time from the others.
        PostScreenTask([] {
            MOUEVENTINFO event;
            event.fs = MOUSE_BN1_DOWN;
            event.time = static_cast<uint32_t>(1000 * (next + 1));
            event.row = 2;
            event.col = clicks[next].col;
            KBDKEYINFO key{};
            EXPECT_FALSE(HandleMouseEvent(event, &key));
            event.fs = 0;
            event.time += 1;
            HandleMouseEvent(event, &key);
        });
        PostScreenTask([] {
            uint16_t row = 0, at = 0;
            bool visible = false;
            HeadlessCursor(&row, &at, &visible);
            EXPECT_EQ(row, 2) << clicks[next].col;
            EXPECT_EQ(at, clicks[next].cursor) << clicks[next].col;
            ++next;
        });
    }
    PostKey(Key(SC_ESC));
    ASSERT_EQ(ViewFile(), 0);
    EXPECT_EQ(next, std::size(clicks));
}

}  // namespace
