// Changing drive and directory, asking what a path is, and the messages
// their failures leave; the blocks of AllocBlock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "core/messagetext.h"
#include "dirmodel/allocblock.h"
#include "dirmodel/location.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/sync.h"
#include "support/fixture_tree.h"
#include "support/world.h"

namespace {

class Location : public ::testing::Test {
protected:
    void SetUp() override {
        char buf[PATH_MAX];
        startDir = getcwd(buf, sizeof buf) ? buf : "/";
        ResetWorld();
    }
    void TearDown() override {
        if (chdir(startDir.c_str()) != 0) ADD_FAILURE() << "chdir back";
        ResetWorld();
    }
    std::string startDir;
};

TEST_F(Location, QueryPathKindTellsFilesDirectoriesAndDrives) {
    FixtureTree t;
    t.Dir("d");
    t.File("f.txt", "12345");
    FILESTATUS3 status{};
    EXPECT_EQ(QueryPathKind(t.Kalvo("d").c_str(), nullptr), PathIsDir);
    EXPECT_EQ(QueryPathKind(t.Kalvo("f.txt").c_str(), &status), PathIsFile);
    EXPECT_EQ(status.cbFile, 5u);
    EXPECT_EQ(QueryPathKind("C:", nullptr), PathIsDir);

    const std::string missing = t.Kalvo("missing.txt");
    EXPECT_EQ(QueryPathKind(missing.c_str(), nullptr), PathError);
    EXPECT_EQ(std::string(MessageText),
              "Unable to get info for ..." + missing.substr(missing.size() - 16) + ", file/dir not found");
}

TEST_F(Location, ChangeDirAndItsMessage) {
    FixtureTree t;
    t.Dir("sub");
    EXPECT_EQ(ChangeDir(""), 0);
    EXPECT_EQ(ChangeDir(t.Kalvo("sub").c_str()), 0);
    EXPECT_EQ("C:" + DriveCurrentDir('C'), t.Kalvo("sub"));

    EXPECT_EQ(ChangeDir("C:\\no\\such"), 1);
    EXPECT_STREQ(MessageText, "Unable to change to directory C:\\no\\such, directory not found");
    EXPECT_EQ("C:" + DriveCurrentDir('C'), t.Kalvo("sub"));
}

// A directory whose KALVO path would pass 255 characters is refused before
// the process moves; the tree delete's own walk may still go there. Started
// inside one, KALVO moves up to the nearest ancestor that fits.
TEST_F(Location, DirectoriesTooLongForKalvosPaths) {
    FixtureTree t;
    const std::string a(100, 'a'), b(100, 'b'), c(60, 'c');
    t.File(a + "/" + b + "/" + c + "/inside.txt", "x");
    const std::string fits = t.Kalvo(a + "/" + b), deep = t.Kalvo(a + "/" + b + "/" + c);
    ASSERT_LT(fits.size(), 256u);
    ASSERT_GT(deep.size(), 255u);
    ASSERT_EQ(ChangeDir(fits.c_str()), 0);
    EXPECT_EQ(ChangeDir(c.c_str()), 1);
    EXPECT_STREQ(MessageText, ("Unable to change to directory ..." + c.substr(c.size() - 16) + ", name too long").c_str());
    EXPECT_EQ("C:" + DriveCurrentDir('C'), fits);
    char buf[PATH_MAX];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    EXPECT_EQ(std::string(buf), t.Host(a + "/" + b));

    EXPECT_EQ(EnterTreeDir(c.c_str()), 0);
    EXPECT_EQ("C:" + DriveCurrentDir('C'), deep);

    // Started here: a relative path given at start keeps meaning what it meant.
    char spec[256] = "inside.txt";
    MessageText[0] = '\0';
    EXPECT_EQ(LeaveOverlongCurrentDir(spec, sizeof spec), 1);
    EXPECT_EQ("C:" + DriveCurrentDir('C'), fits);
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    EXPECT_EQ(std::string(buf), t.Host(a + "/" + b));
    EXPECT_STREQ(MessageText, ("Unable to change to directory ..." + deep.substr(deep.size() - 16) + ", name too long").c_str());
    EXPECT_STREQ(spec, "inside.txt");  // the absolute form would not fit either
    MessageText[0] = '\0';
    EXPECT_EQ(LeaveOverlongCurrentDir(spec, sizeof spec), 0);
    EXPECT_STREQ(MessageText, "");
}

// A drive whose current directory vanished goes back to the nearest
// ancestor that is still there, not to its root.
TEST_F(Location, AVanishedCurrentDirectoryFallsBackToItsNearestAncestor) {
    FixtureTree t;
    t.Dir("keep/gone/deeper");
    ASSERT_EQ(ChangeDir(t.Kalvo("keep/gone/deeper").c_str()), 0);
    ASSERT_EQ(rmdir(t.Host("keep/gone/deeper").c_str()), 0);
    ASSERT_EQ(rmdir(t.Host("keep/gone").c_str()), 0);
    EXPECT_EQ(DosSetDefaultDisk(3), NO_ERROR);
    EXPECT_EQ("C:" + DriveCurrentDir('C'), t.Kalvo("keep"));
    char buf[PATH_MAX];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    EXPECT_EQ(std::string(buf), t.Host("keep"));
}

TEST_F(Location, ChangeDriveProvesTheDriveReadableOrGoesBack) {
    FixtureTree t;
    t.Dir("gone");
    t.Dir("here");
    std::string error;
    ASSERT_TRUE(DrivesInit(("G=" + t.Host("gone") + ";H=" + t.Host("here")).c_str(), &error)) << error;
    ASSERT_EQ(DosSetDefaultDisk(3), NO_ERROR);

    EXPECT_EQ(ChangeDrive(""), 0);
    EXPECT_EQ(ChangeDrive("h:"), 0) << MessageText;
    EXPECT_EQ(CurrentDriveLetter(), 'H');

    // A drive whose directory vanished, as a drive without its medium.
    ASSERT_EQ(rmdir(t.Host("gone").c_str()), 0);
    EXPECT_EQ(ChangeDrive("G:"), 1);
    EXPECT_STREQ(MessageText, "DosFindFirst error on filespec *.*, directory not found");
    EXPECT_EQ(CurrentDriveLetter(), 'H');

    EXPECT_EQ(ChangeDrive("Q:"), 1);
    EXPECT_STREQ(MessageText, "Unable to change to drive Q:, drive not found");
    EXPECT_EQ(CurrentDriveLetter(), 'H');
}

TEST_F(Location, CurrentDiskGivesTheDriveAndTheMap) {
    FixtureTree t;
    std::string error;
    ASSERT_TRUE(DrivesInit(("D=" + t.root + ";Z=" + t.root).c_str(), &error)) << error;
    ASSERT_EQ(DosSetDefaultDisk(4), NO_ERROR);
    uint32_t disk = 0, map = 0;
    EXPECT_EQ(CurrentDisk(&disk, &map), NO_ERROR);
    EXPECT_EQ(disk, 4u);
    EXPECT_EQ(map, (1u << 2) | (1u << 3) | (1u << 25));
}

TEST(AllocBlock, GivesZeroedBlocksAndReportsAFailure) {
    ResetWorld();
    auto* block = static_cast<unsigned char*>(AllocBlock(300));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(block[i], 0) << i;
    DosFreeMem(block);

    FailNextAllocations(1);
    EXPECT_EQ(AllocBlock(300), nullptr);
    EXPECT_STREQ(MessageText, "DosAllocMem error, not enough memory");
}

}  // namespace
