// Disk space and file-system kind of a drive.
#include <gtest/gtest.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/drives.h"
#include "platform/files.h"

namespace {

// Compares what DosQueryFSInfo and DosQueryFSAttach report with the host's own statvfs and statfs.
// Space is queried by drive number and kind by drive name, and each test resets the drive table
// before and after use.
TEST(FsInfo, SpaceComesFromTheDrivesRoot) {
    DrivesReset();
    struct statvfs vfs {};
    ASSERT_EQ(statvfs("/", &vfs), 0);
    FSALLOCATE a;
    ASSERT_EQ(DosQueryFSInfo(3, 1, &a, sizeof a), NO_ERROR);
    // Only the product is compared: the split into sectors and units is free as long as one unit
    // is one host fragment.
    EXPECT_EQ(a.cbSector * a.cSectorUnit, vfs.f_frsize);
    EXPECT_EQ(a.cUnit, vfs.f_blocks);
    EXPECT_LE(a.cUnitAvail, a.cUnit);
    FSALLOCATE current;
    ASSERT_EQ(DosQueryFSInfo(0, 1, &current, sizeof current), NO_ERROR);  // 0: the current drive
    EXPECT_EQ(current.cUnit, a.cUnit);
    EXPECT_EQ(DosQueryFSInfo(4, 1, &a, sizeof a), ERROR_INVALID_DRIVE);
    // Mapping a drive to a missing directory succeeds; the error appears only when drive 7, G:, is
    // queried.
    ASSERT_TRUE(DrivesInit("G=/no/such/mount", nullptr));
    EXPECT_NE(DosQueryFSInfo(7, 1, &a, sizeof a), NO_ERROR);
    DrivesReset();
}

TEST(FsInfo, KindIsThatOfTheDrivesCurrentDirectory) {
    struct statfs shm {}, root {};
    if (statfs("/dev/shm", &shm) != 0 || statfs("/", &root) != 0 || shm.f_type != 0x01021994 ||
        root.f_type == shm.f_type)
        GTEST_SKIP() << "needs a tmpfs /dev/shm on a root of another kind";
    char cwd[PATH_MAX];
    // Saved because the test changes the current directory and has to restore it for later tests.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    DrivesReset();
    ASSERT_TRUE(DrivesInit("S=/dev/shm", nullptr));
    char name[780];
    ASSERT_EQ(DosQueryFSAttach("S:", name, sizeof name), NO_ERROR);
    EXPECT_STREQ(name, "tmpfs");
    ASSERT_EQ(DosQueryFSAttach("c:", name, sizeof name), NO_ERROR);
    const std::string rootKind = name;
    EXPECT_NE(rootKind, "FAT");
    EXPECT_NE(rootKind, "tmpfs");
    // C:\dev\shm is tmpfs too: the kind follows the directory on show.
    ASSERT_EQ(DosSetCurrentDir("C:\\dev\\shm"), NO_ERROR);
    ASSERT_EQ(DosQueryFSAttach("C:", name, sizeof name), NO_ERROR);
    EXPECT_STREQ(name, "tmpfs");
    // "tmpfs" needs six bytes with its terminating null.
    EXPECT_EQ(DosQueryFSAttach("C:", name, 3), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(DosQueryFSAttach("Q:", name, sizeof name), ERROR_INVALID_DRIVE);
    EXPECT_EQ(DosQueryFSAttach("", name, sizeof name), ERROR_INVALID_DRIVE);
    ASSERT_EQ(chdir(cwd), 0);
    DrivesReset();
}

}  // namespace
