// The regular-expression search: a table of patterns against a small file
// with every kind of line end, each found first from the file's start and
// as the last hit of its line, with the block scan and with PCRE2 alone; a
// hit across the window's block boundaries; a pattern that does not compile;
// and the search on the file screen (nothing moves on an invalid pattern).
#include <algorithm>
#include <string>
#include <vector>

#include "core/keyevent.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/screens.h"
#include "platform/keydecode.h"
#include "support/shot.h"
#include "support/world.h"
#include "core/settings.h"
#include "platform/console.h"
#include "screen/message.h"
#include "viewer/fileview.h"
#include "viewer/regex.h"
#include "viewer/regexfind.h"
#include "viewer_fixture.h"

namespace {

// Lines: 1 "alpha beta" (LF), 2 "Gamma 42" (CR), 3 "delta" (CR LF),
// 4 "Ärger über straße" (LF), 5 "x9 end" (no end).
const std::string kFixture = "alpha beta\nGamma 42\rdelta\r\n\xC3\x84rger \xC3\xBC" "ber stra\xC3\x9F" "e\nx9 end";

struct Case {
    const char* pattern;
    bool caseless;
    bool found;
    uint64_t line;    // 1-based line of the first hit
    uint64_t column;  // byte within that line
    uint64_t bytes;
    bool scans;       // whether the block scan takes the pattern
};

const Case kCases[] = {
    {"beta", false, true, 1, 6, 4, true},
    {"BETA", false, false, 0, 0, 0, true},
    {"BETA", true, true, 1, 6, 4, true},
    {"[0-9]+", false, true, 2, 6, 2, true},
    {"^delta$", false, true, 3, 0, 5, false},   // between a CR and a CR LF
    {"a$", false, true, 1, 9, 1, false},        // "beta" before LF (not "Gamma": its a is not last)
    {"^G", false, true, 2, 0, 1, false},        // after a LF, before a CR
    {"42$", false, true, 2, 6, 2, false},       // before a lone CR
    {"end$", false, true, 5, 3, 3, false},      // at the file's end
    {"^x", false, true, 5, 0, 1, false},        // after a LF at the last line
    {"gamma|delta", false, true, 3, 0, 5, true},
    {"gamma|delta", true, true, 2, 0, 5, true},
    {"\xC3\xA4rger", true, true, 4, 0, 6, false},   // ärger finds Ärger
    {"\xC3\x84RGER", false, false, 0, 0, 0, false},
    {"\xC3\x9C" "BER", true, true, 4, 7, 5, false}, // ÜBER finds über
    {"2.d", false, false, 0, 0, 0, false},          // "42\rdelta": never across a line end
    {"ta[\t-\r]G", false, false, 0, 0, 0, true},   // the scan's hit across a LF is not one
    {"ta\\s*G", false, false, 0, 0, 0, false},
    {"x*", false, true, 5, 0, 1, false},            // an empty match is not a hit; "x" is
    {"(?=a)", false, false, 0, 0, 0, false},        // matches only empty
    {"l(?=pha)", false, true, 1, 1, 1, false},
    {"\\bend", false, true, 5, 3, 3, false},
};

class RegexSearching : public ViewerTest {
protected:
    void TearDown() override {
        ResetRegex();
        ViewerTest::TearDown();
    }
    static std::vector<uint64_t> LineStarts(const std::string& content) { return ModelOf(content).starts; }
};

const RegexPoll kNeverStop = [](uint64_t, uint64_t) { return false; };

TEST_F(RegexSearching, PatternTableForwardAndLastInLine) {
    Name("f.txt", kFixture);
    Open();
    const std::vector<uint64_t> starts = LineStarts(kFixture);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pattern);
        ASSERT_TRUE(RegexCompile(c.pattern, c.caseless)) << MessageText;
        EXPECT_EQ(RegexScans(), c.scans);
        RegexHit hit;
        const RegexOutcome r = RegexForward(0, 0, kNeverStop, &hit);
        ASSERT_EQ(r == RegexOutcome::Hit, c.found);
        if (!c.found) continue;
        ASSERT_GE(c.line, 1u);
        EXPECT_EQ(hit.lineStart, starts[c.line - 1]);
        EXPECT_EQ(hit.linesDown, c.line - 1);
        EXPECT_EQ(hit.offset - hit.lineStart, c.column);
        EXPECT_EQ(hit.bytes, c.bytes);
        // The same hit is the last of its line before the line's end, or a
        // later one of the same line is.
        RegexHit lastHit;
        ASSERT_TRUE(RegexLastInLine(hit.lineStart, hit.offset + 1, &lastHit));
        EXPECT_EQ(lastHit.offset, hit.offset);
        EXPECT_EQ(lastHit.bytes, hit.bytes);
    }
}

TEST_F(RegexSearching, LastInLineIsTheRightmostAndForwardGoesOnFromAPlace) {
    Name("f.txt", "one two one two one\nzz one\n");
    Open();
    ASSERT_TRUE(RegexCompile("o[a-z]e", false));
    RegexHit hit;
    ASSERT_TRUE(RegexLastInLine(0, 100, &hit));
    EXPECT_EQ(hit.offset, 16u);
    ASSERT_TRUE(RegexLastInLine(0, 16, &hit));
    EXPECT_EQ(hit.offset, 8u);
    EXPECT_FALSE(RegexLastInLine(0, 0, &hit));
    // From just after the second hit of line 1 the third is next; from after
    // the third, line 2's.
    ASSERT_EQ(RegexForward(0, 9, kNeverStop, &hit), RegexOutcome::Hit);
    EXPECT_EQ(hit.offset, 16u);
    ASSERT_EQ(RegexForward(0, 17, kNeverStop, &hit), RegexOutcome::Hit);
    EXPECT_EQ(hit.offset, 23u);
    EXPECT_EQ(hit.lineStart, 20u);
    EXPECT_EQ(hit.linesDown, 1u);
}

TEST_F(RegexSearching, InvalidPatternsGiveTheLibrarysReason) {
    for (const char* p : {"a(b", "[z-a]", "x{2,1}", "\\"}) {
        SCOPED_TRACE(p);
        MessageText[0] = '\0';
        EXPECT_FALSE(RegexCompile(p, false));
        EXPECT_FALSE(RegexReady());
        EXPECT_NE(MessageText[0], '\0');
    }
    EXPECT_FALSE(RegexCompile("a(b", false));
    EXPECT_NE(std::string(MessageText).find("missing closing parenthesis"), std::string::npos) << MessageText;
}

// Hits straddling the window's blocks and the scan's stream pieces, in a
// long line and after many short ones, both with the block scan and
// without; a partial hit that PCRE2 must try again in its next piece.
TEST_F(RegexSearching, HitsAcrossBlockBoundaries) {
    struct Where {
        uint64_t at;
        const char* pattern;
    };
    std::string content;
    for (int i = 0; i < 9000; ++i) content += "short line\n";
    const uint64_t longLine = content.size();
    content += std::string(3 * BlockSize, 'x');
    content += "\n";
    // Each needle ends up across a block boundary.
    const Where needles[] = {{BlockSize - 3, "ERR(OR)?[0-9]{3}"},
                             {2 * BlockSize - 4, "E.ROR[0-9]+"},
                             {longLine + BlockSize - 2, "ERR(OR)?[0-9]{3}"},
                             {longLine + 2 * BlockSize - 5, "E.ROR[0-9]+"}};
    for (const Where& w : needles) content.replace(w.at, 8, "ERROR417");
    Name("f.txt", content);
    Open();
    for (const Where& w : needles) {
        SCOPED_TRACE(w.at);
        ASSERT_TRUE(RegexCompile(w.pattern, false));
        const uint64_t line = w.at < longLine ? w.at / 11 * 11 : longLine;
        RegexHit hit;
        // From a little before it: the scan starts at the line's start and
        // passes over the hits before the place.
        ASSERT_EQ(RegexForward(line, std::max(line, w.at - 2), kNeverStop, &hit), RegexOutcome::Hit);
        EXPECT_EQ(hit.offset, w.at);
        EXPECT_EQ(hit.bytes, 8u);
        EXPECT_EQ(hit.lineStart, line);
    }
    // From the start: the first needle, with the lines before it counted.
    ASSERT_TRUE(RegexCompile("ERR(OR)?[0-9]{3}", false));
    ASSERT_TRUE(RegexScans());
    RegexHit hit;
    ASSERT_EQ(RegexForward(0, 0, kNeverStop, &hit), RegexOutcome::Hit);
    EXPECT_EQ(hit.offset, needles[0].at);
    EXPECT_EQ(hit.linesDown, needles[0].at / 11);
    // A hit of PCRE2 alone longer than its piece: x+ from the long line's
    // start covers all of it up to the first needle.
    ASSERT_TRUE(RegexCompile("^x+", false));
    ASSERT_EQ(RegexForward(longLine, longLine, kNeverStop, &hit), RegexOutcome::Hit);
    EXPECT_EQ(hit.offset, longLine);
    EXPECT_EQ(hit.bytes, needles[2].at - longLine);
}

TEST_F(RegexSearching, ThePollStopsTheSearch) {
    std::string content;
    for (int i = 0; i < 200000; ++i) content += "line without it\n";
    Name("f.txt", content);
    Open();
    for (const char* p : {"ERR[0-9]", "^ERR"}) {
        SCOPED_TRACE(p);
        ASSERT_TRUE(RegexCompile(p, false));
        int polls = 0;
        RegexHit hit;
        EXPECT_EQ(RegexForward(0, 0, [&](uint64_t, uint64_t) { return ++polls == 2; }, &hit),
                  RegexOutcome::Stopped);
        EXPECT_EQ(polls, 2);
    }
}

// On the file screen: Alt+R turns the switch on (its indicator shows it)
// and the search finds by pattern; an invalid one leaves the view where it
// was with the library's reason.
TEST_F(RegexSearching, FileScreenSearchesByPattern) {
    Name("f.txt", "one\ntwo\nthree 33\nfour\n");
    PostKey(AltKey(SC_R));
    PostKey(Key(SC_F2));
    TypeLine("t[a-z]+ 3+$");
    QueueShot("found");
    PostKey(Key(SC_F2));
    TypeLine("a(b");
    QueueShot("invalid");
    PostKey(Key(SC_ESC));
    PostKey(Key(SC_ESC));
    ASSERT_EQ(ViewFile(), 0) << MessageText;
    EXPECT_TRUE(IsSet(RegexSearch));
    const Shot& found = Taken("found");
    EXPECT_EQ(found.topLine, 3u);
    EXPECT_EQ(found.text[0].substr(76, 1), "R");
    EXPECT_NE(found.text[12].find("Text \"t[a-z]+ 3+$\" found"), std::string::npos) << found.text[12];
    const Shot& invalid = Taken("invalid");
    EXPECT_EQ(invalid.topLine, 3u);
    EXPECT_NE(invalid.text[12].find("missing closing parenthesis"), std::string::npos) << invalid.text[12];
}

}  // namespace

namespace {

// Every hit on the page is marked, plain or by pattern: the current one in
// the hit colour, the others in the second colour, none past the right edge
// and none with the switch off; the next key takes them all away.
TEST_F(RegexSearching, EveryHitOnThePageIsMarked) {
    struct Run {
        bool regex;
        bool marks;
        const char* pattern;
    };
    const std::string text = "ab x ab\n  ab\nnone\n" + std::string(90, '-') + "ab\nAB\n";
    for (const Run& r : {Run{false, true, "ab"}, Run{true, true, "a[b]"}, Run{false, false, "ab"}}) {
        SCOPED_TRACE(r.pattern);
        static std::vector<std::vector<uint8_t>> seen;
        seen.clear();
        PutBit(RegexSearch, r.regex);
        PutBit(MarkAllHits, r.marks);
        SetBit(CaseSearch);
        Name("f.txt", text);
        // The attributes of the first cells of rows 2 to 7, after the
        // search and after the next key.
        auto look = [] {
            std::vector<uint8_t> a;
            for (uint16_t row = 2; row < 8; ++row)
                for (uint16_t c = 0; c < 8; ++c) a.push_back(HeadlessAttr(row, c));
            seen.push_back(a);
        };
        PostKey(Key(SC_F2));
        TypeLine(r.pattern);
        PostScreenTask(look);
        PostKey(Key(SC_DOWN));
        PostScreenTask(look);
        PostKey(Key(SC_ESC));
        ASSERT_EQ(ViewFile(), 0) << MessageText;
        ASSERT_EQ(seen.size(), 2u);
        const uint8_t hit = Settings.MarkColor, other = r.marks ? Settings.OtherHitColor : Settings.TextColor,
                      text_ = Settings.TextColor;
        auto at = [&](size_t shot, int row, int col) { return seen[shot][static_cast<size_t>(row * 8 + col)]; };
        // Row 0 "ab x ab": the current hit, then another.
        EXPECT_EQ(at(0, 0, 0), hit);
        EXPECT_EQ(at(0, 0, 1), hit);
        EXPECT_EQ(at(0, 0, 2), text_);
        EXPECT_EQ(at(0, 0, 5), other);
        EXPECT_EQ(at(0, 0, 6), other);
        EXPECT_EQ(at(0, 0, 7), text_);
        EXPECT_EQ(at(0, 1, 2), other);  // "  ab"
        EXPECT_EQ(at(0, 1, 3), other);
        for (int col = 0; col < 8; ++col) {
            EXPECT_EQ(at(0, 2, col), text_);  // "none"
            EXPECT_EQ(at(0, 4, col), text_);  // "AB": the case counts
            for (int row = 0; row < 6; ++row) EXPECT_EQ(at(1, row, col), text_) << row << "," << col;
        }
        ForgetHitMarks();
    }
    EXPECT_EQ(HitMarkCount, 0u);
}

}  // namespace
