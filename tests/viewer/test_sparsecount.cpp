// The line count over the holes of sparse files: the count, the last line's
// start and the index's answers are those of the same bytes written out,
// with line ends right beside holes, holes over and at the index's marks, a
// hole at the start, at the end and a file of nothing else.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/world.h"
#include "viewer/fileview.h"
#include "viewer/linecount.h"
#include "viewer/lineindex.h"
#include "viewer/openfile.h"
#include "viewer_fixture.h"

namespace {

constexpr uint64_t kPage = 4096;    // the fixture's holes are whole pages of NULs
constexpr uint64_t kSeg = 65536;    // the index's segments as a count begins
constexpr uint64_t kMiB = uint64_t{1} << 20;

struct Piece {
    uint64_t at;
    std::string bytes;
};

struct SparseCase {
    const char* name;
    uint64_t size;
    std::vector<Piece> pieces;  // on NULs; every page without a piece is a hole
};

std::string Content(const SparseCase& c) {
    std::string s(c.size, '\0');
    for (const Piece& p : c.pieces) s.replace(p.at, p.bytes.size(), p.bytes);
    return s;
}

// The count passes over holes of a whole read (kCountChunk) or longer and
// reads shorter ones as NULs.
std::vector<SparseCase> Cases() {
    constexpr uint64_t kLong = kCountChunk;
    return {
        // The CR is the page's last byte; the LF after the hole is a line end
        // of its own, not the second half of a CR LF.
        {"CR before a hole, LF after it", 2 * kPage + kLong, {{kPage - 4, "a\nb\r"}, {kPage + kLong, "\nc\r\nd"}}},
        {"CR LF across a page, then a hole",
         3 * kPage + kLong,
         {{kPage - 2, "x\r"}, {kPage, "\ny"}, {2 * kPage + kLong, "z"}}},
        // The hole runs from the mark at 64 KiB (its byte before a CR) over
        // three more marks to the one at 320 KiB, where LF CR follows.
        {"marks at a hole's start, inside and at its end",
         5 * kSeg + kPage,
         {{0, "top\n"}, {kSeg - 3, "\n\r\r"}, {5 * kSeg, "\n\rbelow\r\n"}}},
        {"a hole at the start", 2 * kMiB + kPage, {{2 * kMiB + 100, "x\r\ny\n\rz"}}},
        {"a file that ends in a hole", 3 * kMiB + 5, {{0, "one\ntwo\r\nthree\r"}, {kMiB + 7, "\r\nfour"}}},
        {"all hole", 3 * kMiB, {}},
        // A short hole before the mark at 64 KiB, then a long one.
        {"a long hole between line ends",
         2 * kMiB + 2 * kSeg,
         {{0, "first\r\n"}, {kSeg - 1, "\r"}, {kSeg + 17, "\n"}, {2 * kMiB + kSeg + 5, "\n\n\rlast"}}},
        {"short holes beside CR and LF",
         8 * kPage + kLong,
         {{kPage - 1, "\r"}, {2 * kPage, "\n"}, {4 * kPage - 1, "\r"}, {6 * kPage, "\nend\r"}, {7 * kPage + kLong, "\n"}}},
    };
}

// Line ends before each of the offsets (ascending), counted the counter's
// way (a CR just before an offset counts), and whether that byte is a CR.
struct Before {
    uint64_t ends;
    bool prevCR;
};
std::vector<Before> EndsBefore(const std::string& s, const std::vector<uint64_t>& offsets) {
    std::vector<Before> out;
    uint64_t n = 0;
    bool cr = false;
    uint64_t i = 0;
    for (uint64_t o : offsets) {
        for (; i < o; ++i) {
            const char b = s[i];
            if (b == '\r' || (b == '\n' && !cr)) ++n;
            cr = b == '\r';
        }
        out.push_back({n, cr});
    }
    return out;
}

// Offsets worth asking about: each piece's edges and the pages around them,
// the index's marks, and the file's ends.
std::vector<uint64_t> Probes(const SparseCase& c) {
    std::vector<uint64_t> at = {0, 1, c.size - 1, c.size};
    for (const Piece& p : c.pieces) {
        for (uint64_t o : {p.at, p.at + p.bytes.size(), p.at / kPage * kPage, (p.at / kPage + 1) * kPage}) {
            for (uint64_t d = 0; d < 3; ++d) at.push_back(o + d), at.push_back(o >= d ? o - d : 0);
        }
    }
    for (uint64_t m = kSeg; m <= c.size + 1; m += kSeg) at.push_back(m - 1), at.push_back(m), at.push_back(m + 1);
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    while (!at.empty() && at.back() > c.size) at.pop_back();
    return at;
}

bool KeepsHoles(const std::string& host, uint64_t size) {
    const int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const off_t hole = lseek(fd, 0, SEEK_HOLE);
    close(fd);
    return hole >= 0 && static_cast<uint64_t>(hole) < size;
}

class SparseCount : public ViewerTest {};

TEST_F(SparseCount, HolesCountAsTheSameBytesWrittenOut) {
    for (const SparseCase& c : Cases()) {
        const std::string bytes = Content(c);
        const LineModel m = ModelOf(bytes);
        const std::vector<uint64_t> probes = Probes(c);
        const std::vector<Before> before = EndsBefore(bytes, probes);
        for (bool sparse : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (sparse ? ", sparse" : ", written out"));
            if (sparse) {
                ASSERT_TRUE(NameSparse("s.txt", bytes));
                ASSERT_TRUE(KeepsHoles(tree->Host("s.txt"), c.size)) << "the file system keeps no holes";
            } else {
                Name("s.txt", bytes);
            }
            Open();
            ASSERT_TRUE(IndexComplete());
            EXPECT_EQ(LineCount.load(), m.ends);
            uint64_t last = 0;
            ASSERT_TRUE(IndexedLastLineStart(&last));
            EXPECT_EQ(last, m.starts.back());
            ExpectIndexedLineStarts(m);
            for (size_t j = 0; j < probes.size(); ++j) {
                const uint64_t o = probes[j];
                uint64_t ends = 0;
                bool cr = false;
                ASSERT_TRUE(IndexedEndsBefore(o, &ends, &cr)) << "offset " << o;
                EXPECT_EQ(ends, before[j].ends) << "offset " << o;
                EXPECT_EQ(cr, before[j].prevCR) << "offset " << o;
                ExpectIndexedLineAt(m, o);
            }
            CloseViewFile();
            WaitForLineCount();
        }
    }
}

// What the counter leaves behind for one way of reading the bytes.
struct Counted {
    std::vector<uint64_t> marks;
    unsigned shift = 0;
    CountProgress progress;
};

// Counts s in reads of at most chunk bytes, every run of NULs at least
// minHole long passed over as a hole, with the index kept to maxMarks marks.
// zeros[i] is the number of NULs from s[i] on.
Counted CountAs(const std::string& s, const std::vector<uint32_t>& zeros, uint64_t chunk, uint64_t minHole,
                size_t maxMarks) {
    IndexBegin(maxMarks);
    CountProgress p;
    const auto* data = reinterpret_cast<const uint8_t*>(s.data());
    uint64_t pos = 0;
    while (pos < s.size()) {
        if (zeros[pos] >= minHole) {
            CountHole(p, zeros[pos], pos);
            pos += zeros[pos];
            continue;
        }
        // Data up to the next hole, shorter runs of NULs taken whole.
        uint64_t end = pos;
        while (end < s.size() && end - pos < chunk && zeros[end] < minHole) end += std::max<uint64_t>(zeros[end], 1);
        end = std::min(end, pos + chunk);
        CountStretch(p, data + pos, end - pos, pos);
        pos = end;
    }
    Counted c;
    LineIndexRecord& x = LineIndex();
    c.marks = x.marks;
    c.shift = x.shift;
    c.progress = p;
    return c;
}

// Holes of any length at any offset, over marks and while the segments
// double: every mark is the mark that reading the NULs would have left.
TEST_F(SparseCount, MarksOverHolesAreTheMarksOfTheNuls) {
    for (const SparseCase& c : Cases()) {
        std::string bytes = Content(c);
        // Holes of a byte or a few, and a CR then a NUL then an LF.
        if (bytes.size() > 3 * kSeg) bytes.replace(3 * kSeg - 2, 9, std::string("\r\0\n\0\0\r\0\0\n", 9));
        std::vector<uint32_t> zeros(bytes.size() + 1, 0);
        for (size_t i = bytes.size(); i-- > 0;) zeros[i] = bytes[i] == '\0' ? zeros[i + 1] + 1 : 0;
        for (size_t maxMarks : {size_t{4}, kMaxLineMarks}) {
            SCOPED_TRACE(std::string(c.name) + ", up to " + std::to_string(maxMarks) + " marks");
            const Counted read = CountAs(bytes, zeros, 262144, ~uint64_t{0}, maxMarks);
            for (uint64_t minHole : {uint64_t{1}, uint64_t{3}, kPage}) {
                const Counted passed = CountAs(bytes, zeros, 262144, minHole, maxMarks);
                EXPECT_EQ(passed.marks, read.marks) << "holes from " << minHole;
                EXPECT_EQ(passed.shift, read.shift) << "holes from " << minHole;
                EXPECT_EQ(passed.progress.ends, read.progress.ends) << "holes from " << minHole;
                EXPECT_EQ(passed.progress.prevCR, read.progress.prevCR) << "holes from " << minHole;
                EXPECT_EQ(passed.progress.anyEnd, read.progress.anyEnd) << "holes from " << minHole;
                EXPECT_EQ(passed.progress.lastEnd, read.progress.lastEnd) << "holes from " << minHole;
            }
            if (maxMarks == 4 && c.size > 2 * kMiB) {
                EXPECT_GT(read.shift, 16u);  // the segments doubled
            }
        }
    }
}

}  // namespace
