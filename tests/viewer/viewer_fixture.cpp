// The file screen tests' shared fixture.
#include "viewer_fixture.h"

#include "core/keyevent.h"
#include "core/messagetext.h"
#include "core/utf8text.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/pathtext.h"
#include "platform/keydecode.h"
#include "support/world.h"
#include "viewer/linecount.h"
#include "viewer/lineindex.h"
#include "viewer/openfile.h"
#include "viewer/window.h"

// Gives the viewer tests a fresh world, a named file to open, posted keys and an independent check
// of the line index. ModelOf works out line starts straight from the content, and the two Expect
// functions compare the index's answers with that model. A test names a file first, because Open
// takes no path and relies on the one set in CurrentPath.
LineModel ModelOf(const std::string& s) {
    LineModel m;
    m.starts.push_back(0);
    for (size_t i = 0; i < s.size(); ++i) {
        // Stepping onto the LF makes CR LF one line end: "a\r\nb" gives starts 0 and 3, ends 1.
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        if (s[i] == '\r' || s[i] == '\n') {
            ++m.ends;
            // Content that ends in a line end gets a last start equal to its size.
            m.starts.push_back(i + 1);
        }
    }
    return m;
}

void ExpectIndexedLineStarts(const LineModel& m) {
    for (size_t k = 0; k < m.starts.size(); ++k) {
        uint64_t start = 0;
        ASSERT_TRUE(IndexedLineStart(k + 1, &start)) << "line " << k + 1;
        EXPECT_EQ(start, m.starts[k]) << "line " << k + 1;
    }
}

void ExpectIndexedLineAt(const LineModel& m, uint64_t offset) {
    uint64_t line = 0;
    uint64_t start = 0;
    ASSERT_TRUE(IndexedLineAt(offset, &line, &start)) << "offset " << offset;
    // The last line that starts at or before offset.
    const auto after = std::upper_bound(m.starts.begin(), m.starts.end(), offset);
    EXPECT_EQ(line, static_cast<uint64_t>(after - m.starts.begin())) << "offset " << offset;
    EXPECT_EQ(start, *(after - 1)) << "offset " << offset;
}

void ViewerTest::SetUp() {
    ResetWorld();
    ResetShots();
    tree = std::make_unique<FixtureTree>();
}

void ViewerTest::TearDown() {
    ResetWorld();
    tree.reset();
}

void ViewerTest::NameExisting(const std::string& rel) {
    CurrentPathRecord& cp = CurrentPath;
    const std::string full = tree->Kalvo(rel);
    CopyText(cp.fullPath, sizeof cp.fullPath, full);
    CopyText(cp.drive, sizeof cp.drive, full.substr(0, 2));
    const size_t slash = full.rfind('\\');
    CopyText(cp.dir, sizeof cp.dir, full.substr(2, slash - 2));
    SplitExt(full.substr(slash + 1).c_str(), cp.fname, cp.ext, nullptr);
    RefreshPathAbbreviations();
}

void ViewerTest::Name(const std::string& rel, const std::string& content) {
    tree->File(rel, content);
    NameExisting(rel);
}

bool ViewerTest::NameSparse(const std::string& rel, const std::string& content) {
    const bool written = tree->Sparse(rel, content);
    NameExisting(rel);
    return written;
}

void ViewerTest::Open() {
    // A failed ASSERT leaves only Open; the calling test runs on.
    ASSERT_EQ(OpenViewFile(), 0) << MessageText;
    ASSERT_EQ(ReadFirst(), 0);
    WaitForLineCount();
}

KBDKEYINFO Key(uint8_t scan) { return ScanKey(scan); }

KBDKEYINFO Typed(char c) { return CharKey(c); }

void TypeLine(const std::string& text) {
    for (size_t pos = 0; pos < text.size();) {
        char32_t u = 0;
        // Zero stands for ASCII and for bytes that do not decode; either way one byte is posted as
        // it is, so the loop always advances.
        const size_t n = static_cast<uint8_t>(text[pos]) < 0x80 ? 0 : DecodeUtf8(text.substr(pos), &u);
        if (n == 0) {
            PostKey(CharKey(text[pos++]));
            continue;
        }
        // A character beyond ASCII as the key decoder makes it.
        KBDKEYINFO k = MakeKey(0, 0, false, 0, 1);
        k.uchar = u;
        PostKey(k);
        pos += n;
    }
    PostKey(MakeKey(0x0D, SC_ENTER, false, 0, 1));
}

void PostWaitForCount() { PostScreenTask(WaitForLineCount); }
