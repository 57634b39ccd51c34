// RunDirScreen as the mode loop sees it: the failures that end the program,
// leaving for another screen, re-reads that clamp the cursor, the history
// switch that cannot record, and screens of unusual sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commands/filespec.h"
#include "core/geometry.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/screens.h"
#include "core/settings.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/filespec.h"
#include "dirmodel/history.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "platform/sync.h"
#include "screen_fixture.h"
#include "support/fixture_tree.h"
#include "support/world.h"

namespace {

// Runs the directory screen from start to finish on a small tree, r with a.txt, b.txt and c.txt,
// and checks how each run ends and what it leaves in the global state. A test first queues its
// keys, tasks and shots in the order the screen is to meet them, then starts the run, and reads
// the shots only once the run has returned. Most scripts close with F10, which ends the run; the
// tests without it expect the screen to end by itself.
class Run : public DirScreenTest {
protected:
    void SetUp() override {
        DirScreenTest::SetUp();
        t.File("r/a.txt", "a");
        t.File("r/b.txt", "b");
        t.File("r/c.txt", "c");
        // The queued tasks capture nothing, so they reach the tree through this static. It is set
        // for each test because gtest builds a new fixture object, and with it a new t, every
        // time.
        tree = &t;
    }
    static FixtureTree* tree;
    FixtureTree t;
};
FixtureTree* Run::tree = nullptr;

// A directory on show that another program removes: the next read shows
// the reason over its nearest parent, the footer names that parent, and the
// screen goes on.
TEST_F(Run, ADirectoryThatVanishesSendsTheScreenToItsParent) {
    t.File("r/sub/deeper/inner.txt", "i");
    // Removing r/sub takes deeper along with it, so the nearest directory left is r, two levels
    // up.
    QueueTask([] { std::filesystem::remove_all(tree->Host("r/sub")); });
    Keys({AltKey(SC_R)});
    QueueShot("re-read after the removal");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(RunOn(t.Kalvo("r/sub/deeper")), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 1u);
    const Shot& shot = Taken("re-read after the removal");
    EXPECT_EQ(shot.dir, t.Kalvo("r"));
    EXPECT_NE(shot.MessageLine().find("DosFindFirst error on filespec"), std::string::npos) << shot.MessageLine();
    bool listed = false;
    for (const std::string& row : shot.text) listed = listed || row.find("a.txt") != std::string::npos;
    EXPECT_TRUE(listed);
    EXPECT_TRUE(IsSet(Quit));
}

TEST_F(Run, AHistoryEntryThatCannotBeAllocatedEndsTheScreen) {
    // The directory is entered before the failure is armed, so that GoToFilespec cannot use up the
    // one failing allocation meant for RunDirScreen.
    ASSERT_EQ(GoToFilespec(t.Kalvo("r").c_str()), 0) << MessageText;
    ResetHistory();
    FailNextAllocations(1);
    EXPECT_EQ(RunDirScreen(), 1);
    EXPECT_STREQ(MessageText, "DosAllocMem error, not enough memory");
}

TEST_F(Run, HistorySwitchThatCannotRecordStaysOff) {
    Keys({AltKey(SC_I)});
    QueueTask([] { FailNextAllocations(1); });
    Keys({AltKey(SC_I)});
    QueueShot("history on refused");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(RunOn(t.Kalvo("r")), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 1u);
    EXPECT_EQ(Taken("history on refused").Cells(0, 74, 1), "i");
    EXPECT_EQ(Taken("history on refused").MessageLine(), "DosAllocMem error, not enough memory");
    EXPECT_FALSE(IsSet(DirHistory));
}

TEST_F(Run, APatternLeavesForTheFileScreen) {
    Keys({Plain(SC_P)});
    Type("*.txt");
    Keys({Plain(SC_ENTER)});
    ASSERT_EQ(RunOn(t.Kalvo("r")), 0) << MessageText;
    // With Quit clear, the return value 0 means a change of screen and not the end of the program.
    EXPECT_TRUE(IsSet(FileListMode));
    EXPECT_FALSE(IsSet(Quit));
    EXPECT_EQ(DirList.head, nullptr);
}

TEST_F(Run, ReReadKeepsTheCursorWithinTheList) {
    // .. a.txt b.txt c.txt C:  -> after two files go: .. a.txt C:
    Keys({Plain(SC_DOWN), Plain(SC_DOWN), Plain(SC_DOWN)});
    QueueTask([] {
        std::filesystem::remove(tree->Host("r/b.txt"));
        std::filesystem::remove(tree->Host("r/c.txt"));
    });
    Keys({AltKey(SC_R)});
    QueueShot("re-read");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(RunOn(t.Kalvo("r")), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 1u);
    const Shot& reread = Taken("re-read");
    EXPECT_EQ(reread.count, 3);
    // The cursor was on entry 4, c.txt; with three entries left it is held to 3, the drive, on
    // screen row 2 + (3 - 1) = 4.
    EXPECT_EQ(reread.cursor, 3);
    EXPECT_EQ(reread.Cells(4, 16, 12), " <drv>    C:");
    EXPECT_EQ(reread.attr[4][0], 0x4F);
}

TEST_F(Run, UnusualScreenSizesKeepEveryRowInItsPlace) {
    struct Size {
        uint16_t cols, rows;
    } sizes[] = {{40, 10}, {20, 6}, {80, 4}, {200, 12}};
    for (const Size& z : sizes) {
        SCOPED_TRACE(std::to_string(z.cols) + "x" + std::to_string(z.rows));
        ResetWorld(z.cols, z.rows);
        SetBit(IfsView);
        Keys({Plain(SC_DOWN), Plain(SC_END), CharKey('5'), Plain(SC_RIGHT), Plain(SC_F2), CharKey('a'),
              Plain(SC_F2), Plain(SC_SPACE), AltKey(SC_F)});
        QueueShot("after the keys");
        Keys({Plain(SC_F10)});
        ASSERT_EQ(RunOn(t.Kalvo("r")), 0) << MessageText;
        ASSERT_EQ(TakenShots().size(), 1u);
        const Shot& s = Taken("after the keys");
        EXPECT_EQ(s.Row(0).substr(0, 3), "Arc");
        EXPECT_EQ(s.Row(1).back(), '\x18');
        EXPECT_EQ(s.Row(z.rows - 2).substr(0, 5), "Page:");
        EXPECT_EQ(s.Row(z.rows - 2).back(), '\x19');
        EXPECT_EQ(s.Row(z.rows - 1).substr(0, 3), "C: ");
        // Text (0x1F) and light bar (0x4F) share the foreground F, so the low half holds wherever
        // the bar stands. With 4 rows there is no list row and the loop checks nothing.
        for (uint16_t r = 2; r + 2 < z.rows; ++r) EXPECT_EQ(s.attr[r][z.cols - 1] & 0x0F, 0x0F) << "row " << r;
        ResetWorld();
        // The base class versions are called by name, so t is kept for the next size. SetUp comes
        // last because gtest calls TearDown once more after the test.
        DirScreenTest::TearDown();
        DirScreenTest::SetUp();
    }
}

}  // namespace
