// Searching backward (? and N) and the keys of less on the file screen: the
// cases of the forward search taken the other way (CR, LF, CR LF, hits on
// the first and the last byte, a hit beyond the screen's edge, nothing
// found), the up-arrow glyph, a reading of the rules byte by byte against
// which the backward search is held, and the paging keys told apart by the
// character typed.
#include <random>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/glyphs.h"
#include "core/keyevent.h"
#include "core/keytable.h"
#include "core/runstate.h"
#include "core/screens.h"
#include "core/settings.h"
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

class SearchBack : public ViewerTest {
protected:
    // The file screen on content with the keys queued by the caller, then
    // Esc twice (a result box, then the screen).
    void Run(const std::string& content) {
        Name("f.txt", content);
        PostKey(Key(SC_ESC));
        PostKey(Key(SC_ESC));
        ASSERT_EQ(ViewFile(), 0) << MessageText;
    }
    static std::string Box(const Shot& s) { return s.text[12]; }
};

// Queues a go to line n.
void GoLine(int n) {
    PostKey(Typed('g'));
    TypeLine(std::to_string(n));
}
// Queues ? and the pattern.
void Back(const std::string& pattern) {
    PostKey(Typed('?'));
    TypeLine(pattern);
}

TEST_F(SearchBack, TheCasesOfTheForwardSearchTheOtherWay) {
    const std::string dots(150, '.');
    struct Case {
        const char* what;
        std::string content;
        void (*keys)();
        bool found;
        uint64_t topLine;
        uint64_t column;  // of the hit, counted from the line's start
    };
    const Case cases[] = {
        {"LF", "a x\nb\nc x\nd\ne\n", [] { GoLine(5); Back("x"); }, true, 3, 2},
        {"CR", "a x\rb\rc x\rd\re\r", [] { GoLine(5); Back("x"); }, true, 3, 2},
        {"CR LF", "a x\r\nb\r\nc x\r\nd\r\ne\r\n", [] { GoLine(5); Back("x"); }, true, 3, 2},
        {"again backward", "a x\r\nb\r\nc x\r\nd\r\ne\r\n",
         [] { GoLine(5); Back("x"); PostKey(Typed('N')); }, true, 1, 2},
        {"the first byte", "xa\nb\nc\n", [] { GoLine(3); Back("x"); }, true, 1, 0},
        {"the nearest hit of a line first", "ab ab ab\nq\n", [] { GoLine(2); Back("ab"); }, true, 1, 6},
        {"then the one before it", "ab ab ab\nq\n",
         [] { GoLine(2); Back("ab"); PostKey(Typed('N')); }, true, 1, 3},
        // n after a hit goes forward to the last byte, N back from there.
        {"the last byte, forward", "x\nb x",
         [] { PostKey(Key(SC_SLASH)); TypeLine("x"); PostKey(Typed('n')); }, true, 2, 2},
        {"back from the last byte", "x\nb x",
         [] { PostKey(Key(SC_SLASH)); TypeLine("x"); PostKey(Typed('n')); PostKey(Typed('N')); }, true, 1, 0},
        {"a hit beyond the right edge", "start\n" + dots + "needle" + dots + "\nend\n",
         [] { GoLine(3); Back("needle"); }, true, 2, 150},
        {"the top line itself is not searched", "a\nx\nb\n", [] { GoLine(2); Back("x"); }, false, 2, 0},
        {"nothing before", "a\nb\nc zz\n", [] { GoLine(3); Back("zz"); }, false, 3, 0},
    };
    // Regular expressions take the same way back: these patterns read alike
    // either way, and a few only a regular expression can write.
    const Case regexOnly[] = {
        {"an anchored pattern over CR LF ends", "c1\r\nab c2\r\nq\r\nr\r\n", [] { GoLine(4); Back("^c[0-9]"); }, true, 1, 0},
        {"a class at the line's end", "x 12\ny 345 6\nz\n", [] { GoLine(3); Back("[0-9]+$"); }, true, 2, 6},
        {"alternation, the nearest line first", "cat\ndog\nq\n", [] { GoLine(3); Back("cat|dog"); }, true, 2, 0},
    };
    std::vector<std::pair<const Case*, bool>> runs;
    for (const Case& c : cases) runs.push_back({&c, false});
    for (const Case& c : cases) runs.push_back({&c, true});
    for (const Case& c : regexOnly) runs.push_back({&c, true});
    for (const auto& [cp, regex] : runs) {
        const Case& c = *cp;
        SCOPED_TRACE(std::string(c.what) + (regex ? " (regex)" : ""));
        if (regex) SetBit(RegexSearch);
        c.keys();
        QueueShot(c.what);
        Run(c.content);
        const Shot& s = Taken(c.what);
        EXPECT_EQ(s.topLine, c.topLine);
        if (c.found) {
            EXPECT_NE(Box(s).find("found"), std::string::npos) << Box(s);
            EXPECT_EQ(Box(s).find("NOT found"), std::string::npos) << Box(s);
            EXPECT_EQ(s.leftColumn + HitColumn, c.column);
            EXPECT_EQ(s.attr[2][HitColumn], Settings.MarkColor);
        } else {
            // The view stays where the search began, with one boundary beep.
            EXPECT_NE(Box(s).find("NOT found"), std::string::npos) << Box(s);
            EXPECT_EQ(s.lastHz, 10000u);
        }
        ResetWorld();
        ResetShots();
        tree = std::make_unique<FixtureTree>();
    }
}

// The name a key goes by on the help page.
std::string KeyName(const KeyRow& row) {
    if (row.ch) return std::string(1, static_cast<char>(row.ch));
    switch (row.scan) {
        case SC_UP: case SC_DOWN: case SC_LEFT: case SC_RIGHT: return "Arrows";
        case SC_ALT_LEFT: return "a-left";
        case SC_PGUP: case SC_PGDN: return "Pgup/pgdn";
        case SC_SPACE: return "Space";
        case SC_HOME: case SC_END: return "Home/end";
        case SC_ESC: case SC_ENTER: return "Esc/Enter";
        case SC_F1: return "F1";
        case SC_F2: return "F2";
        case SC_F3: return "F3";
        case SC_F10: return "F10";
        case SC_SLASH: return "/";
        case SC_BACKSLASH: return "\\";
        default: break;
    }
    for (char c = 'a'; c <= 'z'; ++c) {
        if (ScanOfChar(static_cast<uint8_t>(c)) == row.scan) {
            return (row.shift == KeyShift::Alt ? "a-" : "") + std::string(1, c - 32);
        }
    }
    return "?";
}

// Every key of the table is named on the help page, in the line of its own
// row or of the row it shares a line with; the page fits 80 x 25 whole.
TEST_F(SearchBack, EveryKeyOfTheTableIsOnTheHelpPage) {
    const char* line = nullptr;
    for (size_t i = 0; i < FileKeys.count; ++i) {
        const KeyRow& row = FileKeys.rows[i];
        if (row.help) line = row.help;
        ASSERT_NE(line, nullptr);
        const std::string keys = std::string(line).substr(0, 10);  // the key field
        EXPECT_NE(keys.find(KeyName(row)), std::string::npos) << "row " << i << " (" << KeyName(row) << ") in " << line;
    }
    PostKey(Key(SC_F1));
    PostKey(Typed('x'));
    QueueShot("help");
    PostKey(Typed('x'));
    Run("text\n");
    EXPECT_EQ(Taken("help").Row(24).substr(0, 27), "  (Press a key to continue)");
}

// The prompt and the searching message show the up arrow where the forward
// search shows the down arrow.
TEST_F(SearchBack, ThePromptShowsTheUpArrow) {
    PostKey(Typed('?'));
    QueueShot("prompt");
    // Esc as the terminal types it leaves the prompt.
    const KBDKEYINFO esc = MakeKey(0x1B, SC_ESC, false, 0, 1);
    PostKey(esc);
    PostKey(Key(SC_F2));
    QueueShot("forward prompt");
    PostKey(esc);
    Run("x\nb\n");
    const std::string prompt = Taken("prompt").Row(ScreenGeometry.MessageRow + 1);
    EXPECT_NE(prompt.find(std::string(1, static_cast<char>(kUpArrow)) + "Case-insensitive search>"), std::string::npos)
        << prompt;
    const std::string forward = Taken("forward prompt").Row(ScreenGeometry.MessageRow + 1);
    EXPECT_NE(forward.find(std::string(1, static_cast<char>(kDownArrow)) + "Case-insensitive search>"),
              std::string::npos)
        << forward;
}

// The backward rules read literally: the nearest place before from where
// the pattern stands whole within its line; the line holding it comes on
// top.
struct Expect {
    bool found = false;
    uint64_t offset = 0;
    uint64_t line = 0;
};

Expect LiteralBack(const std::string& f, const LineModel& m, uint64_t from, const std::string& pat, bool fold) {
    const uint64_t last = f.size() - 1;
    for (uint64_t pos = from; pos-- > 0;) {
        bool match = true;
        for (size_t i = 0; i < pat.size() && match; ++i) {
            const uint64_t o = pos + i;
            if (o > last || f[o] == '\r' || f[o] == '\n') {
                match = false;
                break;
            }
            char b = f[o];
            if (fold && b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
            match = b == pat[i];
        }
        if (!match) continue;
        uint64_t line = 1;
        while (line < m.starts.size() && m.starts[line] <= pos) ++line;
        if (m.starts[line - 1] == last && line > 1) continue;
        return {true, pos, line};
    }
    return {};
}

TEST_F(SearchBack, BackwardFindsWhatTheLiteralReadingFinds) {
    std::mt19937 rng(7);
    const char* words[] = {"cat", "Cat", "CAT", "ca", "t", "\t", "dog", " "};
    std::string f = "cat";  // a hit on the first byte
    while (f.size() < 200000) {
        const unsigned r = rng() % 50;
        f += r == 0 ? "\r\n" : r == 1 ? "\n" : r == 2 ? "\r" : r == 3 ? "\n\r" : words[rng() % 8];
        if (rng() % 3000 == 0) f += std::string(40000, 'y');  // lines longer than a block
    }
    f += "\nend";
    Name("f.txt", f);
    Open();
    SetBit(FileScreen);
    DrawViewerFrame();
    DrawTextView();
    const LineModel m = ModelOf(f);
    for (const char* pattern : {"CAT", "cat", "a", "dog\tca", "yyyy"}) {
        for (bool fold : {true, false}) {
            SCOPED_TRACE(std::string(pattern) + (fold ? " folded" : " exact"));
            PutBit(CaseSearch, !fold);
            std::snprintf(SearchText, sizeof SearchText, "%s", pattern);
            std::string pat = pattern;
            if (fold) {
                for (char& ch : pat) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
            }
            GoEnd(MoveMode::Silent, true);
            SearchFrom = 0;
            ForgetLastHit();
            uint64_t from = FileView.TextTop;
            for (int n = 0; n < 12; ++n) {
                const Expect want = LiteralBack(f, m, from, pat, fold);
                const uint64_t top = FileView.TopLine;
                ASSERT_EQ(Search(SearchWay::Backward), 0);
                if (!want.found) {
                    EXPECT_EQ(FileView.TopLine, top);
                    break;
                }
                ASSERT_EQ(FileView.TopLine, want.line) << n;
                ASSERT_EQ(FileView.TextTop, m.starts[want.line - 1]) << n;
                ASSERT_EQ(FileView.TextTop + SearchFrom - 1, want.offset) << n;
                from = want.offset;
                // Every fourth time, move away and back: the search starts
                // before the top line again.
                if (n % 4 == 3 && LineUp(MoveMode::Silent) == 0) from = FileView.TextTop;
            }
        }
    }
}

// The keys of less: each does what the key of the original it stands for
// does, and only the character it is typed as (f pages, F beeps).
TEST_F(SearchBack, LessKeysMoveAsTheirOriginalsAndOnlyAsTyped) {
    constexpr uint64_t kAnyLine = ~uint64_t{0};
    std::string content;
    for (int i = 1; i <= 100; ++i) content += "line " + std::to_string(i) + "\n";
    struct Case {
        const char* what;
        std::vector<KBDKEYINFO> keys;
        uint64_t topLine;
        uint32_t beeps;
    };
    const Case cases[] = {
        {"Space", {Key(SC_SPACE)}, 22, 0},
        {"PgDn for Space", {Key(SC_PGDN)}, 22, 0},
        {"f", {Typed('f')}, 22, 0},
        {"b", {Key(SC_PGDN), Key(SC_PGDN), Typed('b')}, 22, 0},
        {"j", {Typed('j'), Typed('j')}, 3, 0},
        {"k", {Key(SC_PGDN), Typed('k')}, 21, 0},
        {"<", {Key(SC_PGDN), Typed('<')}, 1, 0},
        // Five beeps of two tones each.
        {"F, B, J, K and , beep", {Typed('F'), Typed('B'), Typed('J'), Typed('K'), Typed(',')}, 1, 10},
        // The line number at the end may not be known yet: the tops compare.
        {">", {Typed('>')}, kAnyLine, 0},
        {"End for >", {Key(SC_END)}, kAnyLine, 0},
    };
    uint64_t endTops[2] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const KBDKEYINFO& k : c.keys) PostKey(k);
        QueueShot(c.what);
        PostKey(Key(SC_ESC));
        Name("f.txt", content);
        ASSERT_EQ(ViewFile(), 0) << MessageText;
        if (c.topLine != kAnyLine) {
            EXPECT_EQ(Taken(c.what).topLine, c.topLine);
        }
        EXPECT_EQ(Taken(c.what).beeps, c.beeps);
        if (std::string(c.what) == ">") endTops[0] = Taken(c.what).textTop;
        if (std::string(c.what) == "End for >") endTops[1] = Taken(c.what).textTop;
        ResetWorld();
        ResetShots();
        tree = std::make_unique<FixtureTree>();
    }
    EXPECT_GT(endTops[0], 0u);
    EXPECT_EQ(endTops[0], endTops[1]);
}

}  // namespace
