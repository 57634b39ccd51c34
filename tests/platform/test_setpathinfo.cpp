// DosSetPathInfo: read-only, the name-decided hidden bit, the bits kept in
// user.DOSATTRIB, and the last-write stamp with the access time kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <string>

#include "platform/drives.h"
#include "platform/files.h"
#include "support/fixture_tree.h"

namespace {

class SetPathInfo : public ::testing::Test {
protected:
    void SetUp() override { DrivesReset(); }
    FILESTATUS3 Query(const std::string& rel) {
        FILESTATUS3 fs{};
        EXPECT_EQ(DosQueryPathInfo(t.Kalvo(rel).c_str(), FIL_STANDARD, &fs, sizeof fs), NO_ERROR) << rel;
        return fs;
    }
    APIRET Set(const std::string& rel, const FILESTATUS3& fs) {
        return DosSetPathInfo(t.Kalvo(rel).c_str(), FIL_STANDARD, &fs, sizeof fs, 0);
    }
    mode_t ModeOf(const std::string& rel) {
        struct stat st {};
        EXPECT_EQ(stat(t.Host(rel).c_str(), &st), 0);
        return st.st_mode & 07777;
    }
    struct stat StatOf(const std::string& rel) {
        struct stat st {};
        EXPECT_EQ(stat(t.Host(rel).c_str(), &st), 0);
        return st;
    }
    std::string Xattr(const std::string& rel) {
        char buf[64];
        ssize_t n = getxattr(t.Host(rel).c_str(), "user.DOSATTRIB", buf, sizeof buf);
        return n < 0 ? "" : std::string(buf, static_cast<size_t>(n));
    }
    FixtureTree t;
};

TEST_F(SetPathInfo, ReadOnlyRemovesEveryWriteBitAndClearingGivesTheOwnerOneBack) {
    t.File("f", "x");
    t.Mode("f", 0666);
    FILESTATUS3 fs = Query("f");
    fs.attrFile |= FILE_READONLY;
    ASSERT_EQ(Set("f", fs), NO_ERROR);
    EXPECT_EQ(ModeOf("f"), 0444u);
    EXPECT_EQ(Query("f").attrFile, FILE_READONLY);
    fs.attrFile &= ~FILE_READONLY;
    ASSERT_EQ(Set("f", fs), NO_ERROR);
    EXPECT_EQ(ModeOf("f"), 0644u);
    EXPECT_EQ(Query("f").attrFile, FILE_NORMAL);

    // Writing back what was read changes no permission bit.
    t.Mode("f", 0460);  // owner may not write, group may
    ASSERT_EQ(Set("f", Query("f")), NO_ERROR);
    EXPECT_EQ(ModeOf("f"), 0460u);

    // The directory bit is ignored on write; a directory can be read-only.
    t.Dir("d");
    FILESTATUS3 d = Query("d");
    d.attrFile = FILE_DIRECTORY | FILE_READONLY;
    ASSERT_EQ(Set("d", d), NO_ERROR);
    EXPECT_EQ(ModeOf("d") & 0222, 0u);
    d.attrFile = 0;
    ASSERT_EQ(Set("d", d), NO_ERROR);
    EXPECT_EQ(Query("d").attrFile, FILE_DIRECTORY);
}

TEST_F(SetPathInfo, WritesTheLastWriteStampAndKeepsTheAccessTime) {
    t.File("f", "x");
    const time_t atime = LocalTime(2001, 2, 3, 4, 5, 6);
    t.Stamp("f", LocalTime(2005, 1, 1), atime);
    FILESTATUS3 fs = Query("f");
    fs.fdateLastWrite.year = 2010 - 1980;
    fs.fdateLastWrite.month = 2;
    fs.fdateLastWrite.day = 28;
    fs.ftimeLastWrite.hours = 23;
    fs.ftimeLastWrite.minutes = 59;
    fs.ftimeLastWrite.twosecs = 29;
    ASSERT_EQ(Set("f", fs), NO_ERROR);
    struct stat st = StatOf("f");
    EXPECT_EQ(st.st_mtime, LocalTime(2010, 2, 28, 23, 59, 58));
    EXPECT_EQ(st.st_atime, atime);

    // A stamp equal to the file's own (same two seconds) leaves the host
    // time exactly as it was; an all-zero one means "do not change".
    struct timespec precise[2] = {{atime, 0}, {LocalTime(2012, 5, 6, 7, 8, 9), 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, t.Host("f").c_str(), precise, 0), 0);
    ASSERT_EQ(Set("f", Query("f")), NO_ERROR);
    EXPECT_EQ(StatOf("f").st_mtim.tv_sec, precise[1].tv_sec);
    EXPECT_EQ(StatOf("f").st_mtim.tv_nsec, 123456789);
    FILESTATUS3 zero = Query("f");
    zero.fdateLastWrite = FDATE{};
    zero.ftimeLastWrite = FTIME{};
    ASSERT_EQ(Set("f", zero), NO_ERROR);
    EXPECT_EQ(StatOf("f").st_mtim.tv_nsec, 123456789);

    struct Bad {
        uint16_t month, day, hours, minutes;
    };
    for (const Bad& b : {Bad{13, 1, 0, 0}, Bad{2, 30, 0, 0}, Bad{1, 1, 24, 0}, Bad{1, 1, 0, 60}, Bad{0, 1, 0, 0}}) {
        FILESTATUS3 bad = Query("f");
        bad.fdateLastWrite.year = 20;
        bad.fdateLastWrite.month = b.month & 15;
        bad.fdateLastWrite.day = b.day;
        bad.ftimeLastWrite.hours = b.hours & 31;
        bad.ftimeLastWrite.minutes = b.minutes & 63;
        EXPECT_EQ(Set("f", bad), ERROR_INVALID_PARAMETER) << b.month << "/" << b.day << " " << b.hours;
    }
    EXPECT_EQ(StatOf("f").st_mtim.tv_nsec, 123456789);
}

TEST_F(SetPathInfo, HiddenFollowsTheNameAndOtherBitsGoToTheExtendedAttribute) {
    t.File(".dot", "x");
    t.File("plain", "x");
    FILESTATUS3 dot = Query(".dot");
    ASSERT_EQ(dot.attrFile, FILE_HIDDEN);
    dot.attrFile = 0;  // a dot-name stays hidden, and the write still succeeds
    EXPECT_EQ(Set(".dot", dot), NO_ERROR);
    EXPECT_EQ(Query(".dot").attrFile, FILE_HIDDEN);
    EXPECT_EQ(Xattr(".dot"), "");

    FILESTATUS3 fs = Query("plain");
    fs.attrFile = FILE_HIDDEN | FILE_SYSTEM | FILE_ARCHIVED;
    ASSERT_EQ(Set("plain", fs), NO_ERROR);
    EXPECT_EQ(Xattr("plain"), "0x26");
    EXPECT_EQ(Query("plain").attrFile, FILE_HIDDEN | FILE_SYSTEM | FILE_ARCHIVED);
    fs.attrFile = FILE_ARCHIVED;
    ASSERT_EQ(Set("plain", fs), NO_ERROR);
    EXPECT_EQ(Xattr("plain"), "0x20");
    fs.attrFile = 0;
    ASSERT_EQ(Set("plain", fs), NO_ERROR);
    EXPECT_EQ(Xattr("plain"), "");  // removed, not "0x0"

    // Bits this layer does not keep survive (Samba keeps read-only there too).
    ASSERT_EQ(setxattr(t.Host("plain").c_str(), "user.DOSATTRIB", "0x81", 4, 0), 0);
    EXPECT_EQ(Query("plain").attrFile, FILE_NORMAL);
    fs.attrFile = FILE_SYSTEM;
    ASSERT_EQ(Set("plain", fs), NO_ERROR);
    EXPECT_EQ(Xattr("plain"), "0x85");
}

// Linux keeps no user attributes on FIFOs: setting a bit there must fail
// with a code, clearing bits that are not stored succeeds.
TEST_F(SetPathInfo, BitsThatCannotBeStoredFailLoudly) {
    ASSERT_EQ(mkfifo(t.Host("fifo").c_str(), 0644), 0);
    FILESTATUS3 fs = Query("fifo");
    fs.attrFile = FILE_SYSTEM;
    EXPECT_EQ(Set("fifo", fs), ERROR_NOT_SUPPORTED);
    fs.attrFile = FILE_HIDDEN;
    EXPECT_EQ(Set("fifo", fs), ERROR_NOT_SUPPORTED);
    fs.attrFile = FILE_READONLY;  // nothing changed by the failed calls; this one works
    EXPECT_EQ(Set("fifo", fs), NO_ERROR);
    EXPECT_EQ(ModeOf("fifo"), 0444u);
    fs.attrFile = 0;
    EXPECT_EQ(Set("fifo", fs), NO_ERROR);
    EXPECT_EQ(Query("fifo").attrFile, FILE_NORMAL);

    FILESTATUS3 missing{};
    EXPECT_EQ(DosSetPathInfo(t.Kalvo("none").c_str(), FIL_STANDARD, &missing, sizeof missing, 0),
              ERROR_FILE_NOT_FOUND);
}

}  // namespace
