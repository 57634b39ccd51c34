// Going back through the directory history: the saved light-bar positions,
// the end of the history, the history switched off and on, directories that
// can no longer be entered, and HistoryPop itself.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "core/geometry.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/history.h"
#include "dirscreen/historykeys.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "platform/sync.h"
#include "screen_fixture.h"
#include "support/fixture_tree.h"
#include "support/world.h"

namespace {

// Sorted by name only:
//   A: 1 ..  2 a1  3 a2  4 B  5 z  6 C:
//   A\B: 1 ..  2 b1  3 C  4 d1  5 C:
//   A\B\C: 1 ..  2 c1  3 C:
//   C2: 1 ..  2 D  3 C:
class HistoryBackTest : public DirScreenTest {
protected:
    void SetUp() override {
        DirScreenTest::SetUp();
        for (const char* f : {"A/a1", "A/a2", "A/z", "A/B/b1", "A/B/d1", "A/B/C/c1"}) t.File(f);
        t.Dir("C2/D");
        std::strcpy(Settings.SortKeys, "f");
        SetBit(IfsView);
        tree = &t;
    }
    void TearDown() override {
        StopWatching();
        DirScreenTest::TearDown();
    }
    int Run() { return RunOn(t.Kalvo("A")); }
    // Every text the message box shows while the screen runs.
    void StartWatching() {
        watching = true;
        watcher = std::thread([this] {
            while (watching) {
                seen.insert(HeadlessText(static_cast<uint16_t>(ScreenGeometry.MessageRow + 1)));
                DosSleep(10);
            }
        });
    }
    void StopWatching() {
        watching = false;
        if (watcher.joinable()) watcher.join();
    }
    bool Saw(const std::string& text) const {
        for (const std::string& row : seen)
            if (row.find(text) != std::string::npos) return true;
        return false;
    }
    static FixtureTree* tree;  // for the work queued on the screen's thread
    FixtureTree t;
    std::atomic<bool> watching{false};
    std::thread watcher;
    std::set<std::string> seen;
};
FixtureTree* HistoryBackTest::tree = nullptr;

KBDKEYINFO kDown = Plain(SC_DOWN), kEnter = Plain(SC_ENTER), kEsc = Plain(SC_ESC);

TEST_F(HistoryBackTest, EscReturnsWithTheBarWhereItWas) {
    Keys({kDown, kDown, kDown, kEnter, kDown, kDown, kEnter});  // A, B at entry 4, C at entry 3
    QueueShot();  // 0
    Keys({kEsc});
    QueueShot();  // 1
    Keys({kEsc});
    QueueShot();  // 2
    Keys({kEsc});
    QueueShot();  // 3
    Keys({kDown, kEsc});
    QueueShot();  // 4
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    const auto& s = Shots();
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].dir, t.Kalvo("A/B/C"));
    EXPECT_EQ(s[0].cursor, 1);
    EXPECT_EQ(s[1].dir, t.Kalvo("A/B"));
    EXPECT_EQ(s[1].cursor, 3);
    EXPECT_EQ(s[1].Cells(4, 0, 2), "\x19" "C");
    EXPECT_EQ(s[1].attr[4][1], 0x4F);
    EXPECT_EQ(s[2].dir, t.Kalvo("A"));
    EXPECT_EQ(s[2].cursor, 4);
    EXPECT_EQ(s[3].dir, t.Kalvo("A"));
    EXPECT_EQ(s[3].MessageLine(), "No more directories in history");
    EXPECT_EQ(s[3].beeps - s[2].beeps, 2u);
    EXPECT_EQ(s[3].lastHz, kBoundaryBeepHz);
    EXPECT_EQ(s[3].cursor, 4);
    // The history is still there after its end was reached.
    EXPECT_EQ(s[4].cursor, 5);
    EXPECT_EQ(s[4].MessageLine(), "No more directories in history");
}

TEST_F(HistoryBackTest, SwitchedOffNothingIsRecorded) {
    Keys({kDown, kDown, kDown, AltKey(SC_I)});
    QueueShot();  // 0
    Keys({kEsc});
    QueueShot();  // 1
    Keys({kEnter});  // into B with the history off: the cursor index stays
    QueueShot();  // 2
    Keys({kDown, AltKey(SC_I)});  // on again: B recorded, the bar stays
    QueueShot();  // 3
    Keys({kEsc});
    QueueShot();  // 4
    Keys({Plain(SC_HOME), kEnter, kEsc});  // ".." up to A, and back to B
    QueueShot();  // 5
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    const auto& s = Shots();
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0].Cells(0, 74, 1), "i");
    EXPECT_EQ(s[1].MessageLine(), "Directory history not active");
    EXPECT_EQ(s[1].dir, t.Kalvo("A"));
    EXPECT_EQ(s[2].dir, t.Kalvo("A/B"));
    EXPECT_EQ(s[2].cursor, 4);
    EXPECT_EQ(s[3].Cells(0, 74, 1), "I");
    EXPECT_EQ(s[3].cursor, 5);
    EXPECT_EQ(s[4].MessageLine(), "No more directories in history");
    EXPECT_EQ(s[5].dir, t.Kalvo("A/B"));
    EXPECT_EQ(s[5].cursor, 1);  // where B was left
}

TEST_F(HistoryBackTest, ADirectoryRemovedMeanwhileIsSkipped) {
    Keys({kDown, kDown, kDown, kEnter, kDown, Plain(SC_P)});  // A, then B at entry 2
    Type(t.Kalvo("C2"));
    Keys({kEnter});
    QueueShot();  // 0: on C2
    QueueTask([] { std::filesystem::remove_all(tree->Host("A/B")); });
    Keys({kEsc});
    QueueShot();  // 1
    Keys({kEsc});
    QueueShot();  // 2
    Keys({Plain(SC_F10)});
    StartWatching();
    ASSERT_EQ(Run(), 0) << MessageText;
    StopWatching();
    const auto& s = Shots();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].dir, t.Kalvo("C2"));
    EXPECT_EQ(s[1].dir, t.Kalvo("A"));
    EXPECT_EQ(s[1].cursor, 4);
    EXPECT_TRUE(Saw("Unable to change to directory")) << "the skipped directory was not reported";
    EXPECT_EQ(s[2].MessageLine(), "No more directories in history");
}

TEST_F(HistoryBackTest, WhenNoOlderDirectoryCanBeEnteredTheHistoryGoesOnFromHere) {
    Keys({kDown, kDown, kDown, kEnter, Plain(SC_P)});
    Type(t.Kalvo("C2"));
    Keys({kEnter});
    QueueTask([] { std::filesystem::remove_all(tree->Host("A")); });
    Keys({kEsc});
    QueueShot();  // 0: neither B nor A could be entered
    Keys({kDown, kEnter});  // into C2\D
    QueueShot();  // 1
    Keys({kEsc});
    QueueShot();  // 2: back on C2
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    const auto& s = Shots();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].dir, t.Kalvo("C2"));
    EXPECT_EQ(s[0].MessageLine(), "No more directories in history");
    EXPECT_EQ(s[1].dir, t.Kalvo("C2/D"));
    EXPECT_EQ(s[2].dir, t.Kalvo("C2"));
    EXPECT_EQ(s[2].cursor, 2);
}

class HistoryPopTest : public DirScreenTest {};

TEST_F(HistoryPopTest, SkipsTheDirectoryOnShowAndFreesOnRequest) {
    std::strcpy(CurrentPath.drive, "C:");
    std::strcpy(CurrentPath.dir, "\\B");
    ASSERT_EQ(HistoryPush("C:", "\\A"), 0);
    ASSERT_EQ(HistoryPush("C:", "\\B"), 0);
    ASSERT_EQ(HistoryPush("C:", "\\A"), 0);
    ASSERT_EQ(HistoryPush("C:", "\\B"), 0);
    ASSERT_EQ(HistoryPush("C:", "\\C"), 0);
    // Newest first: C B A B A.
    std::strcpy(CurrentPath.dir, "\\C");
    EXPECT_EQ(HistoryPop(false), 0);
    EXPECT_STREQ(HistoryList.top->path, "C:\\B");
    EXPECT_EQ(HistoryList.top->newer, nullptr);
    std::strcpy(CurrentPath.dir, "\\A");
    EXPECT_EQ(HistoryPop(false), 0);  // B goes, A is on show: skipped, B
    EXPECT_STREQ(HistoryList.top->path, "C:\\B");
    EXPECT_EQ(HistoryPop(false), 1);  // B goes; A is on show and has nothing older
    ASSERT_NE(HistoryList.top, nullptr);
    EXPECT_STREQ(HistoryList.top->path, "C:\\A");
    EXPECT_EQ(HistoryList.top->older, nullptr);
    EXPECT_EQ(HistoryList.top->newer, nullptr);
    EXPECT_EQ(HistoryPop(true), 1);
    EXPECT_EQ(HistoryList.top, nullptr);
    EXPECT_EQ(HistoryPop(true), 1);
}

}  // namespace
