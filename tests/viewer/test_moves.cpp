// Moving through a file on the file screen, driven by keys as the user gives
// them: the refused moves at the edges, pages, the end of files of every
// ending, going to lines and offsets with their answers, the switch to hex
// and back, the hex extensions, and a pattern's files one after another.
#include <algorithm>
#include <random>

#include "core/keyevent.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/screens.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/location.h"
#include "dirmodel/matchlist.h"
#include "dirmodel/pathtext.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "platform/sync.h"
#include "support/world.h"
#include "viewer/draw.h"
#include "viewer/fileview.h"
#include "viewer/linecount.h"
#include "viewer/lineindex.h"
#include "viewer/moves.h"
#include "viewer_fixture.h"

namespace {

// Each of the count lines gets the end, the last one too, so the text never stops in an unended
// line; a test that needs one appends it itself.
std::string Lines(int count, const std::string& end = "\n") {
    std::string s;
    for (int i = 1; i <= count; ++i) s += "line " + std::to_string(i) + end;
    return s;
}

// Run queues the whole session before ViewFile starts, because ViewFile keeps taking keys until
// the Esc at the end. A test then looks its shots up by name and compares the state and the screen
// text held in them.
class Moves : public ViewerTest {
protected:
    // A key and the name of the shot taken after it.
    struct Step {
        std::string shot;
        KBDKEYINFO key;
    };
    // Runs the file screen on content with the keys of steps, each followed
    // by its shot; Esc ends it. The shot "first screen" comes before them.
    void Run(const std::string& content, const std::vector<Step>& steps, const std::string& rel = "f.txt") {
        Name(rel, content);
        PostWaitForCount();
        QueueShot("first screen");
        for (const Step& step : steps) {
            PostKey(step.key);
            QueueShot(step.shot);
        }
        PostKey(Key(SC_ESC));
        ASSERT_EQ(ViewFile(), 0) << MessageText;
    }
    // On the 25-row screen the text rows are 2 to 22, which makes a page of 21 lines, and the
    // footer is row 23.
    static std::string Footer(const Shot& s) { return s.text[23].substr(0, 22); }
    static std::string Box(const Shot& s) { return s.text[12]; }
};

TEST_F(Moves, MovesAtTheEdgeAreRefusedWithTheBoundaryBeep) {
    struct Case {
        const char* what;
        KBDKEYINFO key;
    } cases[] = {
        {"Home at the top", Key(SC_HOME)},
        {"Up at line 1", Key(SC_UP)},
        {"End on a file shorter than the screen", Key(SC_END)},
        {"Left at column 1", Key(SC_LEFT)},
        {"PgDn with fewer lines below than a page", Key(SC_PGDN)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every round takes a shot named "first screen" again, so the shots of the round before
        // have to go first.
        ResetShots();
        Run(Lines(10), {{c.what, c.key}});
        ASSERT_EQ(TakenShots().size(), 2u);
        const Shot& before = Taken("first screen");
        const Shot& after = Taken(c.what);
        EXPECT_EQ(after.textTop, before.textTop);
        EXPECT_EQ(after.topLine, before.topLine);
        EXPECT_EQ(after.leftColumn, 0u);
        EXPECT_EQ(after.beeps - before.beeps, 2u);  // one boundary beep: two tones
        EXPECT_EQ(LastBeepHz(), 10000u);
        EXPECT_EQ(after.text, before.text);
    }
}

TEST_F(Moves, BeepsAreSilentWhenBeepingIsOff) {
    ClearBit(BeepOn);
    // Both keys are refused on a ten-line file, as the edge cases above show, so an unchanged beep
    // count comes from the cleared bit and not from a move that succeeded.
    Run(Lines(10), {{"Home", Key(SC_HOME)}, {"End", Key(SC_END)}});
    EXPECT_EQ(Taken("End").beeps, Taken("first screen").beeps);
}

TEST_F(Moves, PageUpNearTheTopStopsThereWithOneBeep) {
    Run(Lines(100), {{"PgDn", Key(SC_PGDN)},
                     {"Down", Key(SC_DOWN)},
                     {"Down again", Key(SC_DOWN)},
                     {"PgUp", Key(SC_PGUP)}});
    EXPECT_EQ(Taken("PgDn").topLine, 22u);
    EXPECT_EQ(Taken("Down again").topLine, 24u);
    const Shot& up = Taken("PgUp");
    EXPECT_EQ(up.topLine, 3u);  // 21 lines up
    // There was room for the full page, so the move up is silent.
    EXPECT_EQ(up.beeps, Taken("Down again").beeps);
    ResetShots();
    Run(Lines(100), {{"Down", Key(SC_DOWN)}, {"Down again", Key(SC_DOWN)}, {"PgUp near the top", Key(SC_PGUP)}});
    EXPECT_EQ(Taken("PgUp near the top").topLine, 1u);
    EXPECT_EQ(Taken("PgUp near the top").textTop, 0u);
    EXPECT_EQ(Taken("PgUp near the top").beeps - Taken("Down again").beeps, 2u);
}

TEST_F(Moves, EndShowsTheLastLineAtTheBottomForEveryEnding) {
    struct Case {
        const char* what;
        std::string content;
        uint64_t topLine;
        const char* footer;
    } cases[] = {
        {"CR LF", Lines(50, "\r\n"), 31, "31 of 50         1    "},
        {"LF", Lines(50), 31, "31 of 50         1    "},
        {"no final line end", Lines(49) + "last", 30, "30 of 49         1    "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetShots();
        Run(c.content, {{"End", Key(SC_END)}});
        const Shot& end = Taken("End");
        EXPECT_EQ(end.topLine, c.topLine);
        // The starts of the model are indexed from 0 and lines are numbered from 1, so line n
        // begins at starts[n - 1].
        EXPECT_EQ(end.textTop, ModelOf(c.content).starts[c.topLine - 1]);
        EXPECT_EQ(Footer(end), c.footer);
        // The inner quotient keeps its fraction: 30 / (50 / 19) is 11.4, giving row 3 + 11 = 14,
        // and 29 / (49 / 19) is 11.2, giving the same row. With 50 / 19 cut to 2 the result would
        // be 18.
        EXPECT_EQ(end.thumbRow, 14);  // 3 + (top - 1) / (count / 19)
    }
    // Without any line end the file is one line: End has nowhere to go.
    ResetShots();
    Run(std::string(5000, 'w'), {{"End", Key(SC_END)}});
    EXPECT_EQ(Taken("End").topLine, 1u);
    EXPECT_EQ(Taken("End").beeps - Taken("first screen").beeps, 2u);
}

TEST_F(Moves, DownNeverPutsTheLastByteOnTop) {
    // The second line starts at offset 4, which is also the last byte of this five-byte file, so
    // Down is refused with the boundary beep.
    Run("abc\nx", {{"Down", Key(SC_DOWN)}});
    EXPECT_EQ(Taken("Down").topLine, 1u);
    EXPECT_EQ(Taken("Down").beeps - Taken("first screen").beeps, 2u);
}

TEST_F(Moves, GoToLineAnswers) {
    struct Case {
        const char* answer;
        int downFirst;  // Down presses before G
        uint64_t topLine;
        const char* message;  // expected in the box, or empty
    } cases[] = {
        {"-5", 2, 1, ""}, {"+1000", 0, 100, ""}, {"40", 0, 40, ""}, {"+3", 4, 8, ""},
        {"12a", 0, 1, "Invalid line number entered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ResetShots();
        Name("f.txt", Lines(100));
        PostWaitForCount();
        for (int i = 0; i < c.downFirst; ++i) PostKey(Key(SC_DOWN));
        PostKey(Typed('g'));
        TypeLine(c.answer);
        // The shot comes before the Esc for the message box, so that a refusal is still on the
        // screen when it is taken.
        QueueShot("answered");
        if (*c.message) PostKey(Key(SC_ESC));  // takes the message box down
        PostKey(Key(SC_ESC));
        ASSERT_EQ(ViewFile(), 0);
        const Shot& s = Taken("answered");
        EXPECT_EQ(s.topLine, c.topLine);
        EXPECT_EQ(s.textTop, ModelOf(Lines(100)).starts[c.topLine - 1]);
        if (*c.message) {
            EXPECT_NE(Box(s).find(c.message), std::string::npos) << Box(s);
        }
    }
    // A file without line ends stays on line 1 whatever the number.
    ResetShots();
    Name("one.txt", std::string(300, 'q'));
    PostKey(Typed('g'));
    TypeLine("7");
    QueueShot("line 7 asked");
    PostKey(Key(SC_ESC));
    ASSERT_EQ(ViewFile(), 0);
    EXPECT_EQ(Taken("line 7 asked").topLine, 1u);
}

TEST_F(Moves, GoToOffsetAnswersInHex) {
    struct Case {
        const char* answer;
        // The top of the hex view is a multiple of 16, the start of a row of bytes.
        uint64_t hexTop;
        bool refused;
    } cases[] = {
        {"0x1F", 16, false}, {"100", 96, false}, {"0x", 0, false}, {"99999999", 5984, false},
        {"0xZZ", 0, true},   {"1x10x", 0, true}, {"12a", 0, true},
    };
    // An offset is rounded down to its row: 0x1F is 31 and gives 16, decimal 100 gives 96. An
    // offset past the end goes to the row of the last byte, 5999, which starts at 5984. "0x"
    // without digits counts as 0, while a stray letter refuses the whole answer and leaves the top
    // at 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ResetShots();
        // No key switches the mode here: the file comes up in hex by its extension, and there G
        // asks for an offset instead of a line.
        Name("f.bin", std::string(6000, 'h'));
        PostKey(Typed('g'));
        TypeLine(c.answer);
        QueueShot("answered");
        if (c.refused) PostKey(Key(SC_ESC));
        PostKey(Key(SC_ESC));
        ASSERT_EQ(ViewFile(), 0);
        const Shot& s = Taken("answered");
        EXPECT_EQ(s.hexTop, c.hexTop);
        EXPECT_EQ(Box(s).find("Invalid offset entered") != std::string::npos, c.refused) << Box(s);
    }
}

TEST_F(Moves, HexAndBackKeepsOrFollowsThePosition) {
    std::string content;
    // The line lengths run from 0 to 36 and start over, so line starts fall at many different
    // places within the 16-byte rows.
    for (int i = 1; i <= 200; ++i) content += std::string(static_cast<size_t>(i % 37), 'a') + "\n";
    const LineModel m = ModelOf(content);
    const KBDKEYINFO altH = AltKey(SC_H);
    // Straight back: the text view is where it was, though hex rounded up.
    Run(content, {{"Down 1", Key(SC_DOWN)},
                  {"Down 2", Key(SC_DOWN)},
                  {"Down 3", Key(SC_DOWN)},
                  {"hex", altH},
                  {"text again", altH}});
    EXPECT_EQ(Taken("hex").hexTop, (m.starts[3] + 15) & ~uint64_t{15});
    EXPECT_EQ(Taken("text again").topLine, 4u);
    EXPECT_EQ(Taken("text again").textTop, m.starts[3]);
    // After a move in hex the text top is the line holding the hex top.
    ResetShots();
    Run(content, {{"PgDn", Key(SC_PGDN)},
                  {"hex", altH},
                  {"Down 1 in hex", Key(SC_DOWN)},
                  {"Down 2 in hex", Key(SC_DOWN)},
                  {"text again", altH}});
    const uint64_t hexTop = Taken("Down 2 in hex").hexTop;
    const Shot& back = Taken("text again");
    const auto after = std::upper_bound(m.starts.begin(), m.starts.end(), hexTop);
    EXPECT_EQ(back.topLine, static_cast<uint64_t>(after - m.starts.begin()));
    EXPECT_EQ(back.textTop, *(after - 1));
}

TEST_F(Moves, HexExtensionsDecideTheFirstMode) {
    struct Case {
        const char* name;
        bool hex;
    } cases[] = {{"CONFIG.SYS", false}, {"SETUP.INI", true}, {"PROGRAM.EXE", true}, {"readme.txt", false},
                 {"driver.sys", true},  {"photo.gif", true}};
    // CONFIG.SYS opens as text although driver.sys opens in hex, so the whole name can override
    // the extension. The names in capitals and in small letters show that case does not matter to
    // the match.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetShots();
        Run("content\n", {}, c.name);
        // The mode shows twice: as a capital H in the top row, and as the offset 000000 at the
        // start of the first text row.
        EXPECT_EQ(Taken("first screen").text[0][75], c.hex ? 'H' : 'h');
        EXPECT_EQ(Taken("first screen").text[2].substr(0, 6) == "000000", c.hex);
    }
}

TEST_F(Moves, PatternFilesOneAfterAnother) {
    tree->File("a.txt", "first file\n");
    tree->File("b.txt", "second file\n");
    tree->File("c.txt", "third file\n");
    const std::string dir = tree->Kalvo("");
    // The first two characters of the path are the drive and its colon, the rest is the directory.
    // The directory is made current and also copied to CurrentPath, so that both name the same
    // place before the pattern is matched.
    ASSERT_EQ(ChangeDrive(dir.substr(0, 2).c_str()), 0);
    ASSERT_EQ(ChangeDir(dir.substr(2).c_str()), 0);
    CopyText(CurrentPath.drive, sizeof CurrentPath.drive, dir.substr(0, 2));
    CopyText(CurrentPath.dir, sizeof CurrentPath.dir, dir.substr(2));

    // Q goes on with the next file; Esc ends the sequence.
    ASSERT_EQ(BuildMatchList("*.txt"), 0);
    SetBit(FileListMode);
    SetBit(DirScreen);
    QueueShot("first file");
    PostKey(Typed('q'));
    QueueShot("after Q");
    PostKey(Key(SC_ESC));
    ASSERT_EQ(ViewFileList(), 0);
    ASSERT_EQ(TakenShots().size(), 2u);
    // Row 2 is the first text row, and eleven characters are enough to tell the three contents
    // apart. Which file comes first is left open; the two shots only have to show different ones.
    std::vector<std::string> shown = {Taken("first file").text[2].substr(0, 11), Taken("after Q").text[2].substr(0, 11)};
    std::sort(shown.begin(), shown.end());
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_FALSE(IsSet(FileListMode));
    // Esc ends the sequence but keeps the directory screen set, whereas P further down clears it.
    EXPECT_TRUE(IsSet(DirScreen));
    EXPECT_EQ(MatchList.first, nullptr);
    EXPECT_STREQ(CurrentPath.fname, "");

    // P with one file name leaves that file named for the mode loop.
    ResetShots();
    // The first sequence left the list empty, so it has to be built again.
    ASSERT_EQ(BuildMatchList("*.txt"), 0);
    SetBit(FileListMode);
    PostKey(Typed('p'));
    TypeLine(tree->Kalvo("c.txt"));
    ASSERT_EQ(ViewFileList(), 0);
    EXPECT_FALSE(IsSet(FileListMode));
    EXPECT_FALSE(IsSet(DirScreen));
    // The name is kept without its extension.
    EXPECT_STREQ(CurrentPath.fname, "c");
    EXPECT_EQ(MatchList.first, nullptr);
}

// The long ways through the line index end where the steps one by one end.
TEST_F(Moves, GoingFarAgreesWithStepByStep) {
    // The fixed seed gives the same content and targets in each run, so a failure can be repeated.
    std::mt19937 rng(5);
    std::string content;
    while (content.size() < 400000) {
        // One line in ten may be up to 2999 characters long, the others stay under 60. The same
        // draw picks the line end, so the four kinds are mixed in one file.
        const unsigned r = rng() % 10;
        content += std::string(rng() % (r == 0 ? 3000 : 60), 'x');
        content += r < 5 ? "\n" : r < 7 ? "\r\n" : r < 9 ? "\r" : "\n\r";
    }
    // The file closes with an unended line. It is not counted in m.ends, which is why the expected
    // lines below are capped there.
    content += "end";
    const LineModel m = ModelOf(content);
    // The moves are called directly from here on, without ViewFile and its keys, so the test opens
    // the file, sets the screen bit and draws the frame itself.
    Name("f.txt", content);
    Open();
    SetBit(FileScreen);
    DrawViewerFrame();
    std::vector<uint64_t> targets = {1, 2, m.ends / 2, m.ends - 1, m.ends, m.ends + 5};
    for (int i = 0; i < 20; ++i) targets.push_back(1 + rng() % m.ends);
    for (bool indexed : {true, false}) {
        SCOPED_TRACE(indexed ? "indexed" : "step by step");
        if (!indexed) IndexBegin();  // an index without marks: every way is walked
        GoTop(MoveMode::Silent, true);
        // The view is not taken back to the top between targets, so each jump starts where the
        // last one ended and the ways lead both down and up.
        for (uint64_t t : targets) {
            GoToLine(t);
            const uint64_t want = std::max<uint64_t>(std::min(t, m.ends), 1);
            ASSERT_EQ(FileView.TopLine, want) << t;
            ASSERT_EQ(FileView.TextTop, m.starts[want - 1]) << t;
        }
        for (int i = 0; i < 10; ++i) {
            const uint64_t hexTop = (rng() % content.size()) & ~uint64_t{15};
            // The bits and HexTop are set by hand to the state of a return from hex after a move
            // there, so that DrawTextView has to find the text line from HexTop.
            SetBit(HexMode);
            FileView.HexTop = hexTop;
            ClearBit(HexMode);
            SetBit(HexAlign);
            ClearBit(HexResync);
            DrawTextView();
            const auto after = std::upper_bound(m.starts.begin(), m.starts.end(),
                                                hexTop < FileView.LastOffset / 2 ? hexTop : hexTop - 1);
            const uint64_t line = std::min<uint64_t>(static_cast<uint64_t>(after - m.starts.begin()), m.ends);
            ASSERT_EQ(FileView.TopLine, line) << hexTop;
            ASSERT_EQ(FileView.TextTop, m.starts[line - 1]) << hexTop;
        }
    }
}

// Lines longer than a step scans at once: the line index takes over and the
// view lands where the scan through the whole line lands.
TEST_F(Moves, LinesLongerThanAScanAreCrossedAlike) {
    const std::string content = "a\n" + std::string(3 << 20, 'x') + "\r\nb\nc\n" + std::string(3 << 20, 'y') + "z";
    const LineModel m = ModelOf(content);
    Name("f.txt", content);
    Open();
    SetBit(FileScreen);
    DrawViewerFrame();
    for (bool indexed : {true, false}) {
        SCOPED_TRACE(indexed ? "indexed" : "scanned");
        if (!indexed) IndexBegin();
        GoTop(MoveMode::Silent, true);
        DrawTextView();
        // Each line takes one row however long it is: "a" is on row 2, the x line on row 3, and
        // "b" follows on row 4.
        EXPECT_EQ(ScreenRow(4).substr(0, 2), "b ");
        EXPECT_EQ(ScreenRow(5).substr(0, 2), "c ");
        EXPECT_EQ(ScreenRow(6)[0], 'y');
        // Only 79 columns are compared, as the last one belongs to the scroll bar.
        EXPECT_EQ(ScreenRow(7).substr(0, 79), std::string(79, ' '));
        // A step returns 0 when it moved and 1 when it could not.
        ASSERT_EQ(LineDown(MoveMode::Silent), 0);
        ASSERT_EQ(LineDown(MoveMode::Silent), 0);
        EXPECT_EQ(FileView.TopLine, 3u);
        EXPECT_EQ(FileView.TextTop, m.starts[2]);
        ASSERT_EQ(LineDown(MoveMode::Silent), 0);
        ASSERT_EQ(LineDown(MoveMode::Silent), 0);
        EXPECT_EQ(FileView.TopLine, 5u);
        EXPECT_EQ(LineDown(MoveMode::Silent), 1);  // the last line has no end
        ASSERT_EQ(LineUp(MoveMode::Silent), 0);
        ASSERT_EQ(LineUp(MoveMode::Silent), 0);
        ASSERT_EQ(LineUp(MoveMode::Silent), 0);
        EXPECT_EQ(FileView.TopLine, 2u);
        EXPECT_EQ(FileView.TextTop, 2u);
        GoEnd(MoveMode::Quiet, true);
        EXPECT_EQ(FileView.TopLine, 4u);
        EXPECT_EQ(FileView.TextTop, m.starts[3]);
    }
}

TEST_F(Moves, AResizedTerminalGetsTheWholeScreenAgain) {
    Name("f.txt", Lines(60));
    PostWaitForCount();
    // The size changes before the resize key arrives, so the new size is already in force when the
    // key is handled.
    PostScreenTask([] { HeadlessResize(100, 30); });
    PostKey(MakeKey(0, kScanResize, true, 0, 1));
    QueueShot("resized");
    PostKey(Key(SC_ESC));
    ASSERT_EQ(ViewFile(), 0);
    const Shot& s = Taken("resized");
    ASSERT_EQ(s.text.size(), 30u);
    EXPECT_EQ(s.text[2].substr(0, 7), "line 1 ");
    // With 30 rows the text takes rows 2 to 27, which is 26 lines, and the footer moves down to
    // row 28.
    EXPECT_EQ(s.text[27].substr(0, 7), "line 26");
    EXPECT_EQ(s.text[28].substr(0, 10), "1 of 60   ");
    // The scroll bar has moved to the new last column, with its up and down arrows, 0x18 and 0x19,
    // at the ends of the text rows.
    EXPECT_EQ(s.text[2][99], '\x18');
    EXPECT_EQ(s.text[27][99], '\x19');
}

}  // namespace
