// The line scans, the line count and the line index against the rules, on
// files with every kind of line end, ends across block, counting-chunk and
// index-segment boundaries, a file one byte into a new block, an empty file
// and a file without line ends.
#include <algorithm>
#include <random>
#include <string>

#include "support/world.h"
#include "viewer/fileview.h"
#include "viewer/linecount.h"
#include "viewer/lineindex.h"
#include "viewer/linescan.h"
#include "viewer/window.h"
#include "viewer_fixture.h"

namespace {

// Text of n bytes whose line ends are of every kind, denser at the seams.
std::string Mixed(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, 'x');
    for (size_t i = 0; i < n; ++i) {
        const unsigned r = rng() % 40;
        s[i] = r == 0 ? '\r' : r == 1 ? '\n' : r == 2 ? '\t' : static_cast<char>('a' + r % 26);
    }
    return s;
}

// Puts a line end of the given text at offset at (overwriting).
void Put(std::string& s, size_t at, const std::string& text) { s.replace(at, text.size(), text); }

struct ScanCase {
    const char* name;
    std::string content;
};

std::vector<ScanCase> Cases() {
    std::vector<ScanCase> cases;
    cases.push_back({"crlf", "one\r\ntwo\r\n\r\nfour\r\n"});
    cases.push_back({"lf", "one\ntwo\n\nfour"});
    cases.push_back({"cr", "one\rtwo\r\rfour\r"});
    cases.push_back({"lfcr", "one\n\rtwo\n\r\n\rend"});
    cases.push_back({"starts with ends", "\r\n\n\r\rx\n"});
    cases.push_back({"no line end", std::string(100, 'z')});
    cases.push_back({"empty", ""});
    cases.push_back({"last line one byte", "abc\nx"});
    cases.push_back({"ends with two", "abc\n\n"});
    {
        // CR LF split by the block boundary, and by the counting chunk.
        std::string s = Mixed(3 * BlockSize + 500, 7);
        Put(s, BlockSize - 1, "\r\n");
        Put(s, 2 * BlockSize - 1, "\n\r");
        Put(s, 3 * BlockSize - 2, "\r\r\n");
        cases.push_back({"block seams", s});
    }
    {
        // CR LF split by the counter's reads (each twice the one before, up
        // to its buffer) and by the first index segment.
        std::string s = Mixed(300000, 8);
        size_t seam = 0;
        for (size_t chunk = kFirstCountChunk; seam + chunk < s.size(); chunk = std::min(chunk * 2, kCountChunk)) {
            seam += chunk;
            Put(s, seam - 1, "\r\n");
        }
        Put(s, 65535, "\r\n");
        cases.push_back({"chunk seams", s});
    }
    {
        // 31,744 x 2 + 1 bytes: the last byte is the first of block 2.
        std::string s(2 * BlockSize + 1, 'y');
        Put(s, 100, "\n");
        Put(s, 2 * BlockSize - 1, "\n");
        cases.push_back({"one byte into a block", s});
        std::string t(2 * BlockSize + 1, 'y');
        Put(t, 2 * BlockSize, "\n");
        cases.push_back({"line end alone in a block", t});
    }
    return cases;
}

class Scans : public ViewerTest {};

TEST_F(Scans, NextAndPreviousLineStartsFollowTheRules) {
    for (const ScanCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Name("f.txt", c.content);
        Open();
        const LineModel m = ModelOf(c.content);
        const uint64_t last = FileView.LastOffset;
        EXPECT_EQ(LineCount.load(), m.ends);
        EXPECT_EQ(LastLineStart(), m.starts.back());
        for (size_t k = 0; k < m.starts.size(); ++k) {
            uint64_t got = 0;
            const ScanResult next = NextLineStart(m.starts[k], &got);
            // The top never starts on the last byte or past it.
            if (k + 1 < m.starts.size() && m.starts[k + 1] < last) {
                ASSERT_EQ(next, ScanResult::Found) << "line " << k + 1;
                EXPECT_EQ(got, m.starts[k + 1]) << "line " << k + 1;
            } else {
                EXPECT_EQ(next, ScanResult::None) << "line " << k + 1;
            }
            const ScanResult prev = PrevLineStart(m.starts[k], &got);
            if (k == 0) {
                EXPECT_EQ(prev, ScanResult::None);
            } else {
                ASSERT_EQ(prev, ScanResult::Found) << "line " << k + 1;
                EXPECT_EQ(got, m.starts[k - 1]) << "line " << k + 1;
            }
        }
        ResetWorld();
        tree = std::make_unique<FixtureTree>();
    }
}

TEST_F(Scans, TheIndexFindsEveryLineAndTheLineOfEveryOffset) {
    for (const ScanCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Name("f.txt", c.content);
        Open();
        const LineModel m = ModelOf(c.content);
        ASSERT_TRUE(IndexComplete());
        ExpectIndexedLineStarts(m);
        for (uint64_t o = 0; o <= c.content.size(); o += 1 + o / 50) ExpectIndexedLineAt(m, o);
        ResetWorld();
        tree = std::make_unique<FixtureTree>();
    }
}

TEST_F(Scans, IndexStaysExactWhenItsSegmentsDouble) {
    // 1.2 MB of short lines with a cap of four marks: the segments double
    // four times while counting.
    std::string s = Mixed(1200000, 9);
    Name("f.txt", s);
    Open();
    const LineModel m = ModelOf(s);
    IndexBegin(4);
    CountProgress p;
    for (size_t at = 0; at < s.size(); at += kCountChunk) {
        const size_t n = std::min<size_t>(kCountChunk, s.size() - at);
        CountStretch(p, reinterpret_cast<const uint8_t*>(s.data()) + at, n, at);
    }
    IndexFinish(true, p.lastEnd + 1);
    EXPECT_EQ(p.ends, m.ends);
    EXPECT_GE(LineIndex().shift, 19u);
    EXPECT_LE(LineIndex().marks.size(), 4u);
    for (size_t k = 0; k < m.starts.size(); k += 97) {
        uint64_t start = 0;
        ASSERT_TRUE(IndexedLineStart(k + 1, &start));
        ASSERT_EQ(start, m.starts[k]) << "line " << k + 1;
    }
}

TEST_F(Scans, EmptyFileReadsAsOneNul) {
    Name("empty.txt", "");
    Open();
    EXPECT_EQ(FileView.FileSize, 0u);
    EXPECT_EQ(FileView.LastOffset, 0u);
    EXPECT_EQ(ByteAt(0), 0);
    EXPECT_EQ(LineCount.load(), 0u);
}

}  // namespace
