// The directory sort: the seven comparisons both ways, multi-key sorts,
// drives staying last, marks travelling with their records, the messages of
// SortDirList and the Sort command, and a depth that stays small for the
// quicksort's worst order.
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "commands/sort.h"
#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/messagetext.h"
#include "core/screenup.h"
#include "core/settings.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/pathtext.h"
#include "dirmodel/sort.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "support/listbuilder.h"
#include "support/world.h"

namespace {

// Returns a copy of the record, so attributes, size and stamps can differ from case to case, while
// the name still points into the list's storage. The directory bit in attr also decides the kind
// of entry that is created.
DirEntry Make(const char* name, uint32_t attr = FILE_NORMAL, uint64_t size = 0, FDATE date = ListDate(2020, 1, 1),
              FTIME time = ListTime(12, 0)) {
    // The name lives in the list's blocks until the next reset.
    const DirEntry* made = NewDirEntry(name, strlen(name), (attr & FILE_DIRECTORY) ? EntryDir : EntryFile);
    EXPECT_NE(made, nullptr);
    DirEntry e = *made;
    e.find.attrFile = attr;
    e.find.cbFile = size;
    e.find.fdateLastWrite = date;
    e.find.ftimeLastWrite = time;
    return e;
}

TEST(SortCompare, EachKeyBothWays) {
    struct Case {
        const char* what;
        CompareFn c;
        DirEntry a, b;
        int ascending;  // sign of c(a, b, +1)
    };
    // Some pairs guard against shortcuts. 4294967297 - 1 is 2^32, whose low 32 bits are zero, so a
    // size difference narrowed to an int would call the two equal; 3,000,000,000 would turn
    // negative. Years wrap at 128 counted from 1900: 2100 is stored as 200 - 128 = 72 and 1980 as
    // 80, yet 1980 must come first. The order therefore has to count from 1980, which puts 2027 at
    // 47 and 2028 at 48.
    const Case cases[] = {
        {"dir before file", CompareKind, Make("z", FILE_DIRECTORY), Make("a"), -1},
        {"two files", CompareKind, Make("z"), Make("a", FILE_READONLY), 0},
        {"two dirs", CompareKind, Make("z", FILE_DIRECTORY), Make("a", FILE_DIRECTORY | FILE_HIDDEN), 0},
        {"base names", CompareFname, Make("apple.z"), Make("banana.a"), -1},
        {"case ignored", CompareFname, Make("abc"), Make("ABC"), 0},
        {"shorter base first", CompareFname, Make("ab.z"), Make("abc.a"), -1},
        {"base of a.b.c", CompareFname, Make("a.b.c"), Make("A.B.D"), 0},
        {"trailing dot", CompareFname, Make("README."), Make("readme"), 0},
        {"dot name all base", CompareFname, Make(".profile"), Make(".p"), 1},
        {"parent before letters", CompareFname, Make("..", FILE_DIRECTORY), Make("a"), -1},
        {"non-ASCII after ASCII", CompareFname, Make("\xc3\xa9t\xc3\xa9"), Make("zoo"), 1},
        {"accented capital folds", CompareFname, Make("ÉTÉ.txt"), Make("été.doc"), 0},
        {"Greek folds", CompareFname, Make("ΑΛΦΑ"), Make("αλφα"), 0},
        {"sharp s is ss", CompareFname, Make("STRASSE"), Make("straße"), 0},
        {"folded order", CompareFname, Make("Über"), Make("über2"), -1},
        {"accent after its letter", CompareFname, Make("école"), Make("Ecole"), 1},
        {"invalid byte as itself", CompareFname, Make("a\xff"), Make("A\xff"), 0},
        {"extension folds", CompareExt, Make("a.ÄÖÜ"), Make("b.äöü"), 0},
        {"extensions", CompareExt, Make("a.c"), Make("b.b"), 1},
        {"no extension first", CompareExt, Make("README"), Make("a.txt"), -1},
        {"extension case", CompareExt, Make("a.TXT"), Make("b.txt"), 0},
        {"trailing dot no ext", CompareExt, Make("README."), Make("README"), 0},
        {"ext of a.b.c", CompareExt, Make("a.b.c"), Make("x.c"), 0},
        {"sizes", CompareSize, Make("a", 0, 1), Make("b", 0, 2), -1},
        {"equal sizes", CompareSize, Make("a", 0, 7), Make("b", 0, 7), 0},
        {"3e9 over 0", CompareSize, Make("a", 0, 3000000000u), Make("b", 0, 0), 1},
        {"differ by 2^32", CompareSize, Make("a", 0, 4294967297u), Make("b", 0, 1), 1},
        {"6 GiB over 1", CompareSize, Make("a", 0, 6442450944u), Make("b", 0, 1), 1},
        {"1999 before 2000", CompareDate, Make("a", 0, 0, ListDate(1999, 12, 31)), Make("b", 0, 0, ListDate(2000, 1, 1)), -1},
        {"months", CompareDate, Make("a", 0, 0, ListDate(2020, 3, 1)), Make("b", 0, 0, ListDate(2020, 2, 28)), 1},
        {"days", CompareDate, Make("a", 0, 0, ListDate(2020, 3, 1)), Make("b", 0, 0, ListDate(2020, 3, 2)), -1},
        {"same day", CompareDate, Make("a", 0, 0, ListDate(2020, 3, 1), ListTime(1, 0)),
         Make("b", 0, 0, ListDate(2020, 3, 1), ListTime(23, 0)), 0},
        {"2027 before 2028", CompareDate, Make("a", 0, 0, ListDate(2027, 12, 31)), Make("b", 0, 0, ListDate(2028, 1, 1)), -1},
        {"1980 before 2100", CompareDate, Make("a", 0, 0, ListDate(1980, 1, 1)), Make("b", 0, 0, ListDate(2100, 1, 1)), -1},
        {"hours", CompareTime, Make("a", 0, 0, ListDate(1990, 1, 1), ListTime(9, 59)),
         Make("b", 0, 0, ListDate(2020, 1, 1), ListTime(10, 0)), -1},
        {"minutes", CompareTime, Make("a", 0, 0, ListDate(2020, 1, 1), ListTime(10, 31)), Make("b", 0, 0, ListDate(2020, 1, 1), ListTime(10, 30)), 1},
        {"seconds ignored", CompareTime, Make("a", 0, 0, ListDate(2020, 1, 1), ListTime(10, 30, 0)),
         Make("b", 0, 0, ListDate(2020, 1, 1), ListTime(10, 30, 58)), 0},
        {"attributes", CompareAttr, Make("a", FILE_READONLY), Make("b", FILE_ARCHIVED), -1},
        {"directory bit left out", CompareAttr, Make("a", FILE_DIRECTORY | FILE_READONLY), Make("b", FILE_READONLY), 0},
        {"hidden over read-only", CompareAttr, Make("a", FILE_HIDDEN), Make("b", FILE_READONLY), 1},
    };
    // A comparison promises only the sign of its result, not its size, so results are reduced to
    // -1, 0 or 1 before they are compared.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(c.c(&c.a, &c.b, 1)), c.ascending) << c.what;
        EXPECT_EQ(sign(c.c(&c.a, &c.b, -1)), -c.ascending) << c.what;
        // Swapping the records must reverse the sign just as a direction of -1 does, and a record
        // must equal itself. A comparison that broke this could send the quicksort's scans past
        // the ends of their range.
        EXPECT_EQ(sign(c.c(&c.b, &c.a, 1)), -c.ascending) << c.what;
        EXPECT_EQ(c.c(&c.a, &c.a, 1), 0) << c.what;
    }
    FreeDirList();  // the names' blocks
}

// A small letter sorts ascending and sets dir to 1, a capital descending with -1. An unknown
// letter gives a null function, which a caller must check for before using the result.
TEST(SortCompare, KeyLetters) {
    int dir = 0;
    EXPECT_EQ(KeyComparison('k', &dir), CompareKind);
    EXPECT_EQ(dir, 1);
    EXPECT_EQ(KeyComparison('A', &dir), CompareAttr);
    EXPECT_EQ(dir, -1);
    EXPECT_EQ(KeyComparison('x', &dir), nullptr);
    for (char k : kSortKeyLetters) EXPECT_NE(KeyComparison(k, &dir), nullptr) << k;
}

class Sort : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        // The counter is static and so outlives the fixture object; without this line one test
        // would start with the redraws of another.
        redraws = 0;
    }
    // The reset runs while screen still exists, as PutScreenUp was given its address.
    void TearDown() override { ResetWorld(); }
    // A fresh world with this test's directory screen up.
    void Reset() {
        ResetWorld();
        // Emptying the record also drops the redrawArea callback, so a test that calls Reset again
        // has to set it again before it counts redraws.
        screen = ScreenRecord{};
        PutScreenUp(&screen);
    }
    // A directory of sub-directories, files with and without extensions,
    // "..", and two drives, in no particular order.
    void Mixed() {
        // Sizes come in pairs, 30 and 10, and "a.txt" and "A.doc" share a base name when case is
        // ignored. So the first key leaves ties that the next one must settle.
        AddEntry("b.txt", FILE_NORMAL, 30);
        AddDir("sub");
        AddEntry("readme", FILE_NORMAL, 10);
        AddDir("..");
        AddEntry("a.txt", FILE_NORMAL, 10);
        AddDir("Alpha");
        AddEntry("A.doc", FILE_NORMAL, 30);
        AddDrive('C');
        AddDrive('D');
    }
    ScreenRecord screen;
    // Static because the lambdas stored in redrawArea capture nothing and could not reach a member
    // of the fixture object.
    static int redraws;
    static std::string drawnFirst;  // the first name when the page was last drawn
};
int Sort::redraws = 0;
std::string Sort::drawnFirst;

using Names = std::vector<std::string>;

TEST_F(Sort, MultiKeyOrders) {
    struct Case {
        const char* keys;
        Names order;
    };
    // In "ksf" the directories come first, then the files of size 10, "a.txt" and "readme", then
    // those of size 30, "A.doc" and "b.txt", each pair ordered by name. "KFE" turns the kinds
    // round as well, putting files before directories, but the drives stay at the end whatever the
    // direction.
    const Case cases[] = {
        {"kfe", {"..", "Alpha", "sub", "A.doc", "a.txt", "b.txt", "readme", "C:", "D:"}},
        {"KFE", {"readme", "b.txt", "a.txt", "A.doc", "sub", "Alpha", "..", "C:", "D:"}},
        {"ksf", {"..", "Alpha", "sub", "a.txt", "readme", "A.doc", "b.txt", "C:", "D:"}},
        {"kSf", {"..", "Alpha", "sub", "A.doc", "b.txt", "a.txt", "readme", "C:", "D:"}},
        {"kef", {"..", "Alpha", "sub", "readme", "A.doc", "a.txt", "b.txt", "C:", "D:"}},
    };
    for (const Case& c : cases) {
        // The list is built anew for each key string, so a round does not start from an order that
        // the previous one already improved.
        ResetWorld();
        Mixed();
        SortDirList(c.keys);
        EXPECT_EQ(ListedNames(), c.order) << c.keys;
        ExpectListConsistent();
    }
}

TEST_F(Sort, DateAndTimeWithSecondsIgnored) {
    AddEntry("new", 0, 0, ListDate(2000, 1, 1), ListTime(8, 0));
    AddEntry("old-late", 0, 0, ListDate(1999, 12, 31), ListTime(23, 59, 58));
    AddEntry("old-early", 0, 0, ListDate(1999, 12, 31), ListTime(1, 0));
    AddEntry("future", 0, 0, ListDate(2030, 6, 1), ListTime(0, 0));
    AddEntry("same-minute-b", 0, 0, ListDate(2000, 1, 1), ListTime(7, 0, 40));
    AddEntry("same-minute-a", 0, 0, ListDate(2000, 1, 1), ListTime(7, 0, 2));
    AddDrive('C');
    // The two "same-minute" entries, at 40 and 2 seconds, are equal under "t", so the third key
    // puts "a" before "b". "future" comes last although its year field has wrapped to a small
    // number.
    SortDirList("dtf");
    EXPECT_EQ(ListedNames(), (Names{"old-early", "old-late", "same-minute-a", "same-minute-b", "new", "future", "C:"}));
    SortDirList("DT");
    const Names names = ListedNames();
    // Asserted first, because the lines below index the names directly.
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names[0], "future");
    EXPECT_EQ(names[1], "new");
    // Entries a few seconds apart are equal under "t": both orders are right.
    EXPECT_TRUE((names[2] == "same-minute-a" && names[3] == "same-minute-b") ||
                (names[2] == "same-minute-b" && names[3] == "same-minute-a"));
    EXPECT_EQ(Names(names.begin() + 4, names.end()), (Names{"old-late", "old-early", "C:"}));
}

TEST_F(Sort, MarksTravelWithTheirRecords) {
    Mixed();
    EntryNamed("readme")->marked = 1;
    EntryNamed("Alpha")->marked = 1;
    DirList.markedCount = 2;
    SortDirList("KFE");
    EXPECT_EQ(MarkedNames(), (Names{"readme", "Alpha"}));
    SortDirList("s");
    // Here it matters which records are marked, not where they stand, so the names are sorted
    // before the comparison.
    Names marked = MarkedNames();
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked, (Names{"Alpha", "readme"}));
    EXPECT_EQ(DirList.markedCount, 2);
    ExpectListConsistent();
    // The sizes are checked by name, to show that the rest of the record moved together with the
    // name and the mark.
    EXPECT_EQ(EntryNamed("readme")->find.cbFile, 10u);
    EXPECT_EQ(EntryNamed("b.txt")->find.cbFile, 30u);
}

TEST_F(Sort, HostNamesWithAColonAreFilesNotDrives) {
    AddEntry("m.txt");
    AddEntry("b:c");
    AddEntry("a:");
    AddDrive('C');
    AddDrive('D');
    // Whether an entry is a drive depends on how it was created, not on its name: "a:" has the
    // form of a drive name but must sort among the files.
    EXPECT_FALSE(IsDriveEntry(EntryNamed("a:")));
    EXPECT_TRUE(IsDriveEntry(EntryNamed("C:")));
    SortDirList("f");
    EXPECT_EQ(ListedNames(), (Names{"a:", "b:c", "m.txt", "C:", "D:"}));
}

TEST_F(Sort, LongNamesKeepTheirWholeRecord) {
    // 250 + 5 = 255 bytes, the longest name used here. The sizes 1, 2 and 3 identify the records,
    // so head and tail can be checked for the right name, length and size together.
    const std::string longName = std::string(250, 'x') + ".long";
    AddEntry(longName, FILE_NORMAL, 1);
    AddEntry("a", FILE_NORMAL, 2);
    AddEntry(std::string(255, 'b'), FILE_NORMAL, 3);
    SortDirList("f");
    EXPECT_EQ(ListedNames(), (Names{"a", std::string(255, 'b'), longName}));
    EXPECT_EQ(DirList.head->find.cbFile, 2u);
    EXPECT_EQ(DirList.head->cchName, 1u);
    EXPECT_EQ(DirList.tail->find.cbFile, 1u);
    EXPECT_EQ(DirList.tail->cchName, static_cast<uint8_t>(longName.size()));
}

// Reads back the row of the message box, one below MessageRow, from the headless console.
std::string BoxText() { return HeadlessText(static_cast<uint16_t>(ScreenGeometry.MessageRow + 1)); }
bool BoxShows(const std::string& text) { return BoxText().find(text) != std::string::npos; }

// Goes through the outcomes in turn: drives alone give neither message nor redraw, a single entry
// gives "Nothing to sort" without a redraw, empty keys leave the list as it is, and a real sort
// announces itself and draws once. SortDirList stays silent where SortShownList with its flags
// speaks.
TEST_F(Sort, MessagesAndRedrawOfSortDirList) {
    screen.redrawArea = [] { ++redraws; };
    // Only drives: nothing, silently.
    AddDrive('C');
    SortShownList("f", SortShowMessages | SortRedraw);
    EXPECT_FALSE(BoxShows("sort"));
    EXPECT_EQ(redraws, 0);

    Reset();
    screen.redrawArea = [] { ++redraws; };
    AddEntry("one");
    AddDrive('C');
    SortDirList("f");
    EXPECT_FALSE(BoxShows("Nothing to sort"));
    SortShownList("f", SortShowMessages | SortRedraw);
    EXPECT_TRUE(BoxShows("Nothing to sort"));
    EXPECT_EQ(redraws, 0);

    Reset();
    screen.redrawArea = [] { ++redraws; };
    Mixed();
    SortShownList("", SortShowMessages | SortRedraw);
    EXPECT_FALSE(BoxShows("Sorting"));
    EXPECT_EQ(ListedNames()[0], "b.txt");
    SortShownList("f", SortShowMessages | SortRedraw);
    EXPECT_TRUE(BoxShows("Sorting entries, please wait..."));
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(ListedNames()[0], "..");
}

// Queues the keys before the command runs, so that its prompt finds them waiting. The last key is
// Enter, which accepts the text, or Escape, which abandons it.
void Answer(const std::string& text, bool escape = false) {
    for (char c : text) PostKey(CharKey(c));
    PostKey(escape ? MakeKey(0x1B, 0x01, false, 0, 1) : MakeKey(0x0D, 0x1C, false, 0, 1));
}

TEST_F(Sort, SortCommandChecksKeepsAndSorts) {
    // The prompt's box going down also draws the page: what matters is the
    // order shown by the last drawing.
    screen.redrawArea = [] { drawnFirst = DirList.head->name; };
    Mixed();
    const Names before = ListedNames();

    // One bad letter rejects the whole string: the valid "k" before it is not used, and both the
    // stored keys and the order stay as they were.
    Answer("kx");
    SortCommand();
    EXPECT_TRUE(BoxShows("Invalid character 'x' in sort key string \"kx\"")) << BoxText();
    EXPECT_STREQ(Settings.SortKeys, "kfe");
    EXPECT_EQ(ListedNames(), before);
    EXPECT_EQ(drawnFirst, "b.txt");

    // "S" would be a valid answer, so unchanged settings show that Escape discards what was typed.
    Answer("S", true);
    SortCommand();
    EXPECT_STREQ(Settings.SortKeys, "kfe");
    EXPECT_EQ(ListedNames(), before);

    // Without "k" the directories are not kept in front. Falling size puts the files of 30 first,
    // then those of 10, then the directories, each group ordered by name; the drives still follow
    // at the end.
    Answer("Sf");
    SortCommand();
    EXPECT_STREQ(Settings.SortKeys, "Sf");
    EXPECT_EQ(ListedNames(), (Names{"A.doc", "b.txt", "a.txt", "readme", "..", "Alpha", "sub", "C:", "D:"}));
    EXPECT_EQ(drawnFirst, "A.doc");

    // An empty answer is accepted and stored, and it leaves the list in its present order.
    Answer("");
    SortCommand();
    EXPECT_STREQ(Settings.SortKeys, "");
    EXPECT_EQ(ListedNames()[0], "A.doc");
}

// The sort as its records were first exchanged along a linked list, with
// the plain comparisons, on a copy of the list: what SortDirList gives must
// be exactly this order, ties included (the sort is not stable).
struct Reference {
    std::vector<DirEntry> at;  // position p at at[p - 1]

    // Sorts positions first to last, both included and counted from 1. For sizes 30, 10, 20
    // ascending the pivot is 10: i stops at 30 and j at the 10, they are exchanged to 10, 30, 20,
    // and i = 2, j = 1 leaves positions 2 to 3 for the next pass. The choice of pivot and the
    // moments of exchange decide where ties end, so changing either changes the expected order.
    void QuickSort(int first, int last, CompareFn c, int dir) {
        while (first < last) {
            // A copy, since the exchanges below may move the record in the middle while the scans
            // still compare against it.
            const DirEntry pivot = at[(first + last) / 2 - 1];
            int i = first, j = last;
            // Stays true if no comparison in the pass finds a difference. The range is then one
            // tie and is left exactly as it stands.
            bool allEqual = true;
            while (i <= j) {
                for (int r; (r = c(&at[i - 1], &pivot, dir)) != 0; ++i) {
                    allEqual = false;
                    if (r > 0) break;
                }
                for (int r; (r = c(&pivot, &at[j - 1], dir)) != 0; --j) {
                    allEqual = false;
                    if (r > 0) break;
                }
                if (i <= j) {
                    // Records that compare equal are not exchanged, though both positions still
                    // move on. An exchange here would alter the order of ties.
                    if (c(&at[i - 1], &at[j - 1], dir) != 0) {
                        std::swap(at[i - 1], at[j - 1]);
                        allEqual = false;
                    }
                    ++i;
                    --j;
                }
            }
            if (allEqual) return;
            if (first < j && i < last) {
                // The smaller part is sorted by a nested call and the larger by the next turn of
                // the loop. A nested range is thus at most half of its parent, and the depth grows
                // with the logarithm of the length.
                if (j - first <= last - i) {
                    QuickSort(first, j, c, dir);
                    first = i;
                } else {
                    QuickSort(i, last, c, dir);
                    last = j;
                }
            } else if (first < j) {
                last = j;
            } else if (i < last) {
                first = i;
            } else {
                return;
            }
        }
    }

    // Sorts the range by the first key, then sorts each run of equal records by the remaining
    // keys. It needs at least one key, and known letters, because the function from KeyComparison
    // is called without a check.
    void ByKeys(int first, int last, const char* keys) {
        int dir = 1;
        const CompareFn c = KeyComparison(*keys, &dir);
        QuickSort(first, last, c, dir);
        if (!keys[1]) return;
        // g is the first position of a run and end its last; at[end] is already the record after
        // it, as the vector counts from 0. With sizes 10, 10, 30 the first run is 1 to 2 and goes
        // on to the next key, while 3 stands alone. Testing end against last first keeps the drive
        // behind the range out of the comparison.
        for (int g = first;;) {
            int end = g;
            while (end != last && c(&at[g - 1], &at[end], dir) == 0) ++end;
            if (end != g) ByKeys(g, end, keys + 1);
            if (end == last) break;
            g = end + 1;
        }
    }
};

TEST_F(Sort, TiesEndInTheOrderOfTheRecordExchangingSort) {
    // Names equal but for their case, equal beyond the first 18 bytes, beyond
    // ASCII, with several dots; sizes, stamps and attributes with many ties.
    const char* const kStems[] = {"readme", "README", "ReadMe", "a_name_longer_than_eighteen_bytes_1",
                                  "A_NAME_LONGER_THAN_EIGHTEEN_BYTES_1", "a_name_longer_than_eighteen_bytes_2",
                                  "\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89", "x.y", "X.Y", ".dot", "z."};
    const char* const kExts[] = {"", ".txt", ".TXT", ".c", ".tar.gz"};
    int n = 0;
    for (const char* stem : kStems) {
        for (const char* ext : kExts) {
            // Counters with different periods spread the attributes, sizes, dates and times, so
            // that each has many ties which do not coincide with those of the names.
            const uint32_t attr = n % 4 == 0 ? FILE_DIRECTORY : (n % 3 ? FILE_NORMAL : FILE_READONLY);
            AddEntry(std::string(stem) + ext, attr, static_cast<uint64_t>(n % 3), ListDate(2000 + n % 2, 1, 1),
                     ListTime(n % 2, 0));
            ++n;
        }
    }
    AddDrive('C');
    for (const char* keys : {"f", "kfe", "KFE", "e", "E", "s", "sF", "d", "tf", "a", "fe", "ef"}) {
        SCOPED_TRACE(keys);
        // Every round starts from the same order.
        std::vector<DirEntry*> start;
        for (DirEntry* e = DirList.head; e; e = e->next) start.push_back(e);
        Reference ref;
        // The records are copied before SortDirList runs, so the reference works on the starting
        // order and leaves the real list alone.
        for (DirEntry* e : start) ref.at.push_back(*e);
        // Only the n entries before the drive are sorted; the drive at position n + 1 stays last
        // in the expected order too.
        ref.ByKeys(1, n, keys);
        SortDirList(keys);
        std::vector<std::string> expected;
        for (const DirEntry& e : ref.at) expected.emplace_back(e.name);
        EXPECT_EQ(ListedNames(), expected);
        ExpectListConsistent();
        // Back to the starting order for the next keys.
        for (size_t k = 0; k < start.size(); ++k) {
            // Index and links are rebuilt from the saved pointers, and head and tail after them,
            // so the next key string meets the same input and its ties can be compared.
            start[k]->index = static_cast<int32_t>(k + 1);
            start[k]->prev = k ? start[k - 1] : nullptr;
            start[k]->next = k + 1 < start.size() ? start[k + 1] : nullptr;
        }
        DirList.head = start.front();
        DirList.tail = start.back();
    }
}

// The order in which the middle element is always the largest of the range
// still to sort: a quicksort that recursed into both parts would go one
// level deeper per entry.
std::vector<uint64_t> MiddleKillerSizes(int n) {
    // slot tells which starting entry stands at a position while the sort's exchanges are played
    // through. For each k the middle of the first k positions gets the size k, the largest left,
    // and is then moved to the end as the quicksort would do. For n = 4 this gives the sizes 2, 4,
    // 1, 3: the pivot 4 goes last, and 3 is then in the middle of 2, 3, 1.
    std::vector<int> slot(n);
    for (int i = 0; i < n; ++i) slot[i] = i;
    std::vector<uint64_t> size(n);
    for (int k = n; k >= 1; --k) {
        const int mid = (1 + k) / 2;
        size[slot[mid - 1]] = static_cast<uint64_t>(k);
        std::swap(slot[mid - 1], slot[k - 1]);
    }
    return size;
}

// Has the signature that pthread_create asks for. It works on the global DirList, which the test's
// own thread leaves alone until the join.
void* SortOnSmallStack(void*) {
    SortDirList("s");
    return nullptr;
}

TEST_F(Sort, DepthStaysSmallOnTheWorstOrder) {
    const int n = 12000;
    const std::vector<uint64_t> sizes = MiddleKillerSizes(n);
    for (int i = 0; i < n; ++i) AddEntry("f" + std::to_string(i), FILE_NORMAL, sizes[i]);
    AddDrive('C');
    // 12,000 nested calls, each with its pivot copy, would need megabytes.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // 512 KiB shared among 12,000 levels would be about 43 bytes each, so one nested call per
    // entry could not fit.
    pthread_attr_setstacksize(&attr, 512 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, SortOnSmallStack, nullptr), 0);
    // The join must come before the checks: only then is the list finished and free to be read
    // here.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    // The sizes are the numbers 1 to n, each used once, so the sorted files must count up without
    // a gap or a repeat.
    uint64_t expect = 1;
    for (DirEntry* e = DirList.head; e != DirList.tail; e = e->next) ASSERT_EQ(e->find.cbFile, expect++);
    EXPECT_STREQ(DirList.tail->name, "C:");
    ExpectListConsistent();
}

}  // namespace
