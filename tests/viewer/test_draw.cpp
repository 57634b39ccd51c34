// The file screen as drawn on an 80 x 25 headless screen: wrapping, tabs,
// horizontal scroll, the hex rows and their offsets, the footer with its
// partial rewrite, the percentage, the scroll bar's thumb and the bottom row.
#include <cstdio>
#include <iterator>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/screens.h"
#include "core/settings.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/pathtext.h"
#include "screen/message.h"
#include "input/mouse.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "support/world.h"
#include "viewer/draw.h"
#include "viewer/fileview.h"
#include "viewer/linecount.h"
#include "viewer/moves.h"
#include "viewer/openfile.h"
#include "viewer/window.h"
#include "viewer_fixture.h"

namespace {

// Checks what the file screen puts on an 80 x 25 headless screen, in two ways. Some tests call
// Show, change settings or FileView fields, call DrawTextView again and read the rows directly;
// nothing redraws by itself there. Others queue keys, shots and screen tasks first, then run
// ViewFile, which works through them until Esc ends it, and read the shots afterwards. Text starts
// on screen row 2, the footer is row 23, the bottom row is 24, and column 79 belongs to the scroll
// bar.
class Draw : public ViewerTest {
protected:
    // Opens content and draws the frame and the view as the file screen does.
    void Show(const std::string& content, const std::string& rel = "f.txt") {
        Name(rel, content);
        Open();
        // Set by hand, since this route draws without going through ViewFile.
        SetBit(FileScreen);
        DrawViewerFrame();
        DrawTextView();
    }
    // The text columns of row r of the text area (without the scroll bar).
    static std::string Text(int r) { return ScreenRow(static_cast<uint16_t>(2 + r)).substr(0, 79); }
    static std::string Blank() { return std::string(79, ' '); }
    // s may hold at most 79 characters: the subtraction is unsigned and would wrap round for a
    // longer one.
    static std::string Padded(const std::string& s) { return s + std::string(79 - s.size(), ' '); }
};

TEST_F(Draw, LongLinesAreCutOrWrapped) {
    const std::string exact(79, 'a');
    // 83 characters: the row takes 79, and "tail" is either cut off or wrapped to the next row.
    const std::string longer = std::string(79, 'b') + "tail";
    const std::string content = exact + "\n" + longer + "\nnext\n";
    Show(content);
    EXPECT_EQ(Text(0), exact);
    EXPECT_EQ(Text(1), std::string(79, 'b'));
    EXPECT_EQ(Text(2), Padded("next"));

    // Only the bit changes; the same open file is drawn again, now taking two rows for each of the
    // first two lines.
    SetBit(LineWrap);
    DrawTextView();
    // A line that exactly fills its row is followed by an empty row.
    EXPECT_EQ(Text(0), exact);
    EXPECT_EQ(Text(1), Blank());
    EXPECT_EQ(Text(2), std::string(79, 'b'));
    EXPECT_EQ(Text(3), Padded("tail"));
    EXPECT_EQ(Text(4), Padded("next"));
    EXPECT_EQ(Text(5), Blank());
}

// A tab runs to the next multiple of the tab size. After "ab" in column 2, size 8 adds six spaces
// and size 4 adds two, while size 1 makes every tab a single space. Unexpanded, the tab's own code
// takes one cell.
TEST_F(Draw, TabsExpandToTheTabSizeOrShowAsTheirGlyph) {
    struct Case {
        uint16_t tabSize;
        bool expand;
        std::string first, second;
    } cases[] = {
        {8, true, "        X", "ab      Y"},
        {4, true, "    X", "ab  Y"},
        {1, true, " X", "ab Y"},
        {8, false, "\tX", "ab\tY"},
    };
    Show("\tX\nab\tY\n");
    for (const Case& c : cases) {
        Settings.TabSize = c.tabSize;
        PutBit(ExpandTabs, c.expand);
        DrawTextView();
        EXPECT_EQ(Text(0), Padded(c.first)) << c.tabSize << c.expand;
        EXPECT_EQ(Text(1), Padded(c.second)) << c.tabSize << c.expand;
    }
}

TEST_F(Draw, ScrolledLinesShorterThanTheScrollStayBlank) {
    Show("\n12345\n12345678\n12345678901234567890\nafter\n");
    // Eight characters are skipped on each line. "12345678" has exactly eight and leaves nothing,
    // while the twenty-character line keeps its last twelve.
    FileView.LeftColumn = 8;
    DrawTextView();
    EXPECT_EQ(Text(0), Blank());
    EXPECT_EQ(Text(1), Blank());
    EXPECT_EQ(Text(2), Blank());
    EXPECT_EQ(Text(3), Padded("901234567890"));
    EXPECT_EQ(Text(4), Blank());
    // The footer shows the first column on screen, counted from 1.
    EXPECT_EQ(ScreenRow(23).substr(0, 22), "1 of 5           9    ");
}

TEST_F(Draw, HexRowsOfASeventeenByteFile) {
    // Set before Show, so the first drawing is already in hex.
    SetBit(HexMode);
    Show("0123456789ABCDEFG");
    const std::string row0 = ScreenRow(2);
    const std::string row1 = ScreenRow(3);
    // Six offset digits and three spaces, then sixteen bytes of three columns each, with a dash
    // after the eighth, and two spaces: the text part begins in column 59.
    EXPECT_EQ(row0.substr(0, 59), "000000   30 31 32 33 34 35 36 37-38 39 41 42 43 44 45 46   ");
    EXPECT_EQ(row0.substr(59, 20), "*0123456789ABCDEF*  ");
    EXPECT_EQ(row1.substr(0, 12), "000010   47 ");
    // The fifteen missing bytes leave 45 blank columns, and the two before the "*" make 47.
    EXPECT_EQ(row1.substr(12, 47), std::string(47, ' '));
    EXPECT_EQ(row1.substr(59, 20), "*G               *  ");
    EXPECT_EQ(Text(2), Blank());
    EXPECT_EQ(ScreenRow(23).substr(0, 22), "  1%                  ");
}

TEST_F(Draw, HexPercentageRunsFromOneToAHundred) {
    SetBit(HexMode);
    Show(std::string(10000, 'x'));
    EXPECT_EQ(ScreenRow(23).substr(0, 6), "  1%  ");
    GoEnd(MoveMode::Redraw, false);
    // Clearing the low four bits puts the top on a row start, as each row holds sixteen bytes:
    // offset 9999 would become 9984.
    FileView.HexTop = FileView.LastOffset & ~uint64_t{15};
    DrawTextView();
    EXPECT_EQ(ScreenRow(23).substr(0, 6), "  100%");
}

TEST_F(Draw, EmptyFileShowsOneCellAndLineOneOfZero) {
    Show("");
    // The empty file still draws one cell, with code 0, at the start of the text; the rest of the
    // row is spaces.
    EXPECT_EQ(HeadlessCell(2, 0).ch, U'\0');
    EXPECT_EQ(Text(0).substr(1), std::string(78, ' '));
    EXPECT_EQ(ScreenRow(23).substr(0, 22), "1 of 0           1    ");

    SetBit(HexMode);
    DrawTextView();
    EXPECT_EQ(ScreenRow(2).substr(0, 12), "000000   00 ");
    // The length is given because the literal contains a zero byte, which would otherwise end the
    // string after the "*".
    EXPECT_EQ(ScreenRow(2).substr(59, 3), std::string("*\0 ", 3));
    EXPECT_EQ(ScreenRow(3).substr(0, 79), Blank());
    // With no bytes to show, the percentage is 100 at once, where a file with content starts at 1.
    EXPECT_EQ(ScreenRow(23).substr(0, 6), "  100%");
}

TEST_F(Draw, FooterNamesTheFileAfterAFrameAndLaterRewritesOnlyItsPosition) {
    std::string content;
    for (int i = 1; i <= 40; ++i) content += "line " + std::to_string(i) + "\n";
    Show(content);
    const std::string footer = ScreenRow(23);
    EXPECT_EQ(footer.substr(0, 22), "1 of 40          1    ");
    EXPECT_EQ(footer.substr(22, 6), "File: ");
    EXPECT_NE(footer.find(CurrentPath.longPath), std::string::npos);
    EXPECT_EQ(HeadlessAttr(23, 0), Settings.BorderColor);

    // Whatever stands right of the first 22 characters is left alone.
    VioWrtCharStr("ZZZZ", 4, 23, 22);
    LineDown(MoveMode::Redraw);
    EXPECT_EQ(ScreenRow(23).substr(0, 26), "2 of 40          1    ZZZZ");

    const std::string bottom = ScreenRow(24);
    // The bottom row gives the size in bytes: nine lines of 7 and thirty-one of 8 make 311.
    EXPECT_NE(bottom.find("  file " + std::to_string(content.size())), std::string::npos);
}

TEST_F(Draw, ThumbFollowsTheTopLineOnceCounted) {
    std::string content;
    for (int i = 1; i <= 100; ++i) content += "l\n";
    Show(content);
    EXPECT_EQ(ThumbRow.load(), 3);
    EXPECT_EQ(HeadlessCell(3, 79).ch, U'\xB2');  // the thumb
    EXPECT_EQ(HeadlessAttr(3, 79), 0x7F);
    FileView.TopLine = 51;
    DrawTextView();
    // The inner quotient keeps its fraction: 100 / 19 is about 5.26, and 50 / 5.26 is about 9.5,
    // cut to 9, so the row is 12. Whole-number division would give 5, then 10, and row 13.
    EXPECT_EQ(ThumbRow.load(), 12);  // 3 + 50 / (100 / 19)
    EXPECT_EQ(HeadlessCell(3, 79).ch, U'\xB1');  // track again
    FileView.TopLine = 101;                        // the last possible top line
    DrawTextView();
    // Taken exactly, the same formula gives 3 + 19 = 22, the row of the lower arrow. The thumb
    // stays on 21, the last row of the track.
    EXPECT_EQ(ThumbRow.load(), 21);
    EXPECT_EQ(HeadlessCell(2, 79).ch, U'\x18');
    EXPECT_EQ(HeadlessCell(22, 79).ch, U'\x19');
}

// The offset column widens with the largest offset in the file. The first size ends at offset
// 0x1000000, seven digits; the second at 0x100000063, nine digits, which pushes the bytes and the
// text part one column right.
TEST_F(Draw, OffsetsBeyondSixDigitsTakeTheRoomTheyNeed) {
    struct Case {
        uint64_t size;
        const char* firstRow;  // offset and the first byte's column
        int star;              // column of the first "*"
    } cases[] = {
        {(uint64_t{1} << 24) + 1, "0000000  00", 59},  // past 16 MiB: seven digits, bytes where they were
        {(uint64_t{1} << 32) + 100, "000000000 00", 60},  // past 4 GiB: nine digits, the row moves right
    };
    for (const Case& c : cases) {
        tree->Sized("big.bin", static_cast<off_t>(c.size));
        NameExisting("big.bin");
        SetBit(HexMode);
        // No wait for the count of gigabytes of zeros: the rows need none.
        ASSERT_EQ(OpenViewFile(), 0);
        ASSERT_EQ(ReadFirst(), 0);
        SetBit(FileScreen);
        DrawViewerFrame();
        DrawTextView();
        EXPECT_EQ(ScreenRow(2).substr(0, std::string(c.firstRow).size()), c.firstRow) << c.size;
        EXPECT_EQ(ScreenRow(2)[static_cast<size_t>(c.star)], '*') << c.size;
        // The sixteen characters of a row stand between the two stars, so they are 17 columns
        // apart.
        EXPECT_EQ(ScreenRow(2)[static_cast<size_t>(c.star) + 17], '*') << c.size;
        // Puts the file's last row twenty rows below the top one, which is screen row 22, the last
        // of the text area.
        FileView.HexTop = ((c.size - 1) & ~uint64_t{15}) - 16 * 20;
        DrawTextView();
        char last[32];
        // The field width is the number of digits before the first space in firstRow, 7 or 9. The
        // last rows then read "1000000" and "100000060".
        std::snprintf(last, sizeof last, "%0*llX", static_cast<int>(std::string(c.firstRow).find(' ')),
                      static_cast<unsigned long long>((c.size - 1) & ~uint64_t{15}));
        EXPECT_EQ(ScreenRow(22).substr(0, std::string(last).size()), last) << c.size;
        // The next size starts from a reset world and a new tree, so the mode bits are set inside
        // the loop.
        ResetWorld();
        tree = std::make_unique<FixtureTree>();
    }
}

TEST_F(Draw, HelpPageFollowsTheOptionSummaryThenTheScreenComesBack) {
    Name("f.txt", "some text\n");
    // Keys and shots are handled in the order queued, so each shot shows the screen the key before
    // it produced: F1 brings the summary, one key the help page, and another the file again.
    PostKey(Key(SC_F1));
    QueueShot("option summary");
    PostKey(Typed('x'));
    QueueShot("help page");
    PostKey(Typed('x'));
    QueueShot("file screen again");
    PostKey(Key(SC_ESC));
    ASSERT_EQ(ViewFile(), 0);
    ASSERT_EQ(TakenShots().size(), 3u);
    const Shot& help = Taken("help page");
    EXPECT_EQ(help.text[0].substr(0, 53), "                        KALVO v3.3 - File Screen Help");
    EXPECT_EQ(help.text[15].substr(0, 36), "  \\         Case-insensitive search ");
    // The last row of a 25-row screen holds the page's last line.
    EXPECT_EQ(help.text[24].substr(0, 27), "  (Press a key to continue)");
    // It speaks of this system: the user's shell, nothing of OS/2.
    EXPECT_NE(help.text[11].find("a-O  Shell ($SHELL), exit returns"), std::string::npos);
    for (const std::string& row : help.text) EXPECT_EQ(row.find("OS/2"), std::string::npos) << row;
    // The whole page, row by row.
    const char* const page[] = {
        "                        KALVO v3.3 - File Screen Help",
        "",
        "  Arrows    Up/down/right/left            G    Go to line number or offset",
        "  j/k       Line down/up                  P    New file, dir or wildcard",
        "  a-left    Go to column 1                Q    Quit to next wildcard file",
        "  Pgup/pgdn Full screen up/down           n/N  Search again forward/backward",
        "  Space/f/b Full screen down/down/up      ?    Search for text string backward",
        "  Home/end  Top/bottom of file            a-B  Beep on/off",
        "  </>       Top/bottom of file            a-C  Search case sense on/off",
        "  Esc/Enter Exit file                     a-H  Hex display on/off",
        "  F1        Help                          a-M  Mark every hit on/off",
        "  F2        Search for text string        a-O  Shell ($SHELL), exit returns",
        "  F3        Search for text string again  a-R  Regular expressions on/off",
        "  F10       End program                   a-T  Tabs on/off",
        "  /         Case-sensitive search         a-V  Change video mode",
        "  \\         Case-insensitive search       a-W  Line wrapping on/off",
        "",
        "  MOUSE COMMANDS (Left button unless noted)",
        "",
        "  Click commands to execute         Click scroll bar arrows to line scroll",
        "  Click switches to toggle          Click scroll bar to page scroll",
        "  Click text to place cursor        Double-click scroll bar arrows to go top/end",
        "                                    Click right button is same as escape",
        "",
        "  (Press a key to continue)",
    };
    ASSERT_EQ(help.text.size(), 25u);
    for (size_t r = 0; r < help.text.size(); ++r) {
        const std::string line = r < std::size(page) ? page[r] : "";
        // Padding to all 80 columns also catches characters of the previous screen left to the
        // right of a shorter line.
        EXPECT_EQ(help.text[r], line + std::string(80 - line.size(), ' ')) << "row " << r;
    }
    const Shot& back = Taken("file screen again");
    EXPECT_EQ(back.text[2].substr(0, 9), "some text");
    EXPECT_EQ(back.text[0].substr(0, 18), "Goto sPec Quit \\ /");
    EXPECT_EQ(back.text[1].substr(0, 33), "F1=Help F2=Srch F3=Resrch F10=Bye");
    // The capitals B and T go with BeepOn and ExpandTabs, which ResetWorld sets.
    EXPECT_EQ(back.text[0].substr(66, 10), "Opts:BcTwh");
}

TEST_F(Draw, ShiftWithACursorKeyBeepsAndMovesNothing) {
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\n";
    Name("f.txt", text);
    PostWaitForCount();
    // Gives the tone count before the shifted keys, so that only their own tones enter the
    // difference.
    QueueShot("first screen");
    for (uint8_t scan : {SC_DOWN, SC_PGDN, SC_END}) PostKey(ScanKey(scan, KBD_LEFTSHIFT));
    QueueShot("three shifted keys");
    PostKey(Key(SC_ESC));
    ASSERT_EQ(ViewFile(), 0);
    ASSERT_EQ(TakenShots().size(), 2u);
    EXPECT_EQ(Taken("three shifted keys").topLine, 1u);
    // Three refused keys at two tones each make 6.
    EXPECT_EQ(Taken("three shifted keys").beeps - Taken("first screen").beeps, 6u);  // each Beep is two tones
}

TEST_F(Draw, AFileThatReportsNoSizeIsReadToItsEnd) {
    // /proc/self/status reports size 0; its content is several lines.
    CurrentPathRecord& cp = CurrentPath;
    // The file lies outside the fixture's tree, so the path fields are filled by hand. The name
    // has no extension, and the abbreviations are refreshed last, once every field holds the new
    // path.
    CopyText(cp.fullPath, sizeof cp.fullPath, "C:\\proc\\self\\status");
    CopyText(cp.drive, sizeof cp.drive, "C:");
    CopyText(cp.dir, sizeof cp.dir, "\\proc\\self");
    CopyText(cp.fname, sizeof cp.fname, "status");
    cp.ext[0] = '\0';
    RefreshPathAbbreviations();
    Open();
    // Only lower bounds are checked, because the length of this text varies with the process and
    // the kernel.
    EXPECT_GT(FileView.FileSize, 100u);
    EXPECT_GT(LineCount.load(), 5u);
    SetBit(FileScreen);
    DrawViewerFrame();
    DrawTextView();
    EXPECT_EQ(ScreenRow(2).substr(0, 5), "Name:");
    EXPECT_EQ(ScreenRow(3).substr(0, 6), "Umask:");
    CloseViewFile();
}

TEST_F(Draw, AMessageWaitingAtTheStartIsShownOverTheFirstPage) {
    // A short line, and one long line whose text runs under the box.
    const struct {
        const char* name;
        std::string content;
        const char* firstRow;
    } cases[] = {
        {"f.txt", "first line\n", "first line"},
        {"long.txt", std::string(2000, 'x') + "\n", "xxxxxxxxxx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Name(c.name, c.content);
        // Set before ViewFile runs, so the message is already waiting when the first page is
        // drawn.
        MessageSet("Warning: More arguments input than expected");
        QueueShot("first page");
        PostKey(Key(SC_ESC));  // takes the box down
        PostKey(Key(SC_ESC));
        ASSERT_EQ(ViewFile(), 0);
        ASSERT_EQ(TakenShots().size(), 1u);
        const Shot& shot = Taken("first page");
        // MessageRow is the box's top border, with its corner in column 1; the text stands one row
        // below.
        const std::string middle = shot.text[ScreenGeometry.MessageRow + 1];
        EXPECT_NE(middle.find("Warning: More arguments input than expected"), std::string::npos) << middle;
        EXPECT_EQ(shot.text[ScreenGeometry.MessageRow][1], '\xDA');
        EXPECT_EQ(shot.text[2].substr(0, 10), c.firstRow);
        // Run by hand to give the second case a new fixture. Without the reset, "first page" would
        // be queued again after it was taken, which QueueShot reports as a failure, and the count
        // of one shot would not hold.
        TearDown();
        SetUp();
    }
}

TEST_F(Draw, ClickInTheTextPutsTheCursorThere) {
    Name("f.txt", "click me\n");
    PostScreenTask([] {
        MOUEVENTINFO click;
        click.fs = MOUSE_BN1_DOWN;
        click.time = 1;
        // Row 5 is the fourth row of the text area and column 10 lies past the eight characters of
        // the only line, so the cursor must go to a cell that holds no text.
        click.row = 5;
        click.col = 10;
        KBDKEYINFO key{};
        EXPECT_FALSE(HandleMouseEvent(click, &key));
    });
    // Queued behind the click, so it reads the cursor after HandleMouseEvent has run. Both tasks
    // run inside ViewFile, before the Esc that ends it.
    PostScreenTask([] {
        uint16_t row = 0, col = 0;
        bool visible = false;
        HeadlessCursor(&row, &col, &visible);
        EXPECT_TRUE(visible);
        EXPECT_EQ(row, 5);
        EXPECT_EQ(col, 10);
    });
    PostKey(Key(SC_ESC));
    ASSERT_EQ(ViewFile(), 0);
}

}  // namespace
