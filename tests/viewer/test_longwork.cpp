// Huge lines and long work on the file screen: cut lines of sparse files
// (holes passed over) against the same bytes written out, far columns
// remembered, End before the line count has finished, and Esc stopping a
// search and a wait for the count while other keys wait their turn.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/screens.h"
#include "core/settings.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "support/world.h"
#include "viewer/draw.h"
#include "viewer/draw_status.h"
#include "viewer/fileview.h"
#include "viewer/keywork.h"
#include "viewer/linecount.h"
#include "viewer/linescan.h"
#include "viewer/moves.h"
#include "viewer/openfile.h"
#include "viewer/rows.h"
#include "viewer/search.h"
#include "viewer/window.h"
#include "viewer_fixture.h"

namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;

// Bytes at offsets of a file of size, the rest a hole.
struct Piece {
    uint64_t at;
    std::string bytes;
};

std::string Content(uint64_t size, const std::vector<Piece>& pieces) {
    std::string s(size, '\0');
    for (const Piece& p : pieces) s.replace(p.at, p.bytes.size(), p.bytes);
    return s;
}

class LongWork : public ViewerTest {
protected:
    // The file rel of size with the pieces written and holes between.
    void Sparse(const std::string& rel, uint64_t size, const std::vector<Piece>& pieces) {
        tree->File(rel, "");
        const int fd = open(tree->Host(rel).c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        for (const Piece& p : pieces) {
            ASSERT_EQ(pwrite(fd, p.bytes.data(), p.bytes.size(), static_cast<off_t>(p.at)),
                      static_cast<ssize_t>(p.bytes.size()));
        }
        ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
        close(fd);
        NameExisting(rel);
    }
    // Opened and drawn as the file screen opens, the count not started yet.
    void OpenUncounted() {
        ASSERT_EQ(OpenViewFile(), 0) << MessageText;
        ASSERT_EQ(ReadFirst(), 0);
        SetBit(FileScreen);
        DrawViewerFrame();
        DrawTextView();
    }
    void OpenCounted() {
        OpenUncounted();
        ASSERT_TRUE(LetLineCountRead());
        WaitForLineCount();
    }
    static std::vector<std::string> Area() {
        std::vector<std::string> rows;
        for (uint16_t r = 2; r < ScreenGeometry.FooterRow; ++r) rows.push_back(ScreenRow(r).substr(0, 79));
        return rows;
    }
};

// The text row of a line as drawn with wrap off, from the rules: LeftColumn
// columns skipped (a tab reaching past them is not shown), then the bytes,
// tabs expanding from the row's own column 0.
std::string ModelRow(const std::string& line, uint64_t left, bool expand, uint64_t tab) {
    uint64_t col = 0;
    size_t i = 0;
    while (col < left) {
        if (i >= line.size()) return std::string(79, ' ');
        col = line[i] == '\t' && expand ? (col / tab + 1) * tab : col + 1;
        ++i;
    }
    std::string row;
    for (; i < line.size() && row.size() < 79; ++i) {
        if (line[i] == '\t' && expand) {
            row.append(std::min<size_t>((row.size() / tab + 1) * tab, 79) - row.size(), ' ');
        } else {
            row.push_back(line[i]);
        }
    }
    row.resize(79, ' ');
    return row;
}

// The line scans on sparse files answer as on the same bytes written out:
// line ends beside holes, at the edges of the far scan's reads and nowhere
// for megabytes.
TEST_F(LongWork, ScansPassHolesAndAgreeWithTheBytes) {
    const uint64_t size = 5 * kMiB + 17;
    const std::vector<Piece> pieces = {
        {0, "first\r\n"},          {kMiB - 1, "\nx"},        {kMiB + 4096, "in\r"},
        {2 * kMiB + 524288, "\n"}, {3 * kMiB - 3, "a\r\nb"}, {5 * kMiB + 10, "\nend\r\n"},
    };
    const std::string bytes = Content(size, pieces);
    for (bool sparse : {true, false}) {
        SCOPED_TRACE(sparse ? "sparse" : "written out");
        if (sparse) {
            Sparse("s.txt", size, pieces);
        } else {
            Name("s.txt", bytes);
        }
        Open();
        const LineModel m = ModelOf(bytes);
        EXPECT_EQ(LineCount.load(), m.ends);
        // Every line start reached down and up by the scans.
        for (size_t k = 0; k + 1 < m.starts.size(); ++k) {
            uint64_t next = 0;
            const ScanResult r = NextLineStart(m.starts[k], &next);
            if (m.starts[k + 1] < FileView.LastOffset) {
                ASSERT_EQ(r, ScanResult::Found) << k;
                EXPECT_EQ(next, m.starts[k + 1]) << k;
            }
            uint64_t prev = 0;
            ASSERT_EQ(PrevLineStart(m.starts[k + 1], &prev), ScanResult::Found) << k;
            EXPECT_EQ(prev, m.starts[k]) << k;
        }
        EXPECT_EQ(LastLineStart(), m.starts.back());
        // The first line end from offsets all over, holes included.
        for (uint64_t from : {uint64_t{8}, kMiB - 2, kMiB + 1, kMiB + 4099, 2 * kMiB, 3 * kMiB + 1, 4 * kMiB}) {
            uint64_t at = 0;
            const size_t want = bytes.find_first_of("\r\n", from);
            ASSERT_EQ(FindLineEnd(from, FileView.LastOffset + 1, &at), want != std::string::npos) << from;
            EXPECT_EQ(at, want) << from;
        }
        CloseViewFile();
    }
}

// A line of megabytes, with and without holes, shows with wrap off the same
// screens as its bytes written out, whatever the keys; the next line shows
// below its first row at once.
TEST_F(LongWork, HugeLinesShowAlikeSparseOrWrittenOut) {
    const uint64_t size = 6 * kMiB;
    const std::vector<Piece> pieces = {
        {0, "start\tof the huge line"}, {3 * kMiB, "middle"}, {size - 12, "tail\nlast ln"}};
    const std::string bytes = Content(size, pieces);
    SetBit(ExpandTabs);
    Settings.TabSize = 8;
    int (*const moves[])() = {
        [] { return ScrollRight(MoveMode::Redraw); }, [] { return LineDown(MoveMode::Redraw); },
        [] { return LineUp(MoveMode::Redraw); },      [] { return GoEnd(MoveMode::Redraw, false); },
        [] { return PageDown(MoveMode::Redraw); },    [] { return ScrollLeft(MoveMode::Redraw); },
    };
    std::vector<std::vector<std::string>> screens[2];
    for (int sparse = 0; sparse < 2; ++sparse) {
        SCOPED_TRACE(sparse ? "sparse" : "written out");
        if (sparse) {
            Sparse("h.txt", size, pieces);
        } else {
            Name("h.txt", bytes);
        }
        OpenUncounted();
        screens[sparse].push_back(Area());
        EXPECT_EQ(ScreenRow(2).substr(0, 8), "start   ");
        EXPECT_EQ(ScreenRow(3).substr(0, 8), "last ln ");
        for (auto move : moves) {
            move();
            screens[sparse].push_back(Area());
        }
        ASSERT_EQ(LineDown(MoveMode::Silent), 0);
        EXPECT_EQ(FileView.TextTop, size - 7);
        CloseViewFile();
        WaitForLineCount();
    }
    EXPECT_EQ(screens[0], screens[1]);
}

// Far to the right on a long line: every redraw shows what the rules show,
// whether its columns were walked before or not, and after the column rules
// change.
TEST_F(LongWork, FarColumnsAreRememberedRight) {
    std::string line;
    for (int i = 0; line.size() < 3 * kMiB; ++i) line += (i % 7 == 0 ? "\t" : "") + std::to_string(i) + ' ';
    Name("c.txt", line + "\nshort\n");
    OpenCounted();
    const uint64_t far = 2500000;
    struct Step {
        uint64_t left;
        bool expand;
        uint16_t tab;
    } steps[] = {{far, true, 8},          {far + 8, true, 8}, {far - 8, true, 8}, {far, true, 8},
                 {far + 4, true, 4},      {far, false, 4},    {far + 400, false, 4},
                 {far - 1000000, true, 4}, {0, true, 8}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.left);
        FileView.LeftColumn = s.left;
        PutBit(ExpandTabs, s.expand);
        Settings.TabSize = s.tab;
        DrawTextView();
        EXPECT_EQ(ScreenRow(2).substr(0, 79), ModelRow(line, s.left, s.expand, s.tab));
        EXPECT_EQ(ScreenRow(3).substr(0, 79), ModelRow("short", s.left, s.expand, s.tab));
    }
}

// A hit megabytes into a line: the hit is on screen, highlighted, and a
// key after it shows the columns next to it by the rules.
TEST_F(LongWork, AFarHitAndTheKeysAfterIt) {
    std::string line(2 * kMiB, 'x');
    for (size_t i = 0; i < line.size(); i += 1000) line[i] = '\t';
    line.replace(line.size() - 100, 6, "NEEDLE");
    Name("n.txt", "top\n" + line + "\nafter\n");
    SetBit(ExpandTabs);
    Settings.TabSize = 8;
    std::snprintf(SearchText, sizeof SearchText, "needle");
    PostWaitForCount();
    PostKey(Key(SC_F3));
    QueueShot("hit");
    PostKey(Key(SC_RIGHT));
    QueueShot("Right");
    PostKey(Key(SC_LEFT));
    PostKey(Key(SC_LEFT));
    QueueShot("Left twice");
    PostKey(Key(SC_ESC));
    PostKey(Key(SC_ESC));
    ASSERT_EQ(ViewFile(), 0);
    ASSERT_EQ(TakenShots().size(), 3u);
    const Shot& hit = Taken("hit");
    EXPECT_EQ(hit.topLine, 2u);
    EXPECT_NE(hit.text[12].find("found"), std::string::npos);
    EXPECT_NE(hit.text[2].substr(0, 79).find("NEEDLE"), std::string::npos);
    EXPECT_EQ(hit.text[2].substr(0, 79), ModelRow(line, hit.leftColumn, true, 8));
    EXPECT_EQ(Taken("Right").leftColumn, hit.leftColumn + 8);
    EXPECT_EQ(Taken("Left twice").leftColumn, hit.leftColumn - 8);
    for (const Shot& s : TakenShots()) {
        EXPECT_EQ(s.text[2].substr(0, 79), ModelRow(line, s.leftColumn, true, 8)) << s.name;
        EXPECT_EQ(s.text[3].substr(0, 79), ModelRow("after", s.leftColumn, true, 8)) << s.name;
    }
}

// A hit whose column took a scan of the long line to find says so, with its
// highlight, though the scan had its progress up meanwhile.
TEST_F(LongWork, AHitAfterALongLineScanIsAnnounced) {
    std::string line(3 * kMiB, 'y');
    line.replace(line.size() - 50, 6, "NEEDLE");
    Name("n.txt", "top\n" + line + "\nafter\n");
    std::snprintf(SearchText, sizeof SearchText, "needle");
    SetKeyWorkMomentMs(0);  // the scan's progress shows at its first poll
    PostWaitForCount();
    PostKey(Key(SC_F3));
    QueueShot("hit");
    PostKey(Key(SC_ESC));
    PostKey(Key(SC_ESC));
    ASSERT_EQ(ViewFile(), 0);
    const Shot& hit = Taken("hit");
    EXPECT_GT(hit.leftColumn, 0u);  // the hit was brought into view by the scan
    EXPECT_NE(hit.text[12].find("Text \"NEEDLE\" found"), std::string::npos) << hit.text[12];
    const size_t at = hit.text[2].find("NEEDLE");
    ASSERT_NE(at, std::string::npos) << hit.text[2];
    for (size_t i = at; i < at + 6; ++i) EXPECT_EQ(hit.attr[2][i], Settings.MarkColor) << i;
    EXPECT_EQ(hit.attr[2][at + 6], Settings.TextColor);
}

// End before the count has finished shows at once the page End shows once
// it has, with the top line's number unknown until the count gets there.
TEST_F(LongWork, EndBeforeTheCountShowsTheSamePage) {
    std::string content;
    for (int i = 1; i <= 300; ++i) content += "line " + std::to_string(i) + (i % 3 ? "\n" : "\r\n");
    struct Case {
        const char* what;
        std::string content;
    } cases[] = {
        {"CR LF at the end", content},
        {"no line end at the end", content + "unended"},
        {"a long last line", content + std::string(3 * kMiB, 'z') + "\r"},
        {"one line, no end", std::string(100, 'q')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LineModel m = ModelOf(c.content);
        Name("e.txt", c.content);
        OpenCounted();
        GoEnd(MoveMode::Redraw, true);
        const std::vector<std::string> counted = Area();
        const uint64_t line = FileView.TopLine;
        const uint64_t top = FileView.TextTop;
        CloseViewFile();
        WaitForLineCount();

        OpenUncounted();
        GoEnd(MoveMode::Redraw, true);
        EXPECT_FALSE(CountIsFinal());
        EXPECT_EQ(Area(), counted);
        EXPECT_EQ(FileView.TextTop, top);
        EXPECT_EQ(TextPosition().substr(0, 2), "? ");
        ASSERT_TRUE(LetLineCountRead());
        WaitForLineCount();
        DrawTextView();
        EXPECT_EQ(FileView.TopLine, line);
        EXPECT_EQ(m.starts[line - 1], top);
        std::string position = TextPosition();
        position.erase(position.find_last_not_of(' ') + 1);
        EXPECT_EQ(position, std::to_string(line) + " of " + std::to_string(m.ends));
        CloseViewFile();
        WaitForLineCount();
    }
}

// Waits (in a thread of its own) for text in the message box row, then
// types Esc: an Esc typed while the work runs.
std::thread EscWhenShown(const std::string& text, std::atomic<bool>* typed) {
    return std::thread([text, typed] {
        for (int i = 0; i < 60000 && !typed->load(); ++i) {
            if (HeadlessText(12).find(text) != std::string::npos) {
                PostKey(Key(SC_ESC));
                typed->store(true);
                return;
            }
            usleep(1000);
        }
    });
}

// Types Esc (once) at a poll of long work when the box shows text.
std::string escOnBox;
bool escTyped = false;
void TypeEscOnBox() {
    if (escTyped || HeadlessText(12).find(escOnBox) == std::string::npos) return;
    escTyped = true;
    PostKey(Key(SC_ESC));
}

// Esc stops a search of a huge file at once: the view is back where the
// search began, the message says it stopped, and a key typed ahead of the
// Esc still comes after it, in order.
TEST_F(LongWork, EscStopsASearch) {
    std::vector<Piece> pieces = {{0, "first line\nsecond\n"}, {1024 * kMiB - 8, "\nneedle"}};
    for (uint64_t at = 64 * kMiB; at < 1024 * kMiB; at += 64 * kMiB) pieces.push_back({at, "no match here\n"});
    Sparse("big.txt", 1024 * kMiB, pieces);
    std::snprintf(SearchText, sizeof SearchText, "needle");
    PostKey(Key(SC_DOWN));
    PostKey(Key(SC_F3));
    QueueShot("search stopped");
    PostKey(Key(SC_DOWN));  // typed ahead: comes after the search
    QueueShot("Down typed ahead");
    PostKey(Key(SC_ESC));
    PostKey(Key(SC_ESC));
    escOnBox = "Searching for";
    escTyped = false;
    SetLongWorkProbe(TypeEscOnBox);
    ASSERT_EQ(ViewFile(), 0);
    ASSERT_TRUE(escTyped);
    ASSERT_EQ(TakenShots().size(), 2u);
    const Shot& s = Taken("search stopped");
    EXPECT_NE(s.text[12].find("Search for \"NEEDLE\" stopped"), std::string::npos) << s.text[12];
    EXPECT_EQ(s.topLine, 2u);  // back where it began
    EXPECT_EQ(s.text[2].substr(0, 7), "second ");
    EXPECT_EQ(Taken("Down typed ahead").topLine, 3u);  // then the Down typed ahead
}

// Backward too: Esc stops the search at once, and the view is back where
// it began.
TEST_F(LongWork, EscStopsABackwardSearch) {
    std::vector<Piece> pieces = {{0, "needle\nsecond\n"}, {1024 * kMiB - 8, "\nlast\n"}};
    for (uint64_t at = 64 * kMiB; at < 1024 * kMiB; at += 64 * kMiB) pieces.push_back({at, "no match here\n"});
    Sparse("big.txt", 1024 * kMiB, pieces);
    OpenCounted();
    GoEnd(MoveMode::Silent, true);
    const uint64_t top = FileView.TextTop, line = FileView.TopLine;
    ASSERT_GT(top, 1000u);
    std::snprintf(SearchText, sizeof SearchText, "needle");
    ForgetLastHit();
    SearchFrom = 0;
    escOnBox = "Searching for";
    escTyped = false;
    SetLongWorkProbe(TypeEscOnBox);
    ASSERT_EQ(Search(SearchWay::Backward), 0);
    ASSERT_TRUE(escTyped);
    EXPECT_NE(HeadlessText(12).find("Search for \"NEEDLE\" stopped"), std::string::npos) << HeadlessText(12);
    EXPECT_EQ(FileView.TextTop, top);
    EXPECT_EQ(FileView.TopLine, line);
}

// Esc stops the wait for the count behind a go to line: the view stays, the
// count goes on, and the same line is reached once it is counted (across the
// hole of a gigabyte, once the test lets the count go on).
TEST_F(LongWork, EscStopsAWaitForTheCount) {
    const uint64_t size = 1024 * kMiB;
    Sparse("big.txt", size, {{0, "one\ntwo\nthree\n"}, {size - 10, "\nfour\nfive"}});
    HoldLineCount(true);
    PostKey(Typed('g'));
    TypeLine("5");
    QueueShot("wait stopped");
    PostScreenTask([] {
        HoldLineCount(false);
        WaitForLineCount();
    });
    PostKey(Typed('g'));
    TypeLine("5");
    QueueShot("line 5 once counted");
    PostKey(Key(SC_ESC));
    std::atomic<bool> typed{false};
    std::thread esc = EscWhenShown("Counting lines", &typed);
    ASSERT_EQ(ViewFile(), 0);
    esc.join();
    ASSERT_TRUE(typed.load());
    ASSERT_EQ(TakenShots().size(), 2u);
    const Shot& stopped = Taken("wait stopped");
    EXPECT_NE(stopped.text[12].find("Go to line stopped"), std::string::npos) << stopped.text[12];
    EXPECT_EQ(stopped.topLine, 1u);
    EXPECT_EQ(Taken("line 5 once counted").topLine, 5u);
}

// The rows of a line wrapped by the rules: 79 cells a row, a tab filling to
// its stop (never past the row); a line that fills its last row exactly is
// followed by a blank row.
std::vector<std::string> ModelRows(const std::string& line, uint64_t tab) {
    std::vector<std::string> rows(1);
    for (char b : line) {
        if (rows.back().size() == 79) rows.emplace_back();
        std::string& row = rows.back();
        if (b == '\t') {
            row.append(std::min<size_t>((row.size() / tab + 1) * tab, 79) - row.size(), ' ');
        } else {
            row.push_back(b);
        }
    }
    if (rows.back().size() == 79) rows.emplace_back();
    for (std::string& r : rows) r.resize(79, ' ');
    return rows;
}

// With wrap on, Down, Up, PgDn, PgUp, End and Home go through the rows of a
// line longer than the screen, and line by line through the lines that fit.
TEST_F(LongWork, WrappedLinesLongerThanTheScreenAreMovedThroughByRows) {
    std::string line;
    for (int i = 0; line.size() < 79 * 60; ++i) line += (i % 5 == 0 ? "\t" : "") + std::to_string(i) + ' ';
    const std::vector<std::string> rows = ModelRows(line, 8);
    ASSERT_GT(rows.size(), 40u);
    const std::string content = "top\n" + line + "\nafter\n";
    Name("w.txt", content);
    SetBit(ExpandTabs);
    Settings.TabSize = 8;
    SetBit(LineWrap);
    OpenCounted();
    const uint16_t textRows = ScreenGeometry.TextRows;
    auto shows = [&](uint16_t screenRow, const std::string& text) {
        EXPECT_EQ(ScreenRow(static_cast<uint16_t>(2 + screenRow)).substr(0, 79), text) << "row " << screenRow;
    };
    auto padded = [](const std::string& s) { return s + std::string(79 - s.size(), ' '); };
    // Line 1 fits: Down goes to the long line's start, as ever.
    ASSERT_EQ(RowDown(MoveMode::Redraw), 0);
    EXPECT_EQ(FileView.TopLine, 2u);
    shows(0, rows[0]);
    // Then row after row of it, every one reached.
    for (size_t k = 1; k < rows.size(); ++k) {
        ASSERT_EQ(RowDown(MoveMode::Redraw), 0) << k;
        EXPECT_EQ(FileView.TopLine, 2u);
        shows(0, rows[k]);
        shows(1, k + 1 < rows.size() ? rows[k + 1] : padded("after"));
    }
    // From its last row Down goes on to the next line.
    ASSERT_EQ(RowDown(MoveMode::Redraw), 0);
    EXPECT_EQ(FileView.TopLine, 3u);
    shows(0, padded("after"));
    // Up from the line below goes to the long line's last row.
    ASSERT_EQ(RowUp(MoveMode::Redraw), 0);
    EXPECT_EQ(FileView.TopLine, 2u);
    shows(0, rows.back());
    shows(1, padded("after"));
    ASSERT_EQ(PageUp(MoveMode::Redraw), 0);
    shows(0, rows[rows.size() - 1 - textRows]);
    ASSERT_EQ(PageDown(MoveMode::Redraw), 0);
    shows(0, rows.back());
    // End: the file's last row (the empty last line) on the bottom row.
    GoTop(MoveMode::Redraw, false);
    ASSERT_EQ(GoEnd(MoveMode::Redraw, false), 0);
    shows(static_cast<uint16_t>(textRows - 1), std::string(79, ' '));
    shows(static_cast<uint16_t>(textRows - 2), padded("after"));
    shows(static_cast<uint16_t>(textRows - 3), rows.back());
    shows(0, rows[rows.size() - (textRows - 2)]);
    // Home: the top again; PgDn from there crosses into the long line.
    ASSERT_EQ(GoTop(MoveMode::Redraw, false), 0);
    shows(0, padded("top"));
    ASSERT_EQ(PageDown(MoveMode::Redraw), 0);
    shows(0, rows[textRows - 1]);
    // Line wrap off and on again: the top line's first row.
    ClearBit(LineWrap);
    SetBit(LineWrap);
    FileView.RowTopOf = ~uint64_t{0};
    DrawTextView();
    shows(0, rows[0]);
}

// The same through a line of megabytes, with holes and written out: End
// shows its last rows, and Up, PgUp and Down step row by row from there.
TEST_F(LongWork, WrappedHugeLinesEndAndStepBack) {
    const uint64_t size = 3 * kMiB;
    const std::vector<Piece> pieces = {{0, "begin"}, {kMiB + 3, "inside"}, {size - 200, std::string(199, 'e') + "Z"}};
    const std::string bytes = Content(size, pieces);
    const std::vector<std::string> rows = ModelRows(bytes, 8);
    std::vector<std::vector<std::string>> screens[2];
    for (int sparse = 0; sparse < 2; ++sparse) {
        SCOPED_TRACE(sparse ? "sparse" : "written out");
        if (sparse) {
            Sparse("h.txt", size, pieces);
        } else {
            Name("h.txt", bytes);
        }
        SetBit(LineWrap);
        OpenUncounted();
        ASSERT_EQ(GoEnd(MoveMode::Redraw, false), 0);
        const uint16_t bottom = static_cast<uint16_t>(ScreenGeometry.TextRows - 1);
        EXPECT_EQ(ScreenRow(static_cast<uint16_t>(2 + bottom)).substr(0, 79), rows.back());
        screens[sparse].push_back(Area());
        ASSERT_EQ(RowUp(MoveMode::Redraw), 0);
        EXPECT_EQ(ScreenRow(static_cast<uint16_t>(2 + bottom)).substr(0, 79), rows[rows.size() - 2]);
        screens[sparse].push_back(Area());
        ASSERT_EQ(PageUp(MoveMode::Redraw), 0);
        screens[sparse].push_back(Area());
        ASSERT_EQ(RowDown(MoveMode::Redraw), 0);
        screens[sparse].push_back(Area());
        ASSERT_EQ(PageDown(MoveMode::Redraw), 0);
        EXPECT_EQ(ScreenRow(static_cast<uint16_t>(2 + bottom)).substr(0, 79), rows.back());
        EXPECT_EQ(PageDown(MoveMode::Redraw), 1);  // fewer rows than a page below
        ASSERT_TRUE(LetLineCountRead());
        WaitForLineCount();
        CloseViewFile();
    }
    EXPECT_EQ(screens[0], screens[1]);
}

}  // namespace
