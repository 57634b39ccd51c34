// Long work of one key on huge lines: the rows of a wrapped line found over
// runs of one-cell bytes and holes are the rows the unit walk finds, and Esc
// stops a long row walk or a long scan for a cut line's end, with the view
// left as it was and the keys typed meanwhile taken after.
#include <random>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/screens.h"
#include "core/settings.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "support/shot.h"
#include "support/world.h"
#include "viewer/draw.h"
#include "viewer/fileview.h"
#include "viewer/keywork.h"
#include "viewer/linecount.h"
#include "viewer/linememo.h"
#include "viewer/moves.h"
#include "viewer/openfile.h"
#include "viewer/rows.h"
#include "viewer/window.h"
#include "viewer_fixture.h"

namespace {

constexpr size_t kMiB = size_t{1} << 20;

// Text that needs the unit rules now and then: tabs, wide characters,
// marks after ASCII, control and invalid bytes, joiners, between runs of
// letters of every length, so that each kind meets the rows' edges.
std::string Mixed(std::mt19937& rng, size_t n) {
    const char* bits[] = {"\t", "漢", "é", "e\u0301", "\x01", "\x1b", "\xff", "\xc3", "\u200d", "🎈", " ",
                          "x\u0301\u0302", "\t\t", "語語語"};
    std::string s;
    while (s.size() < n) {
        if (rng() % 3 == 0) {
            s += bits[rng() % (sizeof bits / sizeof bits[0])];
        } else {
            s.append(1 + rng() % 170, static_cast<char>('a' + rng() % 26));
        }
    }
    return s;
}

// One line of about 4 MiB: mixed text at its start, around holes, in a
// stretch of plain letters and at its end, then a short line.
std::string HugeLine() {
    std::mt19937 rng(29);
    std::string s = Mixed(rng, 20000);
    s.resize(kMiB, '\0');
    s += Mixed(rng, 20000);
    s.append(2 * kMiB + 7 - s.size(), 'q');
    s.resize(3 * kMiB + 5, '\0');
    s += Mixed(rng, 30000);
    s.append(200000, '\0');
    s += Mixed(rng, 10000);
    return s + "THE-END\nnext line";
}

// Every row start of the line at lineStart, by the unit walk.
std::vector<uint64_t> UnitWalk(uint64_t lineStart) {
    std::vector<uint64_t> rows{lineStart};
    uint64_t next = 0;
    while (NextRowStart(rows.back(), &next)) rows.push_back(next);
    return rows;
}

class RowWalk : public ViewerTest {
protected:
    void OpenDrawn() {
        ASSERT_EQ(OpenViewFile(), 0) << MessageText;
        ASSERT_EQ(ReadFirst(), 0);
        SetBit(FileScreen);
        DrawViewerFrame();
        DrawTextView();
    }
};

// The rows found back from a row, and the last row, are those of the unit
// walk: on the line written out and sparse, tabs expanded and not.
TEST_F(RowWalk, RowsAreTheUnitWalksRows) {
    const std::string bytes = HugeLine();
    SetBit(LineWrap);
    Settings.TabSize = 8;
    for (bool sparse : {false, true}) {
        if (sparse) {
            ASSERT_TRUE(NameSparse("h.txt", bytes));
        } else {
            Name("h.txt", bytes);
        }
        for (bool expand : {true, false}) {
            SCOPED_TRACE(std::string(sparse ? "sparse" : "written out") + (expand ? ", tabs expanded" : ""));
            PutBit(ExpandTabs, expand);
            OpenDrawn();
            const std::vector<uint64_t> rows = UnitWalk(0);
            ASSERT_GT(rows.size(), 40000u);
            EXPECT_EQ(LastRowStart(0), rows.back());
            // Back from rows all over (from the marks the walks leave), and
            // from a few with nothing remembered.
            for (size_t i = 1; i < rows.size(); ++i) {
                const bool fresh = i % 4999 == 0;
                if (!(fresh || i % 37 == 0 || i + 100 > rows.size())) continue;
                if (fresh) ForgetLines();
                ASSERT_EQ(PrevRowStart(0, rows[i]), rows[i - 1]) << "row " << i << " at " << rows[i];
            }
            ForgetLines();
            EXPECT_EQ(LastRowStart(0), rows.back());
            EXPECT_EQ(LastRowStart(0), rows.back());  // again, from what was remembered
            CloseViewFile();
        }
    }
}

// Lines whose units that need the rules (a mark after a letter, wide
// characters, tabs, invalid bytes, joiners) stand just before, on and just
// after the edges of rows made of plain letters, and lines that end there.
TEST_F(RowWalk, RowsAtTheEdgesOfRuns) {
    const char* tricky[] = {"\u0301", "e\u0301", "漢", "\t", "\xff", "\xc3", "\u200d", "🎈", "\x01", ""};
    std::string bytes;
    for (int k = 1; k <= 3; ++k) {
        for (int d = -2; d <= 2; ++d) {
            for (const char* t : tricky) {
                const auto n = static_cast<size_t>(79 * k + d);
                bytes += std::string(n, 'a') + t + std::string(79 - static_cast<size_t>(d + 2), 'b') + t + "c";
                bytes += d == 0 ? "\r\n" : "\n";
            }
            bytes += std::string(static_cast<size_t>(79 * k + d), 'z') + "\n";
        }
    }
    bytes += std::string(158, 'y');  // the last line fills its rows exactly
    Name("e.txt", bytes);
    const LineModel m = ModelOf(bytes);
    SetBit(LineWrap);
    Settings.TabSize = 8;
    for (bool expand : {true, false}) {
        SCOPED_TRACE(expand ? "tabs expanded" : "tabs as they are");
        PutBit(ExpandTabs, expand);
        OpenDrawn();
        for (uint64_t start : m.starts) {
            if (start > FileView.LastOffset) continue;
            const std::vector<uint64_t> rows = UnitWalk(start);
            EXPECT_EQ(LastRowStart(start), rows.back()) << "line at " << start;
            for (size_t i = 1; i < rows.size(); ++i) {
                EXPECT_EQ(PrevRowStart(start, rows[i]), rows[i - 1]) << "line at " << start << ", row " << i;
            }
        }
        CloseViewFile();
    }
}

// The probe of the Esc tests: once the progress of the work named shows,
// the box is noted and Esc typed, once.
std::string escWhen;
std::string boxSeen;
void TypeEscOnProgress() {
    if (!boxSeen.empty()) return;
    const std::string box = HeadlessText(12);
    if (box.find(escWhen) == std::string::npos) return;
    boxSeen = box;
    PostKey(Key(SC_ESC));
}

void WatchFor(const std::string& text) {
    escWhen = text;
    boxSeen.clear();
    SetKeyWorkMomentMs(0);
    SetLongWorkProbe(TypeEscOnProgress);
}

std::string Trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

// Esc during End's walk over the rows of a huge wrapped line: the view as
// before the key with the message, the Down typed ahead taken after it, and
// End again reaching the line's last row.
TEST_F(RowWalk, EscStopsARowWalk) {
    ASSERT_TRUE(NameSparse("h.txt", HugeLine()));
    SetBit(LineWrap);
    SetBit(ExpandTabs);
    QueueShot("first page");
    PostKey(Key(SC_END));
    QueueShot("End stopped");
    PostKey(Key(SC_DOWN));  // typed ahead of the Esc
    QueueShot("Down typed ahead");
    PostScreenTask([] { SetLongWorkProbe(nullptr); });
    PostKey(Key(SC_END));
    QueueShot("End again");
    PostKey(Key(SC_ESC));
    WatchFor("Laying out the long line in rows...");
    ASSERT_EQ(ViewFile(), 0) << MessageText;
    EXPECT_NE(boxSeen.find("%, Esc stops"), std::string::npos) << boxSeen;
    const Shot& first = Taken("first page");
    const Shot& stopped = Taken("End stopped");
    EXPECT_EQ(stopped.MessageLine(), "Layout of the long line stopped");
    EXPECT_EQ(stopped.textTop, 0u);
    EXPECT_EQ(stopped.topLine, 1u);
    for (int r = 2; r < 10; ++r) EXPECT_EQ(stopped.Cells(r, 0, 79), first.Cells(r, 0, 79)) << r;
    // The Down typed ahead: one row further into the line.
    EXPECT_EQ(Taken("Down typed ahead").Cells(2, 0, 79), first.Cells(3, 0, 79));
    // End once more, not stopped: the line's last row above the short line.
    const Shot& end = Taken("End again");
    const int bottom = 2 + ScreenGeometry.TextRows - 1;
    EXPECT_EQ(Trimmed(end.Cells(bottom, 0, 79)), "next line");
    EXPECT_NE(end.Row(bottom - 1).find("THE-END"), std::string::npos) << end.Row(bottom - 1);
}

// A line of megabytes cut with wrap off: Esc during the scan for its end
// leaves the view as before the key (PgDn here), or, during the first page,
// leaves the file screen as Esc does.
TEST_F(RowWalk, EscStopsTheScanForACutLinesEnd) {
    std::string bytes;
    for (int i = 1; i <= 40; ++i) bytes += "line " + std::to_string(i) + "\n";
    const size_t longAt = bytes.size();
    for (size_t at = bytes.size() + 3 * kMiB / 2; at < 9 * kMiB; at += kMiB) {
        bytes.resize(at, '\0');
        bytes += "data here and there";
    }
    bytes += "\nafter the long line\n";
    ASSERT_TRUE(NameSparse("c.txt", bytes));
    QueueShot("first page");
    PostKey(Key(SC_PGDN));
    QueueShot("PgDn stopped");
    PostKey(Key(SC_DOWN));  // typed ahead
    QueueShot("Down typed ahead");
    PostKey(Key(SC_ESC));
    WatchFor("Scanning the long line...");
    ASSERT_EQ(ViewFile(), 0) << MessageText;
    EXPECT_NE(boxSeen.find("%, Esc stops"), std::string::npos) << boxSeen;
    const Shot& stopped = Taken("PgDn stopped");
    EXPECT_EQ(stopped.MessageLine(), "Scan of the long line stopped");
    EXPECT_EQ(stopped.topLine, 1u);
    EXPECT_EQ(stopped.Cells(2, 0, 79), Taken("first page").Cells(2, 0, 79));
    EXPECT_EQ(Taken("Down typed ahead").topLine, 2u);
    EXPECT_EQ(Taken("Down typed ahead").textTop, 7u);

    // The same line on the first page.
    std::string first = bytes.substr(longAt);
    ASSERT_TRUE(NameSparse("d.txt", first));
    PostKey(Key(SC_DOWN));  // typed before the file screen came up: left
    WatchFor("Scanning the long line...");
    ClearBit(DirScreen);
    SetBit(FileListMode);
    ASSERT_EQ(ViewFile(), 0) << MessageText;
    EXPECT_FALSE(boxSeen.empty());
    EXPECT_TRUE(IsSet(DirScreen));
    EXPECT_FALSE(IsSet(FileListMode));
    EXPECT_FALSE(FileView.open);
    EXPECT_TRUE(TakeEscape() == false);  // the Esc was used up
}

}  // namespace
