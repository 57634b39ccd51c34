// Figures of the bottom row: numbers with thousands separators, the drive's
// space line, the total of the listed files; and the file-system query.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <string>

#include "commands/filesystem.h"
#include "core/geometry.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/diskspace.h"
#include "dirmodel/thousands.h"
#include "platform/console.h"
#include "platform/drives.h"
#include "support/fixture_tree.h"
#include "support/listbuilder.h"
#include "support/world.h"

namespace {

// Checks the figures shown for a drive and for the listed files, and whether a drive's file system
// is taken for FAT. FormatThousands makes the numbers that the expected space line is built from,
// with the disk's real figures read through statvfs for comparison. Drive T: is mapped to a
// fixture directory and can answer, while Q: is not mapped and brings out the fallbacks.
// CurrentPath, MessageText and the entry list are shared, so those tests start with ResetWorld.
TEST(FormatThousands, GroupsOfThreeUpToSixtyFourBits) {
    struct Case {
        uint64_t value;
        const char* text;
    };
    // The values lie on both sides of each new comma and of the 32-bit limit. The largest takes 20
    // digits and 6 commas, so kThousandsSize has to allow for 26 characters and the terminator.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {1001, "1,001"},
        {999999, "999,999"},
        {1000000, "1,000,000"},
        {1000000007, "1,000,000,007"},
        {4294967295u, "4,294,967,295"},
        {4294967296u, "4,294,967,296"},
        {6442450944u, "6,442,450,944"},
        {1000000000000u, "1,000,000,000,000"},
        {UINT64_MAX, "18,446,744,073,709,551,615"},
    };
    for (const Case& c : cases) {
        char text[kThousandsSize];
        FormatThousands(text, c.value);
        EXPECT_STREQ(text, c.text) << c.value;
    }
}

std::string Formatted(uint64_t v) {
    char text[kThousandsSize];
    FormatThousands(text, v);
    return text;
}

TEST(SpaceLine, FiguresOfTheDriveInTheirColumns) {
    ResetWorld();
    FixtureTree t;
    std::string error;
    ASSERT_TRUE(DrivesInit(("T=" + t.root).c_str(), &error)) << error;
    uint64_t total = 0, freeBytes = 0;
    ASSERT_EQ(QueryDiskSpace("T:", &total, &freeBytes), 0);
    struct statvfs vfs;
    ASSERT_EQ(statvfs(t.root.c_str(), &vfs), 0);
    EXPECT_EQ(total, static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize);
    EXPECT_GT(total, 0u);
    EXPECT_LE(freeBytes, total);

    // BuildSpaceLine takes no drive argument and reads it from CurrentPath, so this has to be set
    // first.
    snprintf(CurrentPath.drive, sizeof CurrentPath.drive, "T:");
    char line[kSpaceLineSize];
    BuildSpaceLine(line);
    std::string expect = "T: space  total " + Formatted(total);
    // Padding with max only ever lengthens: a figure too wide for its column pushes the rest to
    // the right and is not cut.
    expect.resize(std::max<size_t>(expect.size(), 33), ' ');
    // Free space is counted in f_bavail, the blocks open to ordinary users, which can be fewer
    // than all the free ones.
    expect += "free " + Formatted(vfs.f_bavail * static_cast<uint64_t>(vfs.f_frsize));
    expect.resize(std::max<size_t>(expect.size(), 53), ' ');
    EXPECT_EQ(line, expect);
    EXPECT_EQ(std::string(line).find("free "), 33u);  // a disk under a petabyte

    // A drive that cannot be asked shows 0 and 0, silently.
    snprintf(CurrentPath.drive, sizeof CurrentPath.drive, "Q:");
    BuildSpaceLine(line);
    // "Q: space  total 0" has 17 characters, and 16 blanks bring "free" to column 33. "free 0"
    // ends at 39, and 14 more blanks fill the line to 53.
    EXPECT_EQ(std::string(line), std::string("Q: space  total 0") + std::string(16, ' ') + "free 0" +
                                     std::string(14, ' '));
    EXPECT_STREQ(MessageText, "");
    EXPECT_EQ(QueryDiskSpace("Q:", &total, &freeBytes), 1);
    EXPECT_EQ(total, 0u);
    EXPECT_EQ(freeBytes, 0u);
}

TEST(FileSystem, FatOrNotAndTheAssumptionWhenUnanswered) {
    ResetWorld();
    FixtureTree t;
    std::string error;
    ASSERT_TRUE(DrivesInit(("T=" + t.root).c_str(), &error)) << error;
    // Starts as true so that the false expected below must have been written by the call.
    bool assumed = true;
    EXPECT_EQ(QueryFileSystem("T:", true, &assumed), 1);  // the test directory is not on FAT
    EXPECT_FALSE(assumed);
    // The second argument is the answer to assume. T: gives 1 with either value, so a drive that
    // answers is not affected by it.
    EXPECT_EQ(QueryFileSystem("T:", false, &assumed), 1);
    EXPECT_FALSE(assumed);

    // The model composes the assumption; the caller shows it.
    EXPECT_EQ(QueryFileSystem("Q:", false, &assumed), 0);
    EXPECT_TRUE(assumed);
    EXPECT_STREQ(MessageText, "Unable to determine file system for drive Q:, assuming FAT");
    // Cleared so that the empty text expected after CheckFileSystem is not mixed up with this
    // message.
    MessageText[0] = '\0';

    const uint16_t boxRow = static_cast<uint16_t>(ScreenGeometry.MessageRow + 1);
    // The assumption passed in decides both the result and the wording: true gives 1 and "IFS",
    // false gives 0 and "FAT".
    EXPECT_EQ(CheckFileSystem("Q:", true), 1);
    EXPECT_NE(HeadlessText(boxRow).find("Unable to determine file system for drive Q:, assuming IFS"),
              std::string::npos);
    EXPECT_STREQ(MessageText, "");
    EXPECT_EQ(CheckFileSystem("Q:", false), 0);
    EXPECT_NE(HeadlessText(boxRow).find("Unable to determine file system for drive Q:, assuming FAT"),
              std::string::npos);
}

TEST(TotalFileBytes, SumsFilesOnlyInSixtyFourBits) {
    ResetWorld();
    AddDir("..");
    AddEntry("big.iso", FILE_NORMAL, 6442450944u);
    AddEntry("more.bin", FILE_NORMAL, 4294967295u);
    AddEntry("small.txt", FILE_READONLY, 5);
    DirEntry* sub = AddDir("sub");
    sub->find.cbFile = 4096;  // a directory's own size is not counted
    AddDrive('C');
    // The sum is 10,737,418,244, well past 32 bits, where it would wrap to 2,147,483,652. Counting
    // the directory would add 4,096.
    EXPECT_EQ(TotalFileBytes(), 6442450944u + 4294967295u + 5u);
    EXPECT_EQ(Formatted(TotalFileBytes()), "10,737,418,244");
}

}  // namespace
