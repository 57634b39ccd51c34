// Building and checking hand-made DirLists.
#include "support/listbuilder.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dirmodel/allocblock.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/pathtext.h"

FDATE ListDate(int year, int month, int day) {
    FDATE d{};
    // Stores the year as its distance from 1900, modulo 128: 1980 gives 80, 2027 gives 127 and
    // 2028 wraps to 0.
    d.year = static_cast<uint16_t>((year - 1980 + 80) % 128);
    d.month = static_cast<uint16_t>(month);
    d.day = static_cast<uint16_t>(day);
    return d;
}

FTIME ListTime(int hours, int minutes, int seconds) {
    FTIME t{};
    t.hours = static_cast<uint16_t>(hours);
    t.minutes = static_cast<uint16_t>(minutes);
    // Counted in steps of two seconds, so an odd second is lost: 59 is stored as 29, which stands
    // for 58.
    t.twosecs = static_cast<uint16_t>(seconds / 2);
    return t;
}

DirEntry* AddEntry(const std::string& name, uint32_t attr, uint64_t size, FDATE date, FTIME time) {
    // The zero day is what marks a drive. A two-character name ending in ':' with a real date
    // becomes a file or directory.
    const bool drive = name.size() == 2 && name[1] == ':' && date.day == 0;
    const EntryKind kind = drive ? EntryDrive : (attr & FILE_DIRECTORY) ? EntryDir : EntryFile;
    DirEntry* e = NewDirEntry(name.data(), name.size(), kind);
    EXPECT_NE(e, nullptr);
    if (!e) return nullptr;
    e->find.attrFile = attr;
    e->find.cbFile = size;
    e->find.fdateLastWrite = date;
    e->find.ftimeLastWrite = time;
    AppendEntry(e);
    // The first entry added becomes the top of the page and later ones leave it there. Cursor and
    // page numbers are not set here.
    if (!DirList.pageTop) DirList.pageTop = DirList.head;
    return e;
}

DirEntry* AddFile(const std::string& name, uint64_t size, FDATE date, FTIME time, uint32_t attr) {
    return AddEntry(name, attr, size, date, time);
}

DirEntry* AddDir(const std::string& name, FDATE date, FTIME time) {
    return AddEntry(name, FILE_DIRECTORY, 0, date, time);
}

DirEntry* AddDrive(char letter) {
    // The empty date makes AddEntry choose EntryDrive.
    return AddEntry(std::string{letter, ':'}, FILE_NORMAL, 0, FDATE{}, FTIME{});
}

std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    for (DirEntry* e = DirList.head; e; e = e->next) names.emplace_back(e->name);
    return names;
}

std::vector<std::string> MarkedNames() {
    std::vector<std::string> names;
    for (DirEntry* e = DirList.head; e; e = e->next)
        if (e->marked & 1) names.emplace_back(e->name);
    return names;
}

// Compares exactly, case included, and returns the first match or null.
DirEntry* EntryNamed(const std::string& name) {
    for (DirEntry* e = DirList.head; e; e = e->next)
        if (name == e->name) return e;
    return nullptr;
}

// Indexes count from 1 in list order. An empty list must have a null tail and a count of 0.
void ExpectListConsistent() {
    int32_t n = 0;
    DirEntry* prev = nullptr;
    for (DirEntry* e = DirList.head; e; e = e->next) {
        ++n;
        EXPECT_EQ(e->index, n);
        EXPECT_EQ(e->prev, prev);
        EXPECT_EQ(e->cchName, std::strlen(e->name));
        prev = e;
    }
    EXPECT_EQ(DirList.tail, prev);
    EXPECT_EQ(DirList.count, n);
}

// Pages count from 0 and positions from 1: with 10 per page, cursor 23 is page 2, position 3, and
// the page top has index 21. An empty list fails, as the cursor must lie between 1 and count.
void ExpectPagingConsistent(bool justRead) {
    const DirListRecord& d = DirList;
    EXPECT_GE(d.cursor, 1);
    EXPECT_LE(d.cursor, d.count);
    EXPECT_GE(d.pagePos, 1);
    EXPECT_LE(d.pagePos, d.perPage);
    EXPECT_EQ(d.cursor, d.page * d.perPage + d.pagePos);
    ASSERT_NE(d.pageTop, nullptr);
    EXPECT_EQ(d.pageTop->index, d.page * d.perPage + 1);
    if (justRead) {
        EXPECT_EQ(d.prevPagePos, d.pagePos);
    }
}

void ShowDirectory(const std::string& kalvoDir) {
    // The shortest path is a drive and its root, such as "C:\". The first two characters go to
    // drive and the rest, with its leading backslash, to dir.
    ASSERT_GE(kalvoDir.size(), 3u);
    CopyText(CurrentPath.drive, sizeof CurrentPath.drive, kalvoDir.substr(0, 2));
    CopyText(CurrentPath.dir, sizeof CurrentPath.dir, kalvoDir.substr(2));
}
