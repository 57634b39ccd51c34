// The abbreviations of paths in messages and the split of names into base
// name and extension (the general one, the current entry's, the sort's).
#include <gtest/gtest.h>

#include <string>

#include "dirmodel/currentpath.h"
#include "dirmodel/pathtext.h"
#include "dirmodel/sortcompare.h"

namespace {

// The letters run in a cycle, so a tail cut one position too early or too late gives a different
// text. They are plain ASCII, so here bytes, characters and cells are the same count.
std::string Repeat(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

TEST(AbbreviatePath, ShortAndLongFormsAtTheirLimits) {
    struct Case {
        size_t length;
        bool shortWhole, longWhole;
    };
    // Up to 18 cells the short form is the whole path, and up to 50 the long form is. Beyond that
    // a form is three dots plus the last 16 or 48 cells. Length 19 thus gives 3 + 16 = 19 cells,
    // and 51 gives 3 + 48 = 51.
    for (Case c : {Case{0, true, true}, Case{18, true, true}, Case{19, false, true}, Case{50, false, true},
                   Case{51, false, false}, Case{255, false, false}}) {
        const std::string text = Repeat(c.length);
        char shortForm[kShortPathSize], longForm[kLongPathSize];
        AbbreviatePath(text.c_str(), shortForm, longForm);
        // The tail is taken only for a path known to be cut: for length 0, size() - 16 would wrap
        // round and substr would throw.
        const std::string expectShort = c.shortWhole ? text : "..." + text.substr(text.size() - 16);
        const std::string expectLong = c.longWhole ? text : "..." + text.substr(text.size() - 48);
        EXPECT_EQ(shortForm, expectShort) << c.length;
        EXPECT_EQ(longForm, expectLong) << c.length;
    }
}

TEST(AbbreviatePath, CountsCellsAndNeverCutsACharacter) {
    struct Case {
        std::string path;
        std::string shortForm, longForm;
    };
    // Each of these characters takes three bytes and two cells, so the offsets below are character
    // counts times 3. With an "a" behind them, seven wide characters and the "a" make 15 cells; an
    // eighth would make 17, so 13 are dropped.
    const std::string wide20 = [] {
        std::string s;
        for (int i = 0; i < 20; ++i) s += "語";
        return s;
    }();
    std::string e15;
    for (int i = 0; i < 15; ++i) e15 += "é";
    const std::string x15(15, 'x');
    const Case cases[] = {
        // 18 cells of which 15 accented letters (33 bytes) stay whole.
        {"C:\\" + e15, "C:\\" + e15, "C:\\" + e15},
        // 20 wide characters, 40 cells: the short form keeps 8 of them (16 cells).
        {wide20, "..." + wide20.substr(12 * 3), wide20},
        // A wide character that 16 cells would cut goes whole.
        {wide20 + "a", "..." + wide20.substr(13 * 3) + "a", wide20 + "a"},
        // A combining mark stays with its letter: 19 cells.
        {"C:\\" + x15 + "e\u0301", "..." + x15 + "e\u0301", "C:\\" + x15 + "e\u0301"},
    };
    for (const Case& c : cases) {
        char shortForm[kShortPathSize], longForm[kLongPathSize];
        AbbreviatePath(c.path.c_str(), shortForm, longForm);
        EXPECT_EQ(shortForm, c.shortForm) << c.path;
        EXPECT_EQ(longForm, c.longForm) << c.path;
    }
}

// The path has 31 cells, between the two limits: the long form keeps it whole and the short form
// cuts it to its last 16. A null pointer stands for the form that is not wanted.
TEST(AbbreviatePath, EitherOutputMayBeLeftOut) {
    char longForm[kLongPathSize] = "unchanged";
    AbbreviatePath("C:\\a\\rather\\long\\directory\\name", nullptr, longForm);
    EXPECT_STREQ(longForm, "C:\\a\\rather\\long\\directory\\name");
    char shortForm[kShortPathSize];
    AbbreviatePath("C:\\a\\rather\\long\\directory\\name", shortForm, nullptr);
    EXPECT_STREQ(shortForm, "...g\\directory\\name");
}

// In every row base and ext joined give the name back, the dot belonging to ext. The rules part at
// a leading dot that is also the last one: ".profile" is all extension in general, but all base
// name for the current entry.
TEST(SplitExt, GeneralAndCurrentEntryRules) {
    struct Case {
        const char* name;
        bool currentEntry;
        const char *base, *ext, *extNoDot;
    };
    const Case cases[] = {
        {"README", false, "README", "", ""},
        {"README.", false, "README", ".", ""},
        {"a.b.c", false, "a.b", ".c", "c"},
        {".profile", false, "", ".profile", "profile"},
        {"..", false, ".", ".", ""},
        {"REPORT.TXT", false, "REPORT", ".TXT", "TXT"},
        {"README", true, "README", "", ""},
        {"README.", true, "README", ".", ""},
        {"a.b.c", true, "a.b", ".c", "c"},
        {".profile", true, ".profile", "", ""},
        {".config.old", true, ".config", ".old", "old"},
        {"", false, "", "", ""},
    };
    for (const Case& c : cases) {
        char base[kPathSize], ext[kPathSize], extNoDot[kPathSize];
        SplitExt(c.name, base, ext, extNoDot, c.currentEntry);
        EXPECT_STREQ(base, c.base) << c.name << " " << c.currentEntry;
        EXPECT_STREQ(ext, c.ext) << c.name << " " << c.currentEntry;
        EXPECT_STREQ(extNoDot, c.extNoDot) << c.name << " " << c.currentEntry;
    }
}

// The sort's split differs from SplitExt: the extension comes without its dot, and a trailing dot
// is dropped from both parts, so "README." and "README" give the same pair. Letter case is kept
// here; folding is left to the comparisons.
TEST(SortNameParts, TrailingDotLeadingDotAndLastDot) {
    struct Case {
        const char *name, *base, *ext;
    };
    const Case cases[] = {
        {"README", "README", ""}, {"README.", "README", ""}, {"a.b.c", "a.b", "c"},
        {".profile", ".profile", ""}, {"..", ".", ""}, {"A.B.C", "A.B", "C"}, {".", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SortBaseName(c.name), c.base) << c.name;
        EXPECT_EQ(SortExtension(c.name), c.ext) << c.name;
    }
}

// Four bytes hold three characters and the terminator. A longer text is cut to fit, still
// terminated, and the false result is how a caller learns of the cut.
TEST(CopyText, CutsToTheBufferAndSaysSo) {
    char buf[4];
    EXPECT_TRUE(CopyText(buf, sizeof buf, "abc"));
    EXPECT_STREQ(buf, "abc");
    EXPECT_FALSE(CopyText(buf, sizeof buf, "abcd"));
    EXPECT_STREQ(buf, "abc");
}

}  // namespace
