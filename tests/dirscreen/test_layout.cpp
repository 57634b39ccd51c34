// The directory screen as drawn, cell by cell, on a fixture directory: the
// header rows, the 8.3 view in one to five columns, the long-name view, the
// status and space rows, a 132-column screen and a resized terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/pathtext.h"
#include "dirscreen/draw.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "screen_fixture.h"
#include "support/fixture_tree.h"
#include "support/world.h"

namespace {

using Rows = std::vector<std::string>;

std::string Blanks(size_t n) { return std::string(n, ' '); }
// Also cuts: a text longer than n loses its end without notice, so an expected string that is too
// long would be compared in shortened form.
std::string Pad(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

// The text is exactly 71 characters long, which puts the eight indicator letters in columns 71 to
// 78.
const std::string kCommandRow = "Arc aTtr Copy Del Edit eXec mKdir Move sPec Ren Sort tOuch        Opts:";

// The listing of the fixture (sorted kind, name, extension):
//   ..  sub  .profile  big.dat  report.final.txt  zz.c  C:
class Layout : public DirScreenTest {
protected:
    void SetUp() override {
        DirScreenTest::SetUp();
        t.Dir("show");
        t.Dir("show/sub", LocalTime(2000, 1, 5, 13, 7));
        t.File("show/.profile", "hello", LocalTime(2028, 3, 4, 0, 0));
        // The two big files lie on either side of ten million bytes, yet both are shown as 9765K,
        // because the division by 1024 drops the remainder (9765.6). With the 5 bytes of .profile
        // and the empty zz.c, the files add up to 20,000,004.
        t.Sized("show/big.dat", 10000000, LocalTime(1999, 12, 31, 23, 59));
        t.Sized("show/report.final.txt", 9999999, LocalTime(2021, 7, 9, 12, 5));
        // No write permission for anyone, which is shown as R. The H of .profile comes from the
        // dot at the start of its name.
        t.Mode("show/report.final.txt", 0444);
        t.File("show/zz.c", "", LocalTime(2010, 10, 10, 10, 10));
        // This is the time that \"..\" shows, 2-03-10 at 4:05a. It is set after show has been
        // made, since creating an entry changes the time of the directory that holds it.
        t.Stamp("", LocalTime(2010, 2, 3, 4, 5));
    }
    // One shot per column count, in the order given, starting from 5; each
    // named by ColumnsShot.
    void ShootColumnCounts(const std::string& order) {
        Settings.DirColumns = 5;
        for (char c : order) {
            // The count is already 5, so no key is sent for it. The order must therefore begin
            // with 5: further on, a 5 would be shot with the previous count still in force.
            if (c != '5') Type(std::string(1, c));
            QueueShot(ColumnsShot(c));
        }
    }
    static std::string ColumnsShot(char columns) { return std::string(1, columns) + " columns"; }
    // Builds the expected status row: the page text padded to 17 columns, the file system in
    // column 17, the directory from column 22 and the down arrow in the last column. The path is
    // shortened by AbbreviatePath, as the location of the fixture tree isn't fixed.
    std::string StatusRow(int page, int pages, uint16_t cols = 80) {
        char longPath[kLongPathSize];
        AbbreviatePath(t.Kalvo("show").c_str(), nullptr, longPath);
        std::string s = Pad("Page: " + std::to_string(page) + " of " + std::to_string(pages), 17) + "IFS";
        s = Pad(s, 22) + "Dir : " + longPath;
        return Pad(s, cols - 1u) + "\x19";
    }
    FixtureTree t;
};

// ---- 8.3 view cells, field by field ---------------------------------------------
//                arrow+base   mark ext    size       date        time      attrs
const std::string kParent1 = "\x18..      " " " "   " " <dir>" "  2-03-10" "  4:05a" "  ____";
// A directory's arrow takes one extra cell, so its \" <dir>\" is six wide where a file's size is
// seven. Both kinds thus reach column 19 together: 9+1+3+6 and 8+1+3+7.
const std::string kSub1 = "\x19sub     " " " "   " " <dir>" "  1-05-00" "  1:07p" "  ____";
const std::string kProfile1 = ".profile" " " "   " "      5" "  3-04-28" " 12:00a" "  __H_";
const std::string kBig1 = "big     " " " "dat" "  9765K" " 12-31-99" " 11:59p" "  ____";
// The base is the first eight characters of the name, inner dot included, and the extension is
// what follows the last dot.
const std::string kReport1 = "report.f" " " "txt" "  9765K" "  7-09-21" " 12:05p" "  ___R";
const std::string kZz1 = "zz      " " " "c  " "      0" " 10-10-10" " 10:10a" "  ____";
const std::string kDrive1 = "C:      " " " "   " "  <drv>";

// The width includes the closing separator, so the content has width - 1 cells: it is padded to
// that length or cut there.
std::string Cell(const std::string& content, size_t width, bool separator = true) {
    return Pad(content, width - 1) + (separator ? "\xBA" : " ");
}

TEST_F(Layout, ShortNameViewInOneToFiveColumns) {
    // Seven rows are two of header, three of listing, the status row and the space row. The seven
    // entries then fill one page in five columns, two pages in two columns and three pages in one.
    ResetWorld(80, 7);  // three listing rows
    SetBit(IfsView);
    // One column comes last, so that the PgDn keys below page through that layout.
    ShootColumnCounts("52341");
    // One column pages three entries at a time; the other pages follow.
    Keys({Plain(SC_PGDN)});
    QueueShot("1 column page 2");
    Keys({Plain(SC_PGDN)});
    QueueShot("1 column page 3");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(RunOn(t.Kalvo("show")), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 7u);

    // Five columns: 16 wide, fields up to the extension.
    const Shot& five = Taken(ColumnsShot('5'));
    const std::string b15 = Blanks(15) + "\xBA";
    // Entries run down a column before they go on to the next. With three rows, the fourth entry,
    // big.dat, heads the second column and the seventh, the drive, heads the third.
    EXPECT_EQ(five.Row(2), Cell("\x18..      " " " "   ", 16) + Cell("big     " " " "dat", 16) +
                               Cell("C:      " " " "   ", 16) + b15 + b15);
    // Cells without an entry still get their separator.
    EXPECT_EQ(five.Row(3), Cell("\x19sub     " " " "   ", 16) + Cell("report.f" " " "txt", 16) + b15 + b15 + b15);
    EXPECT_EQ(five.Row(4), Cell(".profile" " " "   ", 16) + Cell("zz      " " " "c  ", 16) + b15 + b15 + b15);
    EXPECT_EQ(five.Row(0), kCommandRow + "B5FIlDcs ");
    EXPECT_EQ(five.Row(1), Pad("F1=Help F2=LocStart F10=Bye", 79) + "\x18");
    EXPECT_EQ(five.Row(5), StatusRow(1, 1));

    // One column: 43 wide with every field, the rest of the row blank.
    const Shot& one = Taken(ColumnsShot('1'));
    EXPECT_EQ(one.Row(2), Cell(kParent1, 43) + Blanks(37));
    EXPECT_EQ(one.Row(3), Cell(kSub1, 43) + Blanks(37));
    EXPECT_EQ(one.Row(4), Cell(kProfile1, 43) + Blanks(37));
    EXPECT_EQ(one.Row(0).substr(71, 8), "B1FIlDcs");
    EXPECT_EQ(one.Row(5), StatusRow(1, 3));
    const Shot& onePage2 = Taken("1 column page 2");
    EXPECT_EQ(onePage2.Row(2), Cell(kBig1, 43) + Blanks(37));
    EXPECT_EQ(onePage2.Row(3), Cell(kReport1, 43) + Blanks(37));
    EXPECT_EQ(onePage2.Row(4), Cell(kZz1, 43) + Blanks(37));
    EXPECT_EQ(onePage2.Row(5), StatusRow(2, 3));
    const Shot& onePage3 = Taken("1 column page 3");
    EXPECT_EQ(onePage3.Row(2), Cell(kDrive1, 43) + Blanks(37));
    EXPECT_EQ(onePage3.Row(3), Blanks(42) + "\xBA" + Blanks(37));

    // Two columns: 40 wide, no attributes.
    const Shot& two = Taken(ColumnsShot('2'));
    // The first 35 characters reach to the end of the time; the attributes after them are left out
    // in this layout. Four blanks then fill the cell up to its separator.
    EXPECT_EQ(two.Row(2), Cell(kParent1.substr(0, 35), 40) + Cell(kBig1.substr(0, 35), 40));
    EXPECT_EQ(two.Row(3), Cell(kSub1.substr(0, 35), 40) + Cell(kReport1.substr(0, 35), 40));
    EXPECT_EQ(two.Row(4), Cell(kProfile1.substr(0, 35), 40) + Cell(kZz1.substr(0, 35), 40));
    EXPECT_EQ(two.Row(5), StatusRow(1, 2));

    // Three columns: cells at 0, 27 and 54, the date without dashes, and no
    // separator after the third, which ends in column 79.
    const Shot& three = Taken(ColumnsShot('3'));
    // Each cell has 26 characters of content: 12 for the name, 7 for the size and 7 for the date.
    // Two separators make 80, which leaves no room for a third.
    EXPECT_EQ(three.Row(2), "\x18..      " " " "   " " <dir>" "  20310" "\xBA"
                            "big     " " " "dat" "  9765K" " 123199" "\xBA"
                            "C:      " " " "   " "  <drv>" "       ");
    EXPECT_EQ(three.Row(3), "\x19sub     " " " "   " " <dir>" "  10500" "\xBA"
                            "report.f" " " "txt" "  9765K" "  70921" "\xBA" + Blanks(26));
    EXPECT_EQ(three.Row(4), ".profile" " " "   " "      5" "  30428" "\xBA"
                            "zz      " " " "c  " "      0" " 101010" "\xBA" + Blanks(26));
    // A directory's "<dir>" ends where a file's size ends.
    EXPECT_EQ(three.Row(3).find("<dir>") + 5, three.Row(4).find("      5") + 7);

    // Four columns: 20 wide, sizes but no dates.
    const Shot& four = Taken(ColumnsShot('4'));
    const std::string b19 = Blanks(19) + "\xBA";
    EXPECT_EQ(four.Row(2), "\x18..      " " " "   " " <dir>" "\xBA" "big     " " " "dat" "  9765K" "\xBA"
                           "C:      " " " "   " "  <drv>" "\xBA" + b19);
    EXPECT_EQ(four.Row(4), ".profile" " " "   " "      5" "\xBA" "zz      " " " "c  " "      0" "\xBA" + b19 + b19);

    // The light bar covers the current cell without its separator.
    for (const Shot* s : {&five, &one, &two, &three, &four}) {
        // The cell width of each layout, separator included. The bar is on the first entry in
        // these shots, so it starts in column 0 of row 2.
        const size_t width = s == &five ? 16 : s == &one ? 43 : s == &two ? 40 : s == &three ? 27 : 20;
        for (size_t c = 0; c < width - 1; ++c) EXPECT_EQ(s->attr[2][c], 0x4F) << "column " << c;
        EXPECT_EQ(s->attr[2][width - 1], 0x1F);
        EXPECT_EQ(s->attr[3][0], 0x1F);
    }
}

TEST_F(Layout, LongNameViewInOneToFiveColumns) {
    ResetWorld(80, 11);  // seven listing rows: the whole directory
    // IfsView isn't set in this test, which gives the long-name view and the lower-case f among
    // the indicators.
    ShootColumnCounts("51234");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(RunOn(t.Kalvo("show")), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 5u);
    auto row = [](const std::string& s) { return Pad(s, 80); };

    // Columns 5, 1, 2, 3, 4 in shot order; names start in 3, 32, 26, 17, 10.
    const Rows five = {"  \x18..", "  \x19sub", "   .profile", "   big.dat", "   report.final.txt", "   zz.c",
                       "   C:"};
    // The two single blanks after the size are the gap and the mark's cell. The arrow follows in
    // column 31, blank for files and the drive, and each name starts in 32. The drive's 21 blanks
    // stand for the date (8), time (7) and attributes (6).
    const Rows one = {
        " " " 2-03-10" "  4:05a" "  ____" " <dir> " " " " " "\x18..",
        " " " 1-05-00" "  1:07p" "  ____" " <dir> " " " " " "\x19sub",
        " " " 3-04-28" " 12:00a" "  __H_" "      5" " " " " " " ".profile",
        " " "12-31-99" " 11:59p" "  ____" "  9765K" " " " " " " "big.dat",
        " " " 7-09-21" " 12:05p" "  ___R" "  9765K" " " " " " " "report.final.txt",
        " " "10-10-10" " 10:10a" "  ____" "      0" " " " " " " "zz.c",
        " " + Blanks(21) + " <drv> " " " " " " " "C:",
    };
    const Rows two = {
        " " " 2-03-10" "  4:05a" " <dir> " "  \x18..",
        " " " 1-05-00" "  1:07p" " <dir> " "  \x19sub",
        " " " 3-04-28" " 12:00a" "      5" "   .profile",
        " " "12-31-99" " 11:59p" "  9765K" "   big.dat",
        " " " 7-09-21" " 12:05p" "  9765K" "   report.final.txt",
        " " "10-10-10" " 10:10a" "      0" "   zz.c",
        " " + Blanks(15) + " <drv> " "   C:",
    };
    // The date loses its dashes here and takes six cells instead of eight; together with the
    // missing time this moves the names from column 26 to 17.
    const Rows three = {
        " " " 20310" " <dir> " "  \x18..",  " " " 10500" " <dir> " "  \x19sub",
        " " " 30428" "      5" "   .profile", " " "123199" "  9765K" "   big.dat",
        " " " 70921" "  9765K" "   report.final.txt", " " "101010" "      0" "   zz.c",
        " " + Blanks(6) + " <drv> " "   C:",
    };
    const Rows four = {" <dir> " "  \x18..", " <dir> " "  \x19sub", "      5" "   .profile", "  9765K" "   big.dat",
                       "  9765K" "   report.final.txt", "      0" "   zz.c", " <drv> " "   C:"};
    // This list, nameColumn and the string \"51234\" share one order, so an index stands for the
    // same layout in all three.
    const Rows* expected[] = {&five, &one, &two, &three, &four};
    const size_t nameColumn[] = {3, 32, 26, 17, 10};
    for (size_t s = 0; s < 5; ++s) {
        SCOPED_TRACE("shot " + std::to_string(s));
        const Shot& shot = Taken(ColumnsShot("51234"[s]));
        for (size_t r = 0; r < 7; ++r) EXPECT_EQ(shot.Row(2 + static_cast<int>(r)), row((*expected[s])[r]));
        // Tested apart from the row as a whole, so that a wrong name column is reported as a
        // number.
        EXPECT_EQ(shot.Row(3).find("sub"), nameColumn[s]);
        EXPECT_EQ(shot.Row(0).substr(71, 8), std::string("B") + "51234"[s] + "fIlDcs");
        EXPECT_EQ(shot.Row(9), StatusRow(1, 1));
        // The light bar covers the whole row.
        for (size_t c = 0; c < 80; ++c) EXPECT_EQ(shot.attr[2][c], 0x4F) << "column " << c;
        EXPECT_EQ(shot.attr[3][0], 0x1F);
    }
    // The space row: the drive space, then the total of the files.
    const std::string space = Taken(ColumnsShot('5')).Row(10);
    EXPECT_EQ(space.substr(0, 16), "C: space  total ");
    // The drive figures before the total depend on the machine, so its position is searched for
    // instead of being fixed. The text sought is 17 characters long, and after it the row must be
    // blank.
    const size_t total = space.find("   dir 20,000,004");
    ASSERT_NE(total, std::string::npos) << space;
    EXPECT_GE(total, 53u);
    EXPECT_EQ(space.substr(total + 17), Blanks(80 - total - 17));
    for (size_t c = 0; c < 80; ++c) EXPECT_EQ(Taken(ColumnsShot('5')).attr[10][c], 0x30);
}

TEST_F(Layout, WideScreenKeepsTheCellWidths) {
    // Sorted in between big.dat and report.final.txt.
    t.File("show/" + std::string(140, 'n') + ".txt");
    ResetWorld(132, 7);
    SetBit(IfsView);
    Settings.DirColumns = 5;
    QueueShot("short names");
    // Eight entries in three rows make three pages in this view. The second one starts with
    // big.dat, which also takes the bar.
    Keys({AltKey(SC_F), Plain(SC_PGDN)});  // the long-name view, second page
    QueueShot("long names page 2");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(RunOn(t.Kalvo("show")), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 2u);

    const Shot& cells = Taken("short names");
    EXPECT_EQ(cells.Row(2).substr(0, 48), Cell("\x18..      " " " "   ", 16) + Cell("big     " " " "dat", 16) +
                                              Cell("zz      " " " "c  ", 16));
    EXPECT_EQ(cells.Row(3).substr(16, 16), Cell("nnnnnnnn" " " "txt", 16));
    // Five cells of 16 end at column 80. They aren't stretched to the wider screen; the 52 columns
    // beyond are blank, in the ordinary attribute.
    EXPECT_EQ(cells.Row(2).substr(80), Blanks(52));
    for (size_t c = 80; c < 132; ++c) EXPECT_EQ(cells.attr[3][c], 0x1F);
    EXPECT_EQ(cells.Row(0), Pad(kCommandRow + "B5FIlDcs", 132));
    EXPECT_EQ(cells.Row(1), Pad("F1=Help F2=LocStart F10=Bye", 131) + "\x18");
    EXPECT_EQ(cells.Row(5), StatusRow(1, 1, 132));
    EXPECT_EQ(cells.Row(6)[131], ' ');

    // A long name runs to the next-to-last column; the bar covers the row.
    const Shot& names = Taken("long names page 2");
    EXPECT_EQ(names.Row(0).substr(71, 8), "B5fIlDcs");
    EXPECT_EQ(names.Row(2), Pad("   big.dat", 132));
    // Of the 140 letters, 128 fit into columns 3 to 130; the rest of the name is cut and the last
    // column stays blank.
    EXPECT_EQ(names.Row(3), "   " + std::string(128, 'n') + " ");
    for (size_t c = 0; c < 132; ++c) EXPECT_EQ(names.attr[2][c], 0x4F);
    EXPECT_EQ(names.Row(5), StatusRow(2, 3, 132));
}

// Draws straight from a built list, without the key loop. A page has 21 rows in two columns, so 42
// entries fill it exactly and a 43rd opens a second page; the same happens between 84 and 85.
TEST_F(Layout, PageCountRoundsUp) {
    struct Case {
        int32_t entries;
        const char* status;
    } cases[] = {{42, "Page: 1 of 1"}, {43, "Page: 1 of 2"}, {84, "Page: 1 of 2"}, {85, "Page: 1 of 3"}};
    for (const Case& c : cases) {
        ResetWorld();
        BuildList(c.entries);
        LayOut(2);  // 42 a page
        DrawDirPage();
        EXPECT_EQ(ScreenRow(23).substr(0, 17), Pad(c.status, 17)) << c.entries << " entries";
        EXPECT_EQ(ScreenRow(23).substr(17, 5), "IFS  ");
    }
}

TEST_F(Layout, SizesBeyondSixDigitsStayInTheirFieldWithABlankBeforeThem) {
    // 1,000,000 bytes and more show kilobytes; where even those need more
    // than six characters, megabytes and up: the field's first cell stays
    // blank, so the size never touches the field before it.
    struct Case {
        uint64_t size;
        // 102,399,999 bytes are 99999K, six characters. One byte more makes 100000K, which is
        // seven, so the unit changes to 97M. The largest 64-bit value has to go as far as
        // petabytes to fit, as 16383P.
        const char* shown;
    } cases[] = {
        {999999, " 999999"},     {1000000, "   976K"},       {10000000, "  9765K"},
        {102399999, " 99999K"}, {102400000, "    97M"},     {6442450944ull, "  6144M"},
        {18446744073709551615ull, " 16383P"},
    };
    for (const Case& c : cases) {
        for (bool shortNames : {true, false}) {
            ResetWorld();
            // Takes the first row and the bar, so that f is drawn in row 3.
            AddDir("..");
            AddFile("f", c.size);
            LayOut(4, shortNames);
            DrawDirPage();
            // The size field ends in column 18 (8.3) or 6 (long names); the
            // fields after it keep their places.
            const std::string row = ScreenRow(3);
            const size_t end = shortNames ? 19 : 7;
            EXPECT_EQ(row.substr(end - 7, 7), c.shown) << c.size;
            // The cell after the size must still be in place: the separator in column 19 in the
            // 8.3 view, the name in column 10 in the long-name view.
            EXPECT_EQ(row.substr(shortNames ? 19 : 10, 1), shortNames ? "\xBA" : "f") << c.size;
        }
    }
}

// Hours 0 and 12 are both written as 12, with a and p to tell them apart, and from 13 on 12 is
// taken off. Years keep their last two digits, so 2107 reads 07; 1980 to 2107 is the range that a
// DOS date can hold.
TEST_F(Layout, HoursAndYearsAsShown) {
    struct Case {
        int hour, minute;
        const char* time;
    } times[] = {{0, 0, "12:00a"}, {1, 5, " 1:05a"}, {11, 59, "11:59a"}, {12, 0, "12:00p"}, {13, 7, " 1:07p"},
                 {23, 59, "11:59p"}};
    for (const Case& c : times) {
        ResetWorld();
        AddFile("f", 1, ListDate(2020, 1, 1), ListTime(c.hour, c.minute));
        LayOut(2);
        DrawDirPage();
        EXPECT_EQ(ScreenRow(2).substr(29, 6), c.time) << c.hour << ":" << c.minute;
    }
    struct Year {
        int year;
        const char* date;
    } years[] = {{1980, " 6-15-80"}, {1999, " 6-15-99"}, {2000, " 6-15-00"}, {2027, " 6-15-27"},
                 {2028, " 6-15-28"}, {2107, " 6-15-07"}};
    for (const Year& y : years) {
        ResetWorld();
        AddFile("f", 1, ListDate(y.year, 6, 15));
        LayOut(2);
        DrawDirPage();
        // The field is nine wide and begins with a blank that keeps the date apart from the size.
        EXPECT_EQ(ScreenRow(2).substr(19, 9), std::string(" ") + y.date) << y.year;
    }
}

// Up to \"Page: 999 of 999\", 16 characters, the file system stays in column 17. A longer text
// pushes it on: 20 characters put it in column 21, and the directory then follows after a single
// blank.
TEST_F(Layout, LongPageNumbersKeepABlankBeforeTheFileSystemAndTheDirectory) {
    struct Case {
        int page, pages;
        const char* start;
    } cases[] = {
        {1, 9, "Page: 1 of 9     IFS  Dir : "},
        {10, 99, "Page: 10 of 99   IFS  Dir : "},
        {999, 999, "Page: 999 of 999 IFS  Dir : "},
        {23810, 47620, "Page: 23810 of 47620 IFS Dir : "},
    };
    for (const Case& c : cases) {
        ResetWorld();
        AddFile("f", 1);
        LayOut(1);
        // The page index counts from 0, while the row shows it from 1. The count is set to a whole
        // number of pages, so the rounding up adds nothing.
        DirList.page = c.page - 1;
        DirList.count = c.pages * DirList.perPage;
        DrawDirPage();
        const std::string row = ScreenRow(ScreenGeometry.FooterRow);
        EXPECT_EQ(row.substr(0, std::string(c.start).size()), c.start) << c.pages;
    }
}

TEST_F(Layout, AttributeLetters) {
    // Each attribute has its own place in the order A, S, H, R, with an underscore where it isn't
    // set, so a letter doesn't move when others are missing.
    struct Case {
        uint32_t attr;
        const char* shown;
    } cases[] = {{0, "____"}, {FILE_ARCHIVED, "A___"}, {FILE_SYSTEM, "_S__"}, {FILE_HIDDEN, "__H_"},
                 {FILE_READONLY, "___R"}, {FILE_ARCHIVED | FILE_SYSTEM | FILE_HIDDEN | FILE_READONLY, "ASHR"}};
    for (const Case& c : cases) {
        ResetWorld();
        AddFile("f", 1, ListDate(2020, 1, 1), ListTime(12, 0), c.attr);
        LayOut(1);
        DrawDirPage();
        EXPECT_EQ(ScreenRow(2).substr(35, 6), std::string("  ") + c.shown);
        // The same entry is laid out again in the long-name view, where the attributes come before
        // the size and so start in column 16 instead of 35.
        LayOut(1, false);
        DrawDirPage();
        EXPECT_EQ(ScreenRow(2).substr(16, 6), std::string("  ") + c.shown);
    }
}

TEST_F(Layout, ResizedTerminalIsDrawnAgainInFull) {
    SetBit(IfsView);
    // The terminal gets its new size before the resize key is read, so the loop finds the new
    // measurements when it handles that key.
    QueueTask([] { HeadlessResize(100, 30); });
    Keys({ScanKey(kScanResize, 0, false)});
    QueueShot("resized");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(RunOn(t.Kalvo("show")), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 1u);
    const Shot& s = Taken("resized");
    // Asserted, because the rows read below exist only on the taller screen: the status row is now
    // 28, the next to last.
    ASSERT_EQ(s.text.size(), 30u);
    EXPECT_EQ(s.Row(1), Pad("F1=Help F2=LocStart F10=Bye", 99) + "\x18");
    EXPECT_EQ(s.Row(28), StatusRow(1, 1, 100));
    // The two cells keep their 40 columns on the wider terminal, which leaves columns 80 to 99
    // blank.
    EXPECT_EQ(s.Row(2).substr(0, 40), Cell(kParent1.substr(0, 35), 40));
    EXPECT_EQ(s.Row(2).substr(80), Blanks(20));
}

}  // namespace
