// Reading directories into the DirList on fixture trees: what is listed
// (never ".", ".." except in a drive's root, hidden files, drives last), the
// records (names as the host has them, re-based years, 64-bit sizes), the
// paging after a re-read, the failures, a directory above 32,767 entries,
// and the MatchList.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/diskspace.h"
#include "dirmodel/matchlist.h"
#include "dirmodel/readdir.h"
#include "dirscreen/dirscreen.h"
#include "platform/console.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/sync.h"
#include "support/fixture_tree.h"
#include "support/listbuilder.h"
#include "support/world.h"

namespace {

using Names = std::vector<std::string>;

// The tree t is a member, so it exists before SetUp and outlives TearDown: the process has gone
// back to its starting directory by the time the tree object is destroyed.
class ReadDir : public ::testing::Test {
protected:
    void SetUp() override {
        char buf[4096];
        startDir = getcwd(buf, sizeof buf) ? buf : "/";
        ResetWorld();
        // Set after ResetWorld, so that the paging numbers in the tests rest on one column
        // whatever the reset leaves there.
        DirList.columns = 1;
    }
    void TearDown() override {
        if (chdir(startDir.c_str()) != 0) ADD_FAILURE() << "chdir back";
        ResetWorld();
    }
    // Frees the old records before reading anew, as a re-read does. The cursor and the column
    // count set by a test survive the freeing, which the paging tests rely on. The result is 0 for
    // success, 2 when the directory itself is not found, and 1 for a failed allocation.
    int Read() {
        FreeDirList();
        return ReadDirList();
    }
    std::string startDir;
    FixtureTree t;
};

TEST_F(ReadDir, EmptyDirectoryListsParentAndDrives) {
    FixtureTree other;
    std::string error;
    ASSERT_TRUE(DrivesInit(("T=" + other.root).c_str(), &error)) << error;
    ShowDirectory(t.Kalvo(""));
    // Set beforehand so that the check after the read proves that reading clears the bit.
    SetBit(FatDrive);
    ASSERT_EQ(Read(), 0) << MessageText;
    EXPECT_EQ(ListedNames(), (Names{"..", "C:", "T:"}));
    EXPECT_FALSE(IsSet(FatDrive));
    EXPECT_TRUE(IsDirectoryEntry(DirList.head));
    // The head is "..", so the walk over the drives starts behind it. Their records carry a
    // two-byte name such as "C:" and zeros for attributes, size and year.
    for (DirEntry* e = DirList.head->next; e; e = e->next) {
        EXPECT_TRUE(IsDriveEntry(e));
        EXPECT_EQ(e->cchName, 2u);
        EXPECT_EQ(e->find.attrFile, 0u);
        EXPECT_EQ(e->find.cbFile, 0u);
        EXPECT_EQ(e->find.fdateLastWrite.year, 0u);
    }
    ExpectListConsistent();
    ExpectPagingConsistent();
}

TEST_F(ReadDir, RootOfANonFatDriveHasNeitherDotNorParent) {
    t.File("a.txt");
    t.Dir("d");
    std::string error;
    // The tree itself becomes drive T:, so its top is a drive's root and the list must start with
    // the directory "d" instead of "..".
    ASSERT_TRUE(DrivesInit(("T=" + t.root).c_str(), &error)) << error;
    ShowDirectory("T:\\");
    ASSERT_EQ(Read(), 0) << MessageText;
    EXPECT_EQ(ListedNames(), (Names{"d", "a.txt", "C:", "T:"}));
}

TEST_F(ReadDir, NamesAndRecordsAsTheHostHasThem) {
    // 251 + 4 = 255 bytes, the largest length that an 8-bit name count can hold.
    const std::string longName = std::string(251, 'x') + ".txt";
    // The literal is split because a hex escape takes in each hex digit that follows it: without
    // the breaks the letters "c" and "d" would become part of the escapes before them.
    const std::string unicode = "\xc3\x9cn\xc3\xaf" "c\xc3\xb8" "d\xc3\xa9.txt";
    t.Dir("sub");
    t.File(".hidden", "h");
    t.File("with blank.txt", "12");
    t.File(unicode, "123");
    t.File(longName, "1234");
    t.File("y1999.dat", "", LocalTime(1999, 12, 31, 12, 0, 0));
    t.File("y2000.dat", "", LocalTime(2000, 1, 1, 13, 14, 16));
    t.File("y2030.dat", "", LocalTime(2030, 6, 1));
    t.Sized("big.iso", 6442450944);
    t.File("a:", "");  // a host name, not a drive
    ShowDirectory(t.Kalvo(""));
    ASSERT_EQ(Read(), 0) << MessageText;
    EXPECT_EQ(ListedNames(), (Names{"..", "sub", ".hidden", "a:", "big.iso", "with blank.txt", longName, "y1999.dat",
                                    "y2000.dat", "y2030.dat", unicode, "C:"}));
    EXPECT_NE(EntryNamed(".hidden")->find.attrFile & FILE_HIDDEN, 0u);
    EXPECT_EQ(EntryNamed(longName)->cchName, 255u);
    EXPECT_EQ(EntryNamed(longName)->find.cbFile, 4u);
    EXPECT_EQ(EntryNamed(unicode)->find.cbFile, 3u);
    EXPECT_EQ(EntryNamed("big.iso")->find.cbFile, 6442450944u);
    // The sum takes the sizes of big.iso, .hidden, "with blank.txt", the long name and the Unicode
    // name. The other files are empty, and "sub" adds nothing.
    EXPECT_EQ(TotalFileBytes(), 6442450944u + 1 + 2 + 3 + 4);

    // Years count from 1900 in a field that wraps at 128: 1999 is 99, 2000 is 100, and 2030 would
    // be 130, which is stored as 130 - 128 = 2. Seconds are stored halved, so 16 becomes 8.
    const FDATE d1999 = EntryNamed("y1999.dat")->find.fdateLastWrite;
    EXPECT_EQ(d1999.year, 99u);
    EXPECT_EQ(d1999.month, 12u);
    EXPECT_EQ(d1999.day, 31u);
    const DirEntry* e2000 = EntryNamed("y2000.dat");
    EXPECT_EQ(e2000->find.fdateLastWrite.year, 100u);
    EXPECT_EQ(e2000->find.ftimeLastWrite.hours, 13u);
    EXPECT_EQ(e2000->find.ftimeLastWrite.minutes, 14u);
    EXPECT_EQ(e2000->find.ftimeLastWrite.twosecs, 8u);
    EXPECT_EQ(EntryNamed("y2030.dat")->find.fdateLastWrite.year, 2u);  // wraps from 2028 on

    EXPECT_EQ(DirList.markedCount, 0);
    for (DirEntry* e = DirList.head; e; e = e->next) EXPECT_EQ(e->marked, 0u);
    ExpectListConsistent();
}

TEST_F(ReadDir, ReReadAfterDeletionsClampsTheCursorAndRecomputesThePage) {
    for (int i = 0; i < 60; ++i) t.File("f" + std::to_string(100 + i));
    ShowDirectory(t.Kalvo(""));
    // One column of 21 rows: ".." is entry 1, f100 entry 2, C: entry 62.
    DirList.cursor = 50;
    // Entry 50 lies on page (50 - 1) / 21 = 2, counted from 0, at position 50 - 42 = 8, counted
    // from 1. The page starts at entry 43, and as f100 is entry 2, that is f141.
    ASSERT_EQ(Read(), 0) << MessageText;
    EXPECT_EQ(DirList.count, 62);
    EXPECT_EQ(DirList.perPage, 21);
    EXPECT_EQ(DirList.page, 2);
    EXPECT_EQ(DirList.pagePos, 8);
    EXPECT_EQ(DirList.pageTop->index, 43);
    EXPECT_STREQ(DirList.pageTop->name, "f141");
    ExpectPagingConsistent();

    // f101 is not among the files deleted next, so its mark is lost through the re-read alone:
    // marks belong to the records, which are built anew.
    EntryNamed("f101")->marked = 1;
    DirList.markedCount = 1;
    // f130 to f159 go, leaving 30 files, ".." and C:. The cursor, still 50, is clamped to 32,
    // which is page 31 / 21 = 1, position 11, with entry 22 at the top.
    for (int i = 30; i < 60; ++i) ASSERT_EQ(unlink(t.Host("f" + std::to_string(100 + i)).c_str()), 0);
    ASSERT_EQ(Read(), 0) << MessageText;
    EXPECT_EQ(DirList.count, 32);
    EXPECT_EQ(DirList.cursor, 32);
    EXPECT_EQ(DirList.page, 1);
    EXPECT_EQ(DirList.pagePos, 11);
    EXPECT_EQ(DirList.pageTop->index, 22);
    EXPECT_STREQ(DirList.tail->name, "C:");
    EXPECT_EQ(DirList.markedCount, 0);
    EXPECT_TRUE(MarkedNames().empty());
    ExpectPagingConsistent();

    // The last entry of a page stays on that page; two columns double it.
    DirList.cursor = 21;
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(DirList.page, 0);
    EXPECT_EQ(DirList.pagePos, 21);
    DirList.columns = 2;
    DirList.cursor = 32;
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(DirList.perPage, 42);
    EXPECT_EQ(DirList.page, 0);
    EXPECT_EQ(DirList.pagePos, 32);
    ExpectPagingConsistent();
}

TEST_F(ReadDir, SortsWithoutMessageOnTheFirstReadOnly) {
    t.File("b");
    t.File("a");
    ShowDirectory(t.Kalvo(""));
    // The text of the message box stands one row below MessageRow. The first read sorts silently;
    // a later one puts its notice there.
    const uint16_t boxRow = static_cast<uint16_t>(ScreenGeometry.MessageRow + 1);
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(HeadlessText(boxRow).find("Sorting"), std::string::npos);
    EXPECT_EQ(ListedNames(), (Names{"..", "a", "b", "C:"}));
    ASSERT_EQ(Read(), 0);
    EXPECT_NE(HeadlessText(boxRow).find("Sorting entries, please wait..."), std::string::npos);

    // No keys: the order the file system gives, drives still last.
    Settings.SortKeys[0] = '\0';
    ASSERT_EQ(Read(), 0);
    Names names = ListedNames();
    EXPECT_EQ(names[0], "..");
    EXPECT_EQ(names[3], "C:");
    // The file system may give "a" and "b" in either order, so the two names are put in order
    // here. The places of ".." and the drive are checked before that.
    std::sort(names.begin() + 1, names.begin() + 3);
    EXPECT_EQ(names, (Names{"..", "a", "b", "C:"}));
}

TEST_F(ReadDir, FailuresEndTheReadWithTheirMessage) {
    ShowDirectory(t.Kalvo("missing"));
    EXPECT_EQ(Read(), 2);  // the directory itself: the screen goes elsewhere
    const std::string spec = t.Kalvo("missing") + "\\*.*";
    EXPECT_EQ(std::string(MessageText),
              "DosFindFirst error on filespec ..." + spec.substr(spec.size() - 16) + ", directory not found");

    t.File("a");
    ShowDirectory(t.Kalvo(""));
    // Makes the next allocation fail. The same read then succeeds, which shows that the failed one
    // left nothing behind that hinders a retry.
    FailNextAllocations(1);
    EXPECT_EQ(Read(), 1);
    EXPECT_STREQ(MessageText, "DosAllocMem error, not enough memory");
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(ListedNames(), (Names{"..", "a", "C:"}));
}

// 40,000 entries exceed what a signed 16-bit index can hold, so counts, cursor, page and entry
// indexes are all tested beyond 32,767.
TEST_F(ReadDir, MoreThan32767EntriesReadSortAndPage) {
    const int n = 40000;
    char name[32];
    for (int i = n - 1; i >= 0; --i) {
        // 7919 shares no factor with 40,000, so the remainders run through each number from 0 to
        // 39,999 once, in a scattered order. The files are thus not created in the order the sort
        // must give.
        snprintf(name, sizeof name, "/f%05d.dat", (i * 7919) % n);
        int fd = open((t.root + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << name;
        close(fd);
    }
    ShowDirectory(t.Kalvo(""));
    DirList.columns = 1;
    DirList.cursor = n + 2;
    ASSERT_EQ(Read(), 0) << MessageText;
    EXPECT_EQ(DirList.count, n + 2);
    EXPECT_EQ(DirList.tail->index, n + 2);
    EXPECT_EQ(DirList.cursor, n + 2);
    // The cursor is on the last entry, n + 2, so the page is (n + 2 - 1) / 21 = 40,001 / 21 =
    // 1904.
    EXPECT_EQ(DirList.page, (n + 1) / 21);
    ExpectPagingConsistent();
    int expect = 0;
    // The walk leaves out the head, "..", and the tail, the drive, so the names between them must
    // count up from f00000 without a gap.
    for (DirEntry* e = DirList.head->next; e != DirList.tail; e = e->next) {
        snprintf(name, sizeof name, "f%05d.dat", expect++);
        ASSERT_STREQ(e->name, name);
    }
    EXPECT_EQ(expect, n);
    DirList.cursor = 35000;
    ASSERT_EQ(Read(), 0);
    // (35,000 - 1) / 21 = 1666 full pages hold 34,986 entries, so the page starts at entry 34,987.
    // Behind ".." entry k is file k - 2, hence f34985.
    EXPECT_EQ(DirList.pageTop->index, 34987);
    snprintf(name, sizeof name, "f%05d.dat", 34985);
    EXPECT_STREQ(DirList.pageTop->name, name);
    ExpectPagingConsistent();
}

// Collected into a set so that the comparison does not depend on the order in which the directory
// gives its names.
std::set<std::string> MatchNames() {
    std::set<std::string> names;
    for (MatchEntry* e = MatchList.first; e; e = e->next) names.insert(e->name);
    return names;
}

TEST_F(ReadDir, MatchListHoldsTheMatchingFilesOnly) {
    t.File("a.txt");
    t.File("b.txt");
    t.File(".hid.txt");
    t.File("c.doc");
    t.Dir("dir.txt");
    ShowDirectory(t.Kalvo(""));
    // The filespec "*.txt" names no directory, so it is matched against the current one, which
    // must therefore be the tree.
    ASSERT_EQ(DosSetCurrentDir(t.Kalvo("").c_str()), NO_ERROR);
    SetBit(FileListMode);
    EXPECT_EQ(BuildMatchList("*.txt"), 0) << MessageText;
    EXPECT_EQ(MatchNames(), (std::set<std::string>{"a.txt", "b.txt", ".hid.txt"}));
    EXPECT_TRUE(IsSet(FileListReread));
    EXPECT_TRUE(IsSet(FileListMode));
    ASSERT_NE(MatchList.first, nullptr);
    EXPECT_EQ(MatchList.first->prev, nullptr);
    EXPECT_EQ(MatchList.last->next, nullptr);
    EXPECT_EQ(MatchList.last->prev->next, MatchList.last);

    // Cleared so that the next check proves that a search without matches sets it too. Such a
    // failure also ends FileListMode, which is why that bit is set again before the allocation
    // failure.
    ClearBit(FileListReread);
    EXPECT_EQ(BuildMatchList("*.zip"), 1);
    EXPECT_STREQ(MessageText, "No files found matching filespec *.zip");
    EXPECT_TRUE(IsSet(FileListReread));
    EXPECT_FALSE(IsSet(FileListMode));
    EXPECT_EQ(MatchList.first, nullptr);

    SetBit(FileListMode);
    FailNextAllocations(1);
    EXPECT_EQ(BuildMatchList("*.txt"), 1);
    EXPECT_STREQ(MessageText, "DosAllocMem error, not enough memory");
    EXPECT_EQ(MatchList.first, nullptr);
    EXPECT_FALSE(IsSet(FileListMode));

    ASSERT_EQ(BuildMatchList("c.doc"), 0);
    FreeMatchList();
    EXPECT_EQ(MatchList.first, nullptr);
    EXPECT_EQ(MatchList.last, nullptr);
}

}  // namespace

namespace {

TEST(ColumnWidth, ByColumnsAndView) {
    ResetWorld(100, 30);
    struct Case {
        int32_t columns;
        bool fat, ifs;
        int32_t width;
    };
    // With one column either view flag gives 43, and neither gives 101, one more than the 100
    // passed to ResetWorld. With more columns the widths are 80 divided by the count, rounded up:
    // 3 gives 27 and 5 gives 16.
    const Case cases[] = {
        {1, true, false, 43}, {1, false, true, 43}, {1, false, false, 101},
        {2, false, false, 40}, {3, true, false, 27}, {4, true, false, 20}, {5, false, true, 16},
    };
    for (const Case& c : cases) {
        PutBit(FatDrive, c.fat);
        PutBit(IfsView, c.ifs);
        EXPECT_EQ(ColumnWidth(c.columns), c.width) << c.columns << c.fat << c.ifs;
    }
    ResetWorld();
}

}  // namespace
