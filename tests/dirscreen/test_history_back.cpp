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
    QueueShot("in C");
    Keys({kEsc});
    QueueShot("Esc to B");
    Keys({kEsc});
    QueueShot("Esc to A");
    Keys({kEsc});
    QueueShot("Esc past the oldest");
    Keys({kDown, kEsc});
    QueueShot("Esc again after the end");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 5u);
    EXPECT_EQ(Taken("in C").dir, t.Kalvo("A/B/C"));
    EXPECT_EQ(Taken("in C").cursor, 1);
    EXPECT_EQ(Taken("Esc to B").dir, t.Kalvo("A/B"));
    EXPECT_EQ(Taken("Esc to B").cursor, 3);
    EXPECT_EQ(Taken("Esc to B").Cells(4, 0, 2), "\x19" "C");
    EXPECT_EQ(Taken("Esc to B").attr[4][1], 0x4F);
    EXPECT_EQ(Taken("Esc to A").dir, t.Kalvo("A"));
    EXPECT_EQ(Taken("Esc to A").cursor, 4);
    EXPECT_EQ(Taken("Esc past the oldest").dir, t.Kalvo("A"));
    EXPECT_EQ(Taken("Esc past the oldest").MessageLine(), "No more directories in history");
    EXPECT_EQ(Taken("Esc past the oldest").beeps - Taken("Esc to A").beeps, 2u);
    EXPECT_EQ(Taken("Esc past the oldest").lastHz, kBoundaryBeepHz);
    EXPECT_EQ(Taken("Esc past the oldest").cursor, 4);
    // The history is still there after its end was reached.
    EXPECT_EQ(Taken("Esc again after the end").cursor, 5);
    EXPECT_EQ(Taken("Esc again after the end").MessageLine(), "No more directories in history");
}

TEST_F(HistoryBackTest, SwitchedOffNothingIsRecorded) {
    Keys({kDown, kDown, kDown, AltKey(SC_I)});
    QueueShot("history off");
    Keys({kEsc});
    QueueShot("Esc while off");
    Keys({kEnter});  // into B with the history off: the cursor index stays
    QueueShot("B entered while off");
    Keys({kDown, AltKey(SC_I)});  // on again: B recorded, the bar stays
    QueueShot("history on in B");
    Keys({kEsc});
    QueueShot("Esc after on");
    Keys({Plain(SC_HOME), kEnter, kEsc});  // ".." up to A, and back to B
    QueueShot("up to A and back");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 6u);
    EXPECT_EQ(Taken("history off").Cells(0, 74, 1), "i");
    EXPECT_EQ(Taken("Esc while off").MessageLine(), "Directory history not active");
    EXPECT_EQ(Taken("Esc while off").dir, t.Kalvo("A"));
    EXPECT_EQ(Taken("B entered while off").dir, t.Kalvo("A/B"));
    EXPECT_EQ(Taken("B entered while off").cursor, 4);
    EXPECT_EQ(Taken("history on in B").Cells(0, 74, 1), "I");
    EXPECT_EQ(Taken("history on in B").cursor, 5);
    EXPECT_EQ(Taken("Esc after on").MessageLine(), "No more directories in history");
    EXPECT_EQ(Taken("up to A and back").dir, t.Kalvo("A/B"));
    EXPECT_EQ(Taken("up to A and back").cursor, 1);  // where B was left
}

TEST_F(HistoryBackTest, ADirectoryRemovedMeanwhileIsSkipped) {
    Keys({kDown, kDown, kDown, kEnter, kDown, Plain(SC_P)});  // A, then B at entry 2
    Type(t.Kalvo("C2"));
    Keys({kEnter});
    QueueShot("on C2");
    QueueTask([] { std::filesystem::remove_all(tree->Host("A/B")); });
    Keys({kEsc});
    QueueShot("Esc past removed B");
    Keys({kEsc});
    QueueShot("Esc past the oldest");
    Keys({Plain(SC_F10)});
    StartWatching();
    ASSERT_EQ(Run(), 0) << MessageText;
    StopWatching();
    ASSERT_EQ(TakenShots().size(), 3u);
    EXPECT_EQ(Taken("on C2").dir, t.Kalvo("C2"));
    EXPECT_EQ(Taken("Esc past removed B").dir, t.Kalvo("A"));
    EXPECT_EQ(Taken("Esc past removed B").cursor, 4);
    EXPECT_TRUE(Saw("Unable to change to directory")) << "the skipped directory was not reported";
    EXPECT_EQ(Taken("Esc past the oldest").MessageLine(), "No more directories in history");
}

TEST_F(HistoryBackTest, WhenNoOlderDirectoryCanBeEnteredTheHistoryGoesOnFromHere) {
    Keys({kDown, kDown, kDown, kEnter, Plain(SC_P)});
    Type(t.Kalvo("C2"));
    Keys({kEnter});
    QueueTask([] { std::filesystem::remove_all(tree->Host("A")); });
    Keys({kEsc});
    QueueShot("Esc with A gone");  // neither B nor A could be entered
    Keys({kDown, kEnter});  // into C2\D
    QueueShot("into D");
    Keys({kEsc});
    QueueShot("Esc from D");  // back on C2
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 3u);
    EXPECT_EQ(Taken("Esc with A gone").dir, t.Kalvo("C2"));
    EXPECT_EQ(Taken("Esc with A gone").MessageLine(), "No more directories in history");
    EXPECT_EQ(Taken("into D").dir, t.Kalvo("C2/D"));
    EXPECT_EQ(Taken("Esc from D").dir, t.Kalvo("C2"));
    EXPECT_EQ(Taken("Esc from D").cursor, 2);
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
