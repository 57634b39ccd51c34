// Searching on the file screen: the hit on top and highlighted, scrolled
// into view, F3 in the same line and after a move, the end of the file, the
// case rules with every letter folded, a wide hit past the edge, and the
// search from hex mode; and a reading of the search rules line by line,
// byte by byte, against which the fast search is held, in ASCII and UTF-8.
#include <fcntl.h>
#include <unistd.h>

#include <random>

#include "core/celltext.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/screens.h"
#include "core/settings.h"
#include "core/utf8text.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "platform/sync.h"
#include "screen/message.h"
#include "support/world.h"
#include "viewer/draw.h"
#include "viewer/fileview.h"
#include "viewer/moves.h"
#include "viewer/search.h"
#include "viewer_fixture.h"

namespace {

class Searching : public ViewerTest {
protected:
    // The file screen on content; the search keys queued by the caller, each
    // followed by a shot, then Esc twice (a result box, then the screen).
    void Run(const std::string& content, const std::string& rel = "f.txt") {
        Name(rel, content);
        PostKey(Key(SC_ESC));
        PostKey(Key(SC_ESC));
        ASSERT_EQ(ViewFile(), 0) << MessageText;
    }
    // Queues F2 (or the given key) and the text, then the shot SearchShot(text).
    static void Find(const std::string& text, KBDKEYINFO key = Key(SC_F2)) {
        PostKey(key);
        TypeLine(text);
        QueueShot(SearchShot(text));
    }
    static std::string SearchShot(const std::string& text) { return "search " + text; }
    // Queues F3, then the shot named shot.
    static void Again(const std::string& shot) {
        PostKey(Key(SC_F3));
        QueueShot(shot);
    }
    static std::string Box(const Shot& s) { return s.text[12]; }
    static bool Highlighted(uint16_t col, uint16_t length) {
        for (uint16_t c = col; c < col + length; ++c) {
            if (HeadlessAttr(2, c) != Settings.MarkColor) return false;
        }
        return HeadlessAttr(2, static_cast<uint16_t>(col + length)) != Settings.MarkColor;
    }
};

TEST_F(Searching, HitGoesOnTopHighlightedUntilTheNextKey) {
    struct Seen {
        bool highlighted;
        uint16_t column;
    };
    static std::vector<Seen> seen;
    seen.clear();
    Find("needle");
    PostScreenTask([] { seen.push_back({Highlighted(HitColumn, HitLength), HitColumn}); });
    PostKey(Key(SC_DOWN));  // the key takes the highlight away
    PostScreenTask([] { seen.push_back({Highlighted(0, 6) || HitLength != 0, HitColumn}); });
    PostKey(Key(SC_UP));
    Run("hay\nmore hay\n  x needle y\nend\n");
    const Shot& s = Taken(SearchShot("needle"));
    EXPECT_EQ(s.topLine, 3u);
    EXPECT_EQ(s.text[2].substr(0, 12), "  x needle y");
    EXPECT_NE(Box(s).find("Text \"NEEDLE\" found"), std::string::npos) << Box(s);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].highlighted);
    EXPECT_EQ(seen[0].column, 4);
    EXPECT_FALSE(seen[1].highlighted);
}

TEST_F(Searching, HitsBeyondTheEdgeScrollIntoViewAndBack) {
    Settings.TabSize = 4;
    const std::string far = std::string(100, '.') + "far\n";
    const std::string near = "near\n";
    const std::string tabbed = "\t\tin tabs\n";
    Find("far");
    Find("near");
    Find("tabs");
    Run(far + near + tabbed);
    // Columns 100 to 102 must be inside LeftColumn .. LeftColumn + 78.
    EXPECT_EQ(Taken(SearchShot("far")).leftColumn, 24u);
    EXPECT_EQ(Taken(SearchShot("far")).text[2].substr(76, 3), "far");
    EXPECT_EQ(Taken(SearchShot("near")).leftColumn, 0u);
    EXPECT_EQ(Taken(SearchShot("near")).text[2].substr(0, 4), "near");
    // After two tabs of four the hit stands at column 11.
    EXPECT_EQ(Taken(SearchShot("tabs")).text[2].substr(11, 4), "tabs");
    EXPECT_EQ(HitColumn, 11);
}

TEST_F(Searching, AgainGoesOnInTheSameLineOrFromTheMovedTop) {
    Find("ab");
    Again("again");
    Again("again twice");
    PostKey(Key(SC_UP));
    Again("again after Up");
    Run("xxabab\nyyab\nzz\n");
    EXPECT_EQ(Taken(SearchShot("ab")).topLine, 1u);
    EXPECT_EQ(Taken(SearchShot("ab")).text[2].substr(0, 6), "xxabab");
    EXPECT_EQ(Taken("again").topLine, 1u);  // one byte further on, same line
    EXPECT_EQ(Taken("again twice").topLine, 2u);
    // Up puts line 1 on top: the top moved since the hit, so line 1 is
    // searched from its start.
    EXPECT_EQ(Taken("again after Up").topLine, 1u);
    EXPECT_NE(Box(Taken("again after Up")).find("found"), std::string::npos);
    EXPECT_EQ(SearchFrom, 3u);  // the first hit of line 1 again, then one further
}

TEST_F(Searching, NothingFurtherLeavesTheViewWhereItWas) {
    Find("z");
    Again("again");
    Run("alpha\nbeta\nomega z");
    const Shot& hit = Taken(SearchShot("z"));
    EXPECT_EQ(hit.topLine, 3u);
    const Shot& again = Taken("again");
    EXPECT_NE(Box(again).find("Text \"Z\" NOT found"), std::string::npos) << Box(again);
    EXPECT_EQ(again.topLine, 3u);
    EXPECT_EQ(again.textTop, hit.textTop);
    EXPECT_EQ(again.beeps - hit.beeps, 2u);
}

TEST_F(Searching, PatternsNeverRunPastALineEndOrTheFile) {
    Find("abc");
    Run("xxab\ncdab");
    EXPECT_NE(Box(Taken(SearchShot("abc"))).find("NOT found"), std::string::npos);
    EXPECT_EQ(Taken(SearchShot("abc")).topLine, 1u);
}

TEST_F(Searching, AOneByteLastLineNeverComesToTheTopSoItIsNotSearched) {
    Find("x");
    Run("abc\nx");
    EXPECT_NE(Box(Taken(SearchShot("x"))).find("Text \"X\" NOT found"), std::string::npos);
    EXPECT_EQ(Taken(SearchShot("x")).topLine, 1u);
}

TEST_F(Searching, CaseRules) {
    struct Case {
        KBDKEYINFO key;
        const char* text;
        uint64_t topLine;  // 0: not found
    } cases[] = {
        {Typed('\\'), "abc", 2},  // without regard to case: ABC on line 2
        {Typed('/'), "abc", 4},   // with regard to case: only line 4
        {Typed('/'), "aBc", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ResetShots();
        Find(c.text, c.key);
        Run("xyz\nABC\naBc\nabc\n");
        EXPECT_EQ(Taken(SearchShot(c.text)).topLine, c.topLine);
        ResetWorld();
        tree = std::make_unique<FixtureTree>();
    }
    EXPECT_FALSE(IsSet(CaseSearch));
}

TEST_F(Searching, WithoutRegardToCaseEveryLetterFolds) {
    const std::string text =
        "plain text\n"             // 1
        "une café noire\n"         // 2
        "STRASSE und straße\n"     // 3
        "\u212Aelvin\n"             // 4: the Kelvin sign
        "東京 日本 目標\n"          // 5
        "cafe\u0301 decomposed\n";  // 6
    struct Case {
        KBDKEYINFO key;
        const char* pattern;
        uint64_t topLine;  // 0: not found
        uint16_t column, cells;
        const char* message;
    } cases[] = {
        {Typed('\\'), "CAFÉ", 2, 4, 4, "Text \"CAFÉ\" found"},
        {Typed('\\'), "café", 2, 4, 4, "Text \"CAFÉ\" found"},
        {Typed('/'), "café", 2, 4, 4, "Text \"café\" found"},
        {Typed('/'), "CAFÉ", 0, 0, 0, "Text \"CAFÉ\" NOT found"},
        {Typed('\\'), "straße", 3, 0, 7, "Text \"STRAẞE\" found"},  // STRASSE, then straße
        {Typed('\\'), "ß", 3, 4, 2, "Text \"ẞ\" found"},          // the SS of STRASSE
        {Typed('\\'), "kelvin", 4, 0, 6, "Text \"KELVIN\" found"},
        {Typed('\\'), "日本", 5, 5, 4, "Text \"日本\" found"},
        {Typed('\\'), "e\u0301 d", 6, 3, 3, "Text \"E\u0301 D\" found"},  // no normalisation: only line 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        ResetShots();
        struct Seen {
            uint16_t column = 0, length = 0;
            bool highlighted = false;
            std::string box;  // the message's row as the terminal shows it
        };
        static Seen seen;
        seen = {};
        Find(c.pattern, c.key);
        PostScreenTask([] {
            seen = {HitColumn, HitLength, HitLength != 0 && Highlighted(HitColumn, HitLength), HeadlessUtf8(12)};
        });
        Run(text);
        EXPECT_NE(seen.box.find(c.message), std::string::npos) << seen.box;
        if (c.topLine == 0) {
            EXPECT_EQ(Taken(SearchShot(c.pattern)).topLine, 1u);
            EXPECT_EQ(seen.length, 0);
        } else {
            EXPECT_EQ(Taken(SearchShot(c.pattern)).topLine, c.topLine);
            EXPECT_EQ(seen.column, c.column);
            EXPECT_EQ(seen.length, c.cells);
            EXPECT_TRUE(seen.highlighted);
        }
        ResetWorld();
        tree = std::make_unique<FixtureTree>();
    }
    // A hit covers whole characters: "as" is not the a and half the ß of Maß.
    ResetShots();
    Find("as", Typed('\\'));
    Run("Maß\nMass\n");
    EXPECT_EQ(Taken(SearchShot("as")).topLine, 2u);
}

TEST_F(Searching, AWideHitPastTheRightEdgeScrollsUntilItShowsWhole) {
    // 60 wide characters take cells 0 to 119; the hit takes 120 to 123.
    std::string line;
    for (int i = 0; i < 60; ++i) line += "日";
    Find("目標");
    static uint16_t column, length;
    static bool highlighted;
    static std::string shown;
    PostScreenTask([] {
        column = HitColumn;
        length = HitLength;
        highlighted = Highlighted(HitColumn, HitLength);
        shown = HeadlessUtf8(2, HitColumn, HitLength);
    });
    Run(line + "目標\n");
    // The view steps right by the tab size until the hit's last cell shows.
    EXPECT_EQ(Taken(SearchShot("目標")).leftColumn, 48u);
    EXPECT_EQ(column, 72);
    EXPECT_EQ(length, 4);
    EXPECT_TRUE(highlighted);
    EXPECT_EQ(shown, "目標");
}

TEST_F(Searching, FromHexModeWithWrapOnTheSearchShowsTextWithoutWrap) {
    SetBit(LineWrap);
    Find("target");
    Run("line one\nline two target\n", "data.bin");
    const Shot& s = Taken(SearchShot("target"));
    EXPECT_EQ(s.topLine, 2u);
    EXPECT_EQ(s.text[0][74], 'w');
    EXPECT_EQ(s.text[0][75], 'h');
    EXPECT_EQ(s.text[2].substr(0, 15), "line two target");
}

TEST_F(Searching, AgainWithNothingEntered) {
    Again("again");
    Run("text\n");
    EXPECT_NE(Box(Taken("again")).find("No search string has been entered"), std::string::npos);
}

// The search rules read literally: line after line from the top line, each
// from SearchFrom, comparing at every byte until a difference, a line end or
// the end of the file; the next line only when the top may move there.
struct Expect {
    bool found = false;
    uint64_t line = 0;
    uint64_t from = 0;  // bytes into the line
    uint64_t column = 0;
};

Expect Literal(const std::string& f, const LineModel& m, uint64_t line, uint64_t from, const std::string& pat,
               bool fold, uint64_t tab) {
    const uint64_t last = f.empty() ? 0 : f.size() - 1;
    for (;;) {
        const uint64_t s = m.starts[line - 1];
        for (uint64_t pos = s + from;; ++pos) {
            bool lineEnds = false;
            bool match = true;
            for (size_t i = 0; i < pat.size(); ++i) {
                const uint64_t o = pos + i;
                if (o > last || f[o] == '\r' || f[o] == '\n') {
                    lineEnds = true;
                    break;
                }
                char b = f[o];
                if (fold && b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
                if (b != pat[i]) {
                    match = false;
                    break;
                }
            }
            if (lineEnds) break;
            if (match) {
                uint64_t c = 0;
                for (uint64_t o = s; o < pos; ++o) c = f[o] == '\t' ? (c / tab + 1) * tab : c + 1;
                return {true, line, pos - s, c};
            }
        }
        if (line >= m.starts.size() || m.starts[line] >= last) return {};
        ++line;
        from = 0;
    }
}

// Searches f again and again for each pattern, both ways of case, and holds
// every outcome to the literal reading: the line, the place in it, the
// column.
void SearchAsTheLiteralReading(const std::string& f, const std::vector<const char*>& patterns) {
    const LineModel m = ModelOf(f);
    for (const char* pattern : patterns) {
        for (bool fold : {true, false}) {
            SCOPED_TRACE(std::string(pattern) + (fold ? " folded" : " exact"));
            PutBit(CaseSearch, !fold);
            std::snprintf(SearchText, sizeof SearchText, "%s", pattern);
            std::string pat = pattern;
            if (fold) {
                for (char& ch : pat) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
            }
            GoTop(MoveMode::Silent, true);
            SearchFrom = 0;
            LastHitLine = 0;
            uint64_t line = 1;
            uint64_t from = 0;
            for (int n = 0; n < 12; ++n) {
                const Expect want = Literal(f, m, line, from, pat, fold, 8);
                ASSERT_EQ(Search(), 0);
                if (!want.found) {
                    EXPECT_EQ(FileView.TopLine, line);
                    break;
                }
                ASSERT_EQ(FileView.TopLine, want.line) << n;
                ASSERT_EQ(FileView.TextTop, m.starts[want.line - 1]) << n;
                ASSERT_EQ(SearchFrom, want.from + 1) << n;
                ASSERT_EQ(FileView.LeftColumn + HitColumn, want.column) << n;
                line = want.line;
                from = want.from + 1;
                // Every fourth time, move away and back: the search starts the line again.
                if (n % 4 == 3 && LineDown(MoveMode::Silent) == 0) {
                    line = FileView.TopLine;
                    from = 0;
                }
            }
        }
    }
}

TEST_F(Searching, FastSearchFindsWhatTheLiteralReadingFinds) {
    std::mt19937 rng(11);
    const char* words[] = {"cat", "Cat", "CAT", "ca", "t", "\t", "dog", " "};
    std::string f;
    while (f.size() < 300000) {
        const unsigned r = rng() % 50;
        f += r == 0 ? "\r\n" : r == 1 ? "\n" : r == 2 ? "\r" : r == 3 ? "\n\r" : words[rng() % 8];
        if (rng() % 4000 == 0) f += std::string(40000, 'y');  // lines longer than a block
    }
    f += "cat";
    Name("f.txt", f);
    Open();
    SetBit(FileScreen);
    DrawViewerFrame();
    DrawTextView();
    SearchAsTheLiteralReading(f, {"CAT", "cat", "a", "dog\tca", "yyyy"});
}

// A sparse file: the holes are passed over, and what the search finds is
// what the literal reading finds in the same bytes, with the text on both
// sides of each hole's edges (a hit ending where a hole begins, one
// beginning where it ends, a pattern split by a hole, a CR and an LF with a
// hole between them) and in the data between holes.
TEST_F(Searching, OverTheHolesOfASparseFileTheSearchFindsWhatTheLiteralReadingFinds) {
    constexpr size_t kPage = 4096;
    std::mt19937 rng(23);
    const char* words[] = {"cat", "Cat", "ca", "t", "\t", "dog", " ", "\n", "\r\n"};
    const char* before[] = {"cat", "ca", "\r", "dog\tca", "x"};  // at a hole's start
    const char* after[] = {"cat", "t", "\n", "t here", "Cat"};     // at its end
    // First a CR that ends both a read of the window and the data before a
    // hole, and an LF after it.
    constexpr size_t kBlocksAndPages = 31 * kPage;  // a whole number of window blocks too
    std::string f = std::string(kBlocksAndPages - 1, 'y') + "\r" + std::string(3 * kPage, '\0') + "\ncat";
    for (int k = 0; k < 60; ++k) {
        std::string data;
        const size_t want = (1 + rng() % 5) * kPage - 100;
        while (data.size() < want) data += words[rng() % (sizeof words / sizeof words[0])];
        const std::string end = before[k % 5];
        // The data ends with it exactly at a page's end; the hole follows.
        data.append(kPage - (f.size() + data.size() + end.size()) % kPage, 'y');
        f += data + end;
        f.append((1 + rng() % 40) * kPage, '\0');
        f += after[k % 5];
    }
    f += "\nlast cat";
    ASSERT_TRUE(NameSparse("s.txt", f));
    {
        const int fd = open(tree->Host("s.txt").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_LT(lseek(fd, 0, SEEK_HOLE), static_cast<off_t>(f.size() - kPage)) << "no holes kept";
        close(fd);
    }
    Open();
    SetBit(FileScreen);
    DrawViewerFrame();
    DrawTextView();
    SearchAsTheLiteralReading(f, {"CAT", "cat", "a", "dog\tca", "tt", "T HERE", "cat\tdog"});
}

// The same reading for UTF-8 text: without regard to case the text's
// characters are folded one by one and must give the folded pattern
// exactly, ending with a character; columns count cells.
size_t LiteralMatch(const std::string& f, uint64_t pos, const std::string& pat, bool fold) {
    if (!fold) {
        for (size_t i = 0; i < pat.size(); ++i) {
            const uint64_t o = pos + i;
            if (o >= f.size() || f[o] == '\r' || f[o] == '\n' || f[o] != pat[i]) return 0;
        }
        return pat.size();
    }
    const std::string want = FoldText(pat);
    std::string got;
    uint64_t o = pos;
    while (got.size() < want.size()) {
        if (o >= f.size() || f[o] == '\r' || f[o] == '\n') return 0;
        char32_t u = 0;
        size_t n = DecodeUtf8(std::string_view(f).substr(o, 4), &u);
        if (n == 0) n = 1;
        got += FoldText(f.substr(o, n));
        o += n;
        if (want.compare(0, got.size(), got) != 0) return 0;
    }
    return got == want ? o - pos : 0;
}

// Cells before the unit that holds pos, in the line that starts at s.
uint64_t LiteralColumn(const std::string& f, uint64_t s, uint64_t pos, uint64_t tab) {
    uint64_t c = 0;
    for (uint64_t o = s; o < pos;) {
        if (f[o] == '\t') {
            c = (c / tab + 1) * tab;
            ++o;
            continue;
        }
        const TextUnit unit = NextTextUnit(std::string_view(f).substr(o, 64), false);
        if (o + unit.bytes > pos) break;
        c += unit.cells;
        o += unit.bytes;
    }
    return c;
}

Expect LiteralUtf8(const std::string& f, const LineModel& m, uint64_t line, uint64_t from, const std::string& pat,
                   bool fold) {
    const uint64_t last = f.size() - 1;
    for (;;) {
        const uint64_t s = m.starts[line - 1];
        for (uint64_t pos = s + from; pos <= last && f[pos] != '\r' && f[pos] != '\n'; ++pos) {
            if (LiteralMatch(f, pos, pat, fold) != 0) return {true, line, pos - s, LiteralColumn(f, s, pos, 8)};
        }
        if (line >= m.starts.size() || m.starts[line] >= last) return {};
        ++line;
        from = 0;
    }
}

TEST_F(Searching, FoldedSearchFindsWhatTheLiteralReadingFindsInUtf8) {
    std::mt19937 rng(17);
    const char* words[] = {"café", "CAFÉ", "Café", "straße", "STRASSE", "ss", "ß", "\u212A", "k", "K",
                           "日本", "語", "\t", " ", "e\u0301", "🎈", "\xE9", "ſ", "ﬆ", "x"};
    constexpr size_t kWords = sizeof words / sizeof words[0];
    std::string f;
    while (f.size() < 300000) {
        const unsigned r = rng() % 40;
        f += r == 0 ? "\r\n" : r == 1 ? "\n" : words[rng() % kWords];
        if (rng() % 5000 == 0) f += std::string(40000, 'y');  // lines longer than a block
    }
    f += "日本";
    const LineModel m = ModelOf(f);
    Name("f.txt", f);
    Open();
    SetBit(FileScreen);
    DrawViewerFrame();
    DrawTextView();
    for (const char* pattern : {"CAFÉ", "ss", "k", "日本", "🎈", "é", "st", "\xE9", "ß x"}) {
        for (bool fold : {true, false}) {
            SCOPED_TRACE(std::string(pattern) + (fold ? " folded" : " exact"));
            PutBit(CaseSearch, !fold);
            std::snprintf(SearchText, sizeof SearchText, "%s", pattern);
            GoTop(MoveMode::Silent, true);
            SearchFrom = 0;
            LastHitLine = 0;
            uint64_t line = 1;
            uint64_t from = 0;
            for (int n = 0; n < 12; ++n) {
                const Expect want = LiteralUtf8(f, m, line, from, pattern, fold);
                ASSERT_EQ(Search(), 0);
                if (!want.found) {
                    EXPECT_EQ(FileView.TopLine, line);
                    break;
                }
                ASSERT_EQ(FileView.TopLine, want.line) << n;
                ASSERT_EQ(SearchFrom, want.from + 1) << n;
                ASSERT_EQ(FileView.LeftColumn + HitColumn, want.column) << n;
                line = want.line;
                from = want.from + 1;
            }
        }
    }
}

}  // namespace
