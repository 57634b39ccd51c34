// Large directories, listed with their names first and the rest of each
// entry read in the background (the threshold lowered so that a few hundred
// entries take that way): the same order, fields and totals as a directory
// read whole, the first page before the totals and the totals once all is
// read, and re-reads while the background still works.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "dirmodel/diskspace.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/entryinfo.h"
#include "dirmodel/pathtext.h"
#include "dirmodel/readdir.h"
#include "dirscreen/dirscreen.h"
#include "platform/keydecode.h"
#include "platform/sync.h"
#include "screen_fixture.h"
#include "support/fixture_tree.h"
#include "support/world.h"

namespace {

// One entry as the listing holds it.
struct Listed {
    std::string name;
    int kind;
    uint32_t attr;
    uint64_t size;
    unsigned year, month, day, hours, minutes;
    bool operator==(const Listed&) const = default;
};

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const DirEntry* e = DirList.head; e; e = e->next) names.emplace_back(e->name);
    return names;
}

std::vector<Listed> Listing() {
    std::vector<Listed> out;
    for (const DirEntry* e = DirList.head; e; e = e->next) {
        const EntryFind& f = e->find;
        out.push_back(Listed{e->name, e->kind, f.attrFile, f.cbFile, f.fdateLastWrite.year, f.fdateLastWrite.month,
                             f.fdateLastWrite.day, f.ftimeLastWrite.hours, f.ftimeLastWrite.minutes});
    }
    return out;
}

// A directory that gives the sort ties to break (names equal but for their
// case), prefixes longer than the sort's quick comparison sees, names beyond
// ASCII, several dots and trailing dots, hidden names, sub-directories,
// links, sizes and stamps that differ.
void MakeBigDir(const FixtureTree& t, const std::string& dir) {
    const time_t base = LocalTime(2001, 2, 3, 4, 5, 6);
    const char* const kExt[] = {".txt", ".TXT", ".c", "", ".tar.gz", "."};
    char name[96];
    for (int i = 0; i < 60; ++i) {
        std::snprintf(name, sizeof name, "%s/File%03d%s", dir.c_str(), i % 45, kExt[i % 6]);
        t.File(name, std::string(static_cast<size_t>(i % 7), 'x'), base + 3600 * (i % 5));
        std::snprintf(name, sizeof name, "%s/file%03d%s", dir.c_str(), i % 45, kExt[(i + 1) % 6]);
        t.File(name, std::string(static_cast<size_t>(i % 3), 'y'), base + 86400 * (i % 4));
        std::snprintf(name, sizeof name, "%s/a_long_shared_beginning_of_names_%03d.%s", dir.c_str(), (i * 7) % 60,
                      i % 2 ? "LOG" : "log");
        t.File(name, "", base + 60 * i);
        std::snprintf(name, sizeof name, "%s/%s%02d.md", dir.c_str(), i % 2 ? "\xc3\x89t\xc3\xa9" : "\xc3\xa9t\xc3\xa9",
                      i % 30);
        t.File(name, "z", base);
    }
    for (int i = 0; i < 12; ++i) {
        std::snprintf(name, sizeof name, "%s/Sub%02d", dir.c_str(), 11 - i);
        t.Dir(name, base + i);
        std::snprintf(name, sizeof name, "%s/.hidden%02d", dir.c_str(), i);
        t.File(name, "h");
    }
    t.Link(dir + "/linked", "Sub03");
    t.Link(dir + "/broken", "nowhere");
    t.Sized(dir + "/big.iso", 6442450944);
}

class BigDir : public DirScreenTest {
protected:
    void SetUp() override {
        DirScreenTest::SetUp();
        MakeBigDir(t, "big");
        DirList.columns = 2;
        ShowDirectory(t.Kalvo("big"));
    }
    // Reads the directory whole (threshold above its size) or names first.
    void Read(bool namesFirst) {
        DeferInfoFrom = namesFirst ? 1 : INT_MAX;
        FreeDirList();
        DirList.cursor = 1;
        ASSERT_EQ(ReadDirList(), 0) << MessageText;
    }
    FixtureTree t;
};

TEST_F(BigDir, NamesFirstGivesTheOrderFieldsAndTotalsOfAWholeRead) {
    for (const char* keys : {"kfe", "KFE", "fe", "ef", "s", "Sf", "dt", "a", ""}) {
        SCOPED_TRACE(keys);
        CopyText(Settings.SortKeys, sizeof Settings.SortKeys, keys);
        Read(false);
        ASSERT_TRUE(EntriesSettled());
        const std::vector<Listed> whole = Listing();
        const uint64_t total = TotalFileBytes();
        ASSERT_GT(whole.size(), 200u);

        Read(true);
        const bool fieldKeys = std::string(keys).find_first_of("sSdDtTaA") != std::string::npos;
        // Names and kinds are enough to sort by name: the fields follow.
        EXPECT_EQ(EntriesSettled(), fieldKeys);
        std::vector<std::string> wholeNames;
        for (const Listed& l : whole) wholeNames.push_back(l.name);
        EXPECT_EQ(Names(), wholeNames);
        SettleAllEntries();
        EXPECT_TRUE(EntriesSettled());
        EXPECT_EQ(Listing(), whole);
        EXPECT_EQ(TotalFileBytes(), total);
    }
}

TEST_F(BigDir, AnEntryGoneBeforeItsFieldsAreReadStaysWithoutThem) {
    Read(true);
    ASSERT_EQ(unlink(t.Host("big/File000.txt").c_str()), 0);
    DirEntry* gone = nullptr;
    for (DirEntry* e = DirList.head; e; e = e->next)
        if (std::string(e->name) == "File000.txt") gone = e;
    ASSERT_NE(gone, nullptr);
    EXPECT_FALSE(SettleEntry(gone));
    EXPECT_EQ(gone->find.cbFile, 0u);
    SettleAllEntries();
    Read(false);
    for (const std::string& n : Names()) EXPECT_NE(n, "File000.txt");
}

// The first screen as a whole read shows it.
std::vector<std::string> WholeScreen(const std::string& kalvoDir) {
    const size_t before = TakenShots().size();
    const std::string name = "whole read " + std::to_string(before);
    DeferInfoFrom = INT_MAX;
    QueueShot(name);
    Keys({Plain(SC_F10)});
    EXPECT_EQ(RunOn(kalvoDir), 0) << MessageText;
    ClearBit(Quit);
    EXPECT_EQ(TakenShots().size(), before + 1);
    return TakenShots().size() > before ? Taken(name).text : std::vector<std::string>{};
}

// The rows as they are meant to agree: the free space of the drive, which
// other programs change meanwhile, left out.
std::vector<std::string> Comparable(std::vector<std::string> rows) {
    if (rows.empty()) return rows;
    std::string& last = rows.back();
    const size_t free = last.find("free ");
    const size_t dir = last.find("   dir ");
    if (free != std::string::npos && dir != std::string::npos && dir > free) last.erase(free, dir - free);
    return rows;
}

// In a queued task: waits until the background has read every entry, then
// takes a shot (after the redraw of the totals it queued) and ends.
void ShotOnceSettled() {
    while (!EntriesSettled()) DosSleep(1);
    QueueShot("settled");
    Keys({Plain(SC_F10)});
}

TEST_F(BigDir, FirstPageAtOnceTotalsOnceEveryEntryIsRead) {
    Settings.DirColumns = 1;
    const std::vector<std::string> whole = WholeScreen(t.Kalvo("big"));
    ASSERT_FALSE(whole.empty());

    DeferInfoFrom = 1;
    QueueShot("first page");
    QueueTask(ShotOnceSettled);
    ASSERT_EQ(RunOn(t.Kalvo("big")), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 3u);
    const std::vector<std::string>& first = Taken("first page").text;
    const int last = ScreenGeometry.Rows - 1;
    // The page with every field of its entries, the page count: all as a
    // whole read shows them; only the file total waits, shown as "...".
    for (int row = 0; row < last; ++row) EXPECT_EQ(first[row], whole[row]) << "row " << row;
    const size_t dirAt = whole[last].find("   dir ");
    ASSERT_NE(dirAt, std::string::npos);
    EXPECT_EQ(first[last].substr(dirAt, 10), "   dir ...");
    EXPECT_EQ(Comparable(Taken("settled").text), Comparable(whole));
}

// In queued tasks: the directory changes under the screen, and Alt+R reads
// it again while the background is still reading the first list.
void RemoveSomeFiles() {
    for (int i = 0; i < 45; i += 2) {
        char name[32];
        std::snprintf(name, sizeof name, "File%03d.txt", i);
        unlink(name);
    }
}

TEST_F(BigDir, AReReadWhileTheBackgroundReadsShowsTheNewListWhole) {
    // The keys wait before the first page is out, so the re-read comes
    // while the background has only begun.
    DeferInfoFrom = 1;
    QueueTask(RemoveSomeFiles);
    Keys({AltKey(SC_R)});
    QueueTask(ShotOnceSettled);
    ASSERT_EQ(RunOn(t.Kalvo("big")), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 1u);
    const Shot shot = Taken("settled");
    ClearBit(Quit);
    // The same screen as the smaller directory read whole.
    const std::vector<std::string> whole = WholeScreen(t.Kalvo("big"));
    EXPECT_EQ(Comparable(shot.text), Comparable(whole));
    EXPECT_EQ(shot.count, DirList.count);
}

TEST_F(BigDir, ReadsFreedWhileTheBackgroundWorks) {
    for (int round = 0; round < 20; ++round) {
        Read(true);
        StartEntryInfo(nullptr);
        if (round % 2) SettleEntry(DirList.tail->prev);
    }
    Read(true);
    StartEntryInfo(nullptr);
    SettleAllEntries();
    const std::vector<Listed> namesFirst = Listing();
    Read(false);
    EXPECT_EQ(Listing(), namesFirst);
}

}  // namespace
