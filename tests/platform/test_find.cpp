// Directory searches on a small fixture tree: records, attributes, sizes and
// stamps, "." and "..", the attribute mask, patterns and handles.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/files.h"
#include "support/fixture_tree.h"

namespace {

// The tests run directory searches and path queries against a small tree that the fixture builds
// anew for each test. Search drives one enumeration from DosFindFirst through DosFindNext to
// DosFindClose, checks the count and end codes on the way, and hands back the records for the
// tests to compare. Tests about handles, and those on DosQueryPathInfo, make the calls directly.
// The drive table is shared state outside the fixture, so it is reset before and after each test,
// and a test that needs drive T: maps it itself.
constexpr uint32_t kAll = FILE_DIRECTORY | FILE_HIDDEN | FILE_SYSTEM;
// Larger than 32 bits can hold: a size cut to 32 bits would come out as 2 GiB (6 mod 4), so the
// comparison would fail.
constexpr uint64_t kSixGiB = 6ull << 30;

struct Found {
    // Names in the order the search returned them, so a name delivered twice would show up twice
    // here but only once in rec.
    std::vector<std::string> order;
    // Looking up an absent name with [] inserts a value-initialised record, so tests for absence
    // use count() instead.
    std::map<std::string, FILEFINDBUF3> rec;
};

// Runs a whole search; rc is the code of the first call.
Found Search(const std::string& pattern, uint32_t attr, APIRET* rc = nullptr) {
    Found f;
    HDIR h = HDIR_CREATE;
    FILEFINDBUF3 buf;
    // Goes in as the number of records wanted and comes back as the number delivered, which is why
    // the loop sets it to 1 again before each DosFindNext.
    uint32_t count = 1;
    APIRET r = DosFindFirst(pattern.c_str(), &h, attr, &buf, sizeof buf, &count, FIL_STANDARD);
    if (rc) *rc = r;
    if (r != NO_ERROR) {
        // A failed first call must report no records. There is nothing to close on this path, so
        // the function returns at once.
        EXPECT_EQ(count, 0u);
        return f;
    }
    do {
        EXPECT_EQ(count, 1u);
        EXPECT_EQ(buf.cchName, strlen(buf.achName));
        f.order.push_back(buf.achName);
        // The record is copied because the next call overwrites buf.
        f.rec[buf.achName] = buf;
        count = 1;
    } while ((r = DosFindNext(h, &buf, sizeof buf, &count)) == NO_ERROR);
    // The loop ends on any error; only running out of entries is a proper end.
    EXPECT_EQ(r, ERROR_NO_MORE_FILES);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(DosFindClose(h), NO_ERROR);
    return f;
}

// Sorts a copy by byte value, so tests need not depend on the order in which the host lists a
// directory. Dots come first, then capitals, then small letters: ".hidden", "README", "a.txt".
std::vector<std::string> Names(const Found& f) {
    std::vector<std::string> n = f.order;
    std::sort(n.begin(), n.end());
    return n;
}

class Find : public ::testing::Test {
protected:
    void SetUp() override {
        DrivesReset();
        t.Dir("sub");
        t.File("sub/inner.txt", "in");
        t.File("a.txt", "hello");
        t.File("abc");
        t.File("ac");
        t.File("abbc");
        t.File("README", "read me");
        t.File("readme.md");
        t.File("ro.txt", "r");
        t.Mode("ro.txt", 0444);
        t.File(".hidden", "h");
        t.Link("linkdir", "sub");
        t.Link("broken", "nowhere/at/all");
        t.Sized("big.bin", static_cast<off_t>(kSixGiB));
        t.File("old.txt", "o", LocalTime(1975, 6, 1, 12, 0, 0));
        // The odd second matters: stamps count in steps of two seconds, so 9 is stored as 4.
        t.File("new.txt", "n", LocalTime(2021, 3, 4, 5, 6, 9));
    }
    void TearDown() override { DrivesReset(); }
    // The pattern is appended after the conversion of the root, so its wildcards and backslashes
    // reach the search exactly as the test wrote them.
    std::string Pattern(const std::string& p) const { return t.Kalvo("") + "\\" + p; }
    FixtureTree t;
};

TEST_F(Find, RecordsCarryAttributesSizesAndStamps) {
    Found f = Search(Pattern("*.*"), kAll);
    // Guards the two index accesses below; a shorter list would be read past its end.
    ASSERT_GE(f.order.size(), 2u);
    EXPECT_EQ(f.order[0], ".");
    EXPECT_EQ(f.order[1], "..");
    EXPECT_EQ(Names(f), (std::vector<std::string>{".", "..", ".hidden", "README", "a.txt", "abbc", "abc",
                                                 "ac", "big.bin", "broken", "linkdir", "new.txt",
                                                 "old.txt", "readme.md", "ro.txt", "sub"}));
    EXPECT_EQ(f.rec["."].attrFile, FILE_DIRECTORY);
    EXPECT_EQ(f.rec[".."].attrFile, FILE_DIRECTORY);
    EXPECT_EQ(f.rec["sub"].attrFile, FILE_DIRECTORY);
    // A directory reports size 0, whatever size the host gives for it.
    EXPECT_EQ(f.rec["sub"].cbFile, 0u);
    EXPECT_EQ(f.rec["linkdir"].attrFile, FILE_DIRECTORY);  // a link to a directory is one
    EXPECT_EQ(f.rec["a.txt"].attrFile, FILE_NORMAL);
    EXPECT_EQ(f.rec["a.txt"].cbFile, 5u);
    EXPECT_EQ(f.rec["ro.txt"].attrFile, FILE_READONLY);  // owner may not write, even as root
    EXPECT_EQ(f.rec[".hidden"].attrFile, FILE_HIDDEN);
    // A broken link is a plain file with the link's own data.
    EXPECT_EQ(f.rec["broken"].attrFile, FILE_NORMAL);
    EXPECT_EQ(f.rec["broken"].cbFile, strlen("nowhere/at/all"));
    // 64-bit sizes; the sparse file takes (almost) no room.
    EXPECT_EQ(f.rec["big.bin"].cbFile, kSixGiB);
    // The limit is 1 MiB against a length of 6 GiB, so the allocated size has to come from the
    // blocks in use and not from the length.
    EXPECT_LT(f.rec["big.bin"].cbFileAlloc, 1u << 20);
    EXPECT_EQ(f.rec["a.txt"].cbFileAlloc % 512, 0u);

    // Stays valid while "new.txt" is looked up below, since a map insertion doesn't move existing
    // elements.
    const FILEFINDBUF3& old = f.rec["old.txt"];  // before 1980: 1980-01-01 00:00
    EXPECT_EQ(old.fdateLastWrite.year, 0);
    EXPECT_EQ(old.fdateLastWrite.month, 1);
    EXPECT_EQ(old.fdateLastWrite.day, 1);
    EXPECT_EQ(old.ftimeLastWrite.hours, 0);
    EXPECT_EQ(old.ftimeLastWrite.minutes, 0);
    EXPECT_EQ(old.ftimeLastWrite.twosecs, 0);
    const FILEFINDBUF3& nw = f.rec["new.txt"];  // local time, years since 1980 (not re-based)
    EXPECT_EQ(nw.fdateLastWrite.year, 2021 - 1980);
    EXPECT_EQ(nw.fdateLastWrite.month, 3);
    EXPECT_EQ(nw.fdateLastWrite.day, 4);
    EXPECT_EQ(nw.ftimeLastWrite.hours, 5);
    EXPECT_EQ(nw.ftimeLastWrite.minutes, 6);
    EXPECT_EQ(nw.ftimeLastWrite.twosecs, 4);
}

TEST_F(Find, DotEntriesInSubdirectoriesButNotAtADriveRoot) {
    Found sub = Search(Pattern("sub\\*.*"), kAll);
    // The exact order can be compared here because the two dot entries come first and only one
    // other name follows.
    EXPECT_EQ(sub.order, (std::vector<std::string>{".", "..", "inner.txt"}));
    Found viaLink = Search(Pattern("linkdir\\*"), kAll);
    EXPECT_EQ(viaLink.order, (std::vector<std::string>{".", "..", "inner.txt"}));

    ASSERT_TRUE(DrivesInit(("T=" + t.root).c_str(), nullptr));
    Found root = Search("T:\\*.*", kAll);
    EXPECT_EQ(root.rec.count("."), 0u);
    EXPECT_EQ(root.rec.count(".."), 0u);
    // Shows that the root search did list entries, so the missing dot entries are not just the
    // result of an empty search.
    EXPECT_EQ(root.rec.count("sub"), 1u);
    EXPECT_EQ(Search("T:\\sub\\*.*", kAll).order, (std::vector<std::string>{".", "..", "inner.txt"}));
    // Drive-relative search in the drive's current directory.
    SetDriveCurrentDir('T', "\\sub");
    EXPECT_EQ(Search("T:*.*", kAll).order, (std::vector<std::string>{".", "..", "inner.txt"}));
}

TEST_F(Find, MaskFiltersHiddenSystemAndDirectories) {
    // The value is stored as text without its terminating null, hence length 4. 0x24 is 0x20
    // (archive) plus 0x04 (system).
    ASSERT_EQ(setxattr(t.Host("abc").c_str(), "user.DOSATTRIB", "0x24", 4, 0), 0);  // system + archive
    ASSERT_EQ(setxattr(t.Host("ac").c_str(), "user.DOSATTRIB", "0x2", 3, 0), 0);    // hidden, no dot
    Found all = Search(Pattern("*"), kAll);
    EXPECT_EQ(all.rec["abc"].attrFile, FILE_SYSTEM | FILE_ARCHIVED);
    EXPECT_EQ(all.rec["ac"].attrFile, FILE_HIDDEN);

    // Without FILE_DIRECTORY the dot entries and the link to a directory drop out along with
    // "sub", while the broken link stays because it counts as a file.
    Found files = Search(Pattern("*"), FILE_HIDDEN | FILE_SYSTEM);
    for (const char* dir : {".", "..", "sub", "linkdir"}) EXPECT_EQ(files.rec.count(dir), 0u) << dir;
    EXPECT_EQ(files.rec.count("abc"), 1u);
    EXPECT_EQ(files.rec.count("broken"), 1u);

    Found plain = Search(Pattern("*"), 0);
    for (const char* n : {".hidden", "ac", "abc", "sub"}) EXPECT_EQ(plain.rec.count(n), 0u) << n;
    EXPECT_EQ(plain.rec.count("ro.txt"), 1u);  // read-only and archive are always included

    // Only the system bit is left out of the mask, so "abc" disappears although its archive bit
    // alone would not exclude it.
    Found noSystem = Search(Pattern("*"), FILE_HIDDEN | FILE_DIRECTORY);
    EXPECT_EQ(noSystem.rec.count("abc"), 0u);
    EXPECT_EQ(noSystem.rec.count(".hidden"), 1u);
}

TEST_F(Find, PatternsMatchCaseSensitively) {
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    // Expected names are in the byte order that Names() produces. "?" takes exactly one character,
    // so "a?c" finds "abc" but neither "ac" nor "abbc", while "*" may also match nothing, so "a*c"
    // finds all three.
    const Case cases[] = {
        {"*.txt", {"a.txt", "new.txt", "old.txt", "ro.txt"}},
        {"a?c", {"abc"}},
        {"a*c", {"abbc", "abc", "ac"}},
        {"README.", {"README"}},      // trailing dot: no extension
        {"README.*", {"README"}},     // ".*" also matches a name without a dot
        {"readme.*", {"readme.md"}},  // case counts
        {"*.MD", {}},
        {"a.txt", {"a.txt"}},  // no wildcard: that one name
        {"A.TXT", {}},
        {".*", {".", "..", ".hidden"}},
        {"*.", {".", "..", "README", "abbc", "abc", "ac", "broken", "linkdir", "sub"}},
        {"sub", {"sub"}},
        {"broken", {"broken"}},
    };
    for (const auto& c : cases) {
        APIRET rc;
        Found f = Search(Pattern(c.pattern), kAll, &rc);
        // A pattern without a match already fails on the first call, with the code that otherwise
        // ends a search.
        EXPECT_EQ(rc, c.names.empty() ? ERROR_NO_MORE_FILES : NO_ERROR) << c.pattern;
        EXPECT_EQ(Names(f), c.names) << c.pattern;
    }
}

TEST_F(Find, ErrorsAndHandles) {
    APIRET rc;
    Search(Pattern("missing\\*.*"), kAll, &rc);
    EXPECT_EQ(rc, ERROR_PATH_NOT_FOUND);
    Search(Pattern("a.txt\\*.*"), kAll, &rc);
    EXPECT_EQ(rc, ERROR_PATH_NOT_FOUND);
    Search("Q:\\*.*", kAll, &rc);
    EXPECT_EQ(rc, ERROR_INVALID_DRIVE);
    // The directory exists, and its dot entries don't match "*.txt", so the result is "no more
    // files" and not "path not found".
    t.Dir("empty");
    Search(Pattern("empty\\*.txt"), kAll, &rc);
    EXPECT_EQ(rc, ERROR_NO_MORE_FILES);

    FILEFINDBUF3 buf;
    uint32_t count = 1;
    EXPECT_EQ(DosFindNext(12345, &buf, sizeof buf, &count), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosFindClose(12345), ERROR_INVALID_HANDLE);
    // Neither a request for a new handle nor the system handle nor one that an earlier call
    // returned, so the search is refused.
    HDIR bad = 77;
    EXPECT_EQ(DosFindFirst(Pattern("*").c_str(), &bad, kAll, &buf, sizeof buf, &count, FIL_STANDARD),
              ERROR_INVALID_HANDLE);

    // Two created handles run side by side.
    HDIR h1 = HDIR_CREATE, h2 = HDIR_CREATE;
    ASSERT_EQ(DosFindFirst(Pattern("sub\\*").c_str(), &h1, kAll, &buf, sizeof buf, &count, 1), NO_ERROR);
    ASSERT_EQ(DosFindFirst(Pattern("a?c").c_str(), &h2, kAll, &buf, sizeof buf, &count, 1), NO_ERROR);
    EXPECT_NE(h1, h2);
    EXPECT_NE(h1, HDIR_SYSTEM);
    // Both searches share buf, so it now holds the first match of h2. The "." that h1 found has
    // been overwritten.
    EXPECT_STREQ(buf.achName, "abc");
    // h1 goes on from its own position, after ".", although h2 was started in between.
    ASSERT_EQ(DosFindNext(h1, &buf, sizeof buf, &count), NO_ERROR);
    EXPECT_STREQ(buf.achName, "..");
    EXPECT_EQ(DosFindNext(h2, &buf, sizeof buf, &count), ERROR_NO_MORE_FILES);
    // An exhausted handle stays open: asking again repeats the same code instead of reporting an
    // invalid handle, and it still has to be closed.
    EXPECT_EQ(DosFindNext(h2, &buf, sizeof buf, &count), ERROR_NO_MORE_FILES);
    EXPECT_EQ(DosFindClose(h1), NO_ERROR);
    EXPECT_EQ(DosFindClose(h2), NO_ERROR);

    // A new search on the system handle replaces the one before it.
    HDIR s = HDIR_SYSTEM;
    ASSERT_EQ(DosFindFirst(Pattern("sub\\*").c_str(), &s, kAll, &buf, sizeof buf, &count, 1), NO_ERROR);
    s = HDIR_SYSTEM;
    ASSERT_EQ(DosFindFirst(Pattern("*.md").c_str(), &s, kAll, &buf, sizeof buf, &count, 1), NO_ERROR);
    EXPECT_EQ(s, HDIR_SYSTEM);
    EXPECT_STREQ(buf.achName, "readme.md");
    // "readme.md" was the only match. Had the search in "sub" survived, this call would deliver
    // its next entry.
    EXPECT_EQ(DosFindNext(HDIR_SYSTEM, &buf, sizeof buf, &count), ERROR_NO_MORE_FILES);
    EXPECT_EQ(DosFindClose(HDIR_SYSTEM), NO_ERROR);
}

TEST_F(Find, PathInfoOfFilesDirectoriesAndNames) {
    FILESTATUS3 fs;
    ASSERT_EQ(DosQueryPathInfo(t.Kalvo("linkdir").c_str(), FIL_STANDARD, &fs, sizeof fs), NO_ERROR);
    EXPECT_EQ(fs.attrFile, FILE_DIRECTORY);
    ASSERT_EQ(DosQueryPathInfo(t.Kalvo("big.bin").c_str(), FIL_STANDARD, &fs, sizeof fs), NO_ERROR);
    EXPECT_EQ(fs.cbFile, kSixGiB);
    ASSERT_EQ(DosQueryPathInfo(t.Kalvo(".hidden").c_str(), FIL_STANDARD, &fs, sizeof fs), NO_ERROR);
    EXPECT_EQ(fs.attrFile, FILE_HIDDEN);
    ASSERT_EQ(DosQueryPathInfo(t.Kalvo("broken").c_str(), FIL_STANDARD, &fs, sizeof fs), NO_ERROR);
    EXPECT_EQ(fs.attrFile, FILE_NORMAL);
    // A missing last component gives "file not found", whereas a missing directory before it, as
    // in the next check, gives "path not found".
    EXPECT_EQ(DosQueryPathInfo(t.Kalvo("nothing").c_str(), FIL_STANDARD, &fs, sizeof fs), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosQueryPathInfo(t.Kalvo("nodir/x").c_str(), FIL_STANDARD, &fs, sizeof fs), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosQueryPathInfo("Q:\\x", FIL_STANDARD, &fs, sizeof fs), ERROR_INVALID_DRIVE);

    // A bare drive and "X:." name that drive's current directory.
    ASSERT_TRUE(DrivesInit(("T=" + t.root).c_str(), nullptr));
    SetDriveCurrentDir('T', "\\sub");
    for (const char* bare : {"T:", "T:."}) {
        ASSERT_EQ(DosQueryPathInfo(bare, FIL_STANDARD, &fs, sizeof fs), NO_ERROR) << bare;
        EXPECT_EQ(fs.attrFile, FILE_DIRECTORY) << bare;
    }
    char name[260];
    // Starts from the current directory \sub: ".." leads to the root, "sub" back down, and "."
    // changes nothing.
    ASSERT_EQ(DosQueryPathInfo("T:..\\sub\\.\\inner.txt", FIL_QUERYFULLNAME, name, sizeof name), NO_ERROR);
    EXPECT_STREQ(name, "T:\\sub\\inner.txt");
    // The full name is worked out from the text and the current directory; the path need not
    // exist.
    ASSERT_EQ(DosQueryPathInfo("T:not\\there", FIL_QUERYFULLNAME, name, sizeof name), NO_ERROR);
    EXPECT_STREQ(name, "T:\\sub\\not\\there");
    // "T:\sub" has six characters and needs a seventh byte for the terminating null, so a buffer
    // of 6 is just too small.
    EXPECT_EQ(DosQueryPathInfo("T:\\sub", FIL_QUERYFULLNAME, name, 6), ERROR_BUFFER_OVERFLOW);
}

}  // namespace
