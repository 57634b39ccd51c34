// Tree walks when the world moves: a directory swapped for a link or for
// another directory between the questions or while a delete walks it, or
// while the target of a copy is typed, is left alone (checked on disk,
// nothing outside the tree changes); the tree delete's failures
// go on and are listed at the end, Esc is looked at after every entry and
// on the way up, the box's two texts never overwrite each other, and links
// that loop go as the links they are.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "dirscreen/cursor.h"
#include "fileops/fileop.h"
#include "fileops/workprogress.h"
#include "op_fixture.h"
#include "platform/console.h"
#include "screen/message.h"
#include "support/world.h"

namespace {

// The tree of the test and the directory of the case on show in it, for
// the changes made meanwhile.
const FixtureTree* g_tree = nullptr;
std::string g_case;

std::string At(const std::string& rel) { return g_tree->Host(g_case + rel); }

void Move(const std::string& from, const std::string& to) {
    ASSERT_EQ(rename(At(from).c_str(), At(to).c_str()), 0) << from << " -> " << to;
}

void LinkAt(const std::string& rel, const std::string& target) {
    ASSERT_EQ(symlink(target.c_str(), At(rel).c_str()), 0) << rel;
}

// Another user's swap: the directory renamed away and a link to the victim
// put in its place; or the victim directory itself renamed into its place.
void SwapOldForLink() {
    Move("old", "old.moved");
    LinkAt("old", "victim");
}
void SwapOldForDirectory() {
    Move("old", "old.moved");
    Move("victim", "old");
}

std::string MiddleRow() {
    return HeadlessText(static_cast<uint16_t>(ScreenGeometry.MessageRow + 1), 2,
                        static_cast<uint16_t>(MessageBoxRight() - 2));
}

// A stop poll that runs a change at its change-th call, says stop at its
// stopAt-th (0: never) and records the box's middle row at every call.
struct Poll {
    static int calls;
    static int changeAt;
    static int stopAt;
    static void (*change)();
    static std::vector<std::string> rows;
    static std::vector<std::string> rules;  // the box's bottom row
    static bool Ask() {
        rows.push_back(MiddleRow());
        rules.push_back(HeadlessText(static_cast<uint16_t>(ScreenGeometry.MessageRow + 2)));
        ++calls;
        if (calls == changeAt && change) change();
        return calls == stopAt;
    }
    static void Set(int changeAtCall, void (*what)(), int stopAtCall) {
        calls = 0;
        changeAt = changeAtCall;
        change = what;
        stopAt = stopAtCall;
        rows.clear();
        rules.clear();
        Work.stopPoll = Ask;
        Work.showEveryMs = 0;
    }
};
int Poll::calls = 0;
int Poll::changeAt = 0;
int Poll::stopAt = 0;
void (*Poll::change)() = nullptr;
std::vector<std::string> Poll::rows;
std::vector<std::string> Poll::rules;

class DeleteWalkTest : public FileOpsTest {
protected:
    void SetUp() override {
        FileOpsTest::SetUp();
        g_tree = &t;
    }
    void TearDown() override {
        g_tree = nullptr;
        FileOpsTest::TearDown();
    }
    // A case of its own in the directory c: the victim beside the tree, with
    // a read-only file and a subdirectory, and the directory on show.
    void StartCase(const std::string& c) {
        g_case = c + "/";
        t.File(g_case + "victim/v.txt", "victim");
        t.File(g_case + "victim/vsub/w.txt", "w");
        t.Mode(g_case + "victim/v.txt", 0444);
    }
    void ExpectVictimUntouched(const std::string& at) {
        EXPECT_EQ(t.Read(g_case + at + "/v.txt"), "victim");
        EXPECT_EQ(t.Read(g_case + at + "/vsub/w.txt"), "w");
        EXPECT_EQ(ModeOf(t.Host(g_case + at + "/v.txt")), 0444u);
    }
};

TEST_F(DeleteWalkTest, ADirectorySwappedBetweenTheQuestionsIsNotEmptiedNorAnythingItLeadsTo) {
    struct Case {
        const char* what;
        void (*swap)();
        const char* victimAt;  // where the victim's entries are afterwards
    };
    int n = 0;
    for (const Case& c : {Case{"a link in its place", SwapOldForLink, "victim"},
                          Case{"another directory in its place", SwapOldForDirectory, "old"}}) {
        SCOPED_TRACE(c.what);
        const std::string dir = "case" + std::to_string(++n);
        StartCase(dir);
        t.File(g_case + "old/a.txt", "a");
        t.File(g_case + "old/sub/b.txt", "b");
        const Strings inOld = t.List(g_case + "old");
        Show(dir);
        Select("old");
        Answers({Key('y'), Meanwhile(c.swap), Key('y')});
        const size_t askedBefore = Asked().size();
        EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpFailed);
        const Strings asked = Asked();
        EXPECT_EQ(Strings(asked.begin() + static_cast<long>(askedBefore), asked.end()),
                  (Strings{"Delete old. Are you sure? ([y]/[N])",
                           "Directory old is NOT empty!  Delete anyway? ([y]/[N])"}));
        EXPECT_EQ(BoxText(), "Unable remove old, replaced while in use");
        ExpectVictimUntouched(c.victimAt);
        EXPECT_EQ(t.List(g_case + "old.moved"), inOld);
        FreeDirList();
    }
}

TEST_F(DeleteWalkTest, ASubdirectorySwappedDuringTheWalkIsSkippedAndNamed) {
    struct Case {
        const char* what;
        void (*swap)();
        const char* victimAt;
    };
    const Case cases[] = {
        {"a link in its place",
         [] {
             Move("old/sub", "old.moved");
             LinkAt("old/sub", "../victim");
         },
         "victim"},
        {"another directory in its place",
         [] {
             Move("old/sub", "old.moved");
             Move("victim", "old/sub");
         },
         "old/sub"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = "case" + std::to_string(++n);
        StartCase(dir);
        t.File(g_case + "old/sub/deep/b.txt", "b");
        Show(dir);
        Select("old");
        // The first poll is the one before "sub", listed already.
        Poll::Set(1, c.swap, 0);
        Answers({Key('y'), Key('y')});
        EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpFailed);
        EXPECT_EQ(BoxText(), "1 entry could not be removed: sub (replaced meanwhile)");
        ExpectVictimUntouched(c.victimAt);
        EXPECT_EQ(t.Read(g_case + "old.moved/deep/b.txt"), "b");
        FreeDirList();
    }
}

TEST_F(DeleteWalkTest, ACopySourceSwappedWhileTheTargetIsTypedIsNotRead) {
    StartCase("case");
    t.File(g_case + "old/a.txt", "a");
    Show("case");
    Select("old");
    Answers({Meanwhile(SwapOldForLink), Line("copy")});
    EXPECT_EQ(RunFileOp(CopyOp, CurrentEntry()), OpDone);  // a failed tree copy is read again
    EXPECT_EQ(BoxText(), "Unable copy old to copy, replaced while in use");
    EXPECT_FALSE(t.Exists(g_case + "copy"));
    ExpectVictimUntouched("victim");

    // Unswapped, the same copy goes.
    ASSERT_EQ(unlink(t.Host(g_case + "old").c_str()), 0);
    Move("old.moved", "old");
    Show("case");
    Select("old");
    Answers({Line("copy")});
    EXPECT_EQ(RunFileOp(CopyOp, CurrentEntry()), OpDone);
    EXPECT_EQ(t.Read(g_case + "copy/a.txt"), "a");
}

TEST_F(DeleteWalkTest, FailuresAreCountedAndListedAtTheEndWithoutStoppingTheWalk) {
    t.File("tree/a.txt", "a");
    t.File("tree/b.txt", "b");
    t.File("tree/sub/c.txt", "c");
    t.File("tree/sub/d.txt", "d");
    t.File("tree/z.txt", "z");
    Show();
    Unwritable a(t.Host("tree/a.txt"));
    Unwritable c(t.Host("tree/sub/c.txt"));
    if (!a.ok || !c.ok || !a.immutable) GTEST_SKIP() << "no immutable flag here";
    Select("tree");
    Poll::Set(0, nullptr, 0);
    Answers({Key('y'), Key('y')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpDone);  // part of it went: read again
    EXPECT_EQ(BoxText(), "2 entries could not be removed: a.txt, sub\\c.txt");
    EXPECT_TRUE(IsSet(DirModified));
    Strings left = t.List("tree");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (Strings{"a.txt 1", "sub/", "sub/c.txt 1"}));
    // The count of failures is in the bottom rule while the walk goes on.
    ASSERT_FALSE(Poll::rules.empty());
    EXPECT_NE(Poll::rules.back().find(" 3 entries deleted, 2 failed "), std::string::npos) << Poll::rules.back();
}

// A chain of single directories whose deepest file cannot go: each level
// fails on the way up, and Esc is looked at after every one of them.
TEST_F(DeleteWalkTest, EscIsLookedAtAfterAFailureAndOnTheWayUp) {
    std::string leaf = "chain";
    for (int i = 0; i < 6; ++i) leaf += "/d";
    t.File(leaf + "/stuck.txt", "s");
    Show();
    Unwritable stuck(t.Host(leaf + "/stuck.txt"));
    if (!stuck.ok || !stuck.immutable) GTEST_SKIP() << "no immutable flag here";
    Select("chain");
    // Polls: one before each of the six levels and the file, then the
    // first on the way up, after the file failed.
    Poll::Set(0, nullptr, 8);
    Answers({Key('y'), Key('y')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpFailed);
    EXPECT_EQ(Poll::calls, 8);
    EXPECT_EQ(BoxText(), "Delete of chain stopped after 0 entries");
    EXPECT_TRUE(t.Exists(leaf + "/stuck.txt"));

    // Not stopped: it goes all the way up at once, with one failure listed.
    Poll::Set(0, nullptr, 0);
    Answers({Key('y'), Key('y')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpFailed);
    EXPECT_EQ(Poll::calls, 14);  // seven before entries, seven on the way up
    EXPECT_EQ(BoxText(), "1 entry could not be removed: d\\d\\d\\d\\d\\d\\stuck.txt");
}

TEST_F(DeleteWalkTest, TheDirectoryTextAndTheFileTextNeverOverwriteEachOther) {
    const std::string longName = "a-directory-with-a-long-name";
    for (const std::string& dir : {std::string("sub"), longName}) {
        SCOPED_TRACE(dir);
        t.File("tree/" + dir + "/x", "x");
        t.File("tree/" + dir + "/y", "y");
        Show();
        Select("tree");
        Poll::Set(0, nullptr, 0);
        Answers({Key('y'), Key('y')});
        EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpDone);
        // The poll before y: x was just deleted in the directory.
        ASSERT_GE(Poll::rows.size(), 3u);
        const std::string row = Poll::rows[2];
        EXPECT_NE(row.find("Processing directory " + ShortName(dir)), std::string::npos) << row;
        EXPECT_NE(row.find("Deleting file x"), std::string::npos) << row;
        // Back on the level above, its text alone: no file text of the
        // level below is left behind.
        const std::string up = Poll::rows.back();
        EXPECT_NE(up.find("Processing directory tree"), std::string::npos) << up;
        EXPECT_EQ(up.find("Deleting"), std::string::npos) << up;
    }
}

TEST_F(DeleteWalkTest, LinksThatLoopAreDeletedAsLinksInBothForms) {
    t.Link("self", "self");
    t.Link("lpA", "lpB");
    t.Link("lpB", "lpA");
    t.File("tree/keep.txt", "k");
    t.Link("tree/loop", "loop");
    Show();
    Select("self");
    Answers({Key('y')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpDone);
    EXPECT_EQ(Asked(), Strings{"Delete self. Are you sure? ([y]/[N])"});
    EXPECT_FALSE(t.Exists("self"));

    MarkNames({"lpA", "lpB"});
    OpAnswer answer;
    Answers({});
    EXPECT_EQ(RunOnMarked(DeleteOp, Entry("lpA"), answer), OpDone);
    EXPECT_EQ(RunOnMarked(DeleteOp, Entry("lpB"), answer), OpDone);
    EXPECT_FALSE(t.Exists("lpA"));
    EXPECT_FALSE(t.Exists("lpB"));

    Select("tree");
    Answers({Key('y'), Key('y')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpDone);
    EXPECT_FALSE(t.Exists("tree"));
}

TEST_F(DeleteWalkTest, ALoopHasItsOwnWordsWhereItCannotBeActedOn) {
    t.Link("self", "self");
    Show();
    Select("self");
    Answers({Line("R")});
    EXPECT_EQ(RunFileOp(AttributesOp, CurrentEntry()), OpFailed);
    EXPECT_NE(BoxText().find("too many levels of symbolic links"), std::string::npos) << BoxText();
    EXPECT_TRUE(t.Exists("self"));
    // Rename and move act on the link itself.
    Answers({Line("renamed")});
    EXPECT_EQ(RunFileOp(RenameOp, CurrentEntry()), OpDone);
    EXPECT_TRUE(t.Exists("renamed"));
    t.Dir("into");
    Show();
    Select("renamed");
    Answers({Line("into")});
    EXPECT_EQ(RunFileOp(MoveOp, CurrentEntry()), OpDone);
    EXPECT_EQ(t.List("into"), Strings{"renamed -> self"});
}

TEST(FailureList, NamesEachPlaceAndEndsInAnEllipsisWhereTheMessageIsFull) {
    EXPECT_EQ(FailureList({"a.txt"}, "removed"), "1 entry could not be removed: a.txt");
    EXPECT_EQ(FailureList({"a", "sub\\b", "c"}, "copied"), "3 entries could not be copied: a, sub\\b, c");
    // Two-byte characters throughout: the cut never splits one.
    const std::vector<std::string> many(40, "\u00e9\u00e9\u00e9\u00e9");
    const std::string text = FailureList(many, "removed");
    EXPECT_LT(text.size(), kMessageSize);
    EXPECT_EQ(text.substr(text.size() - 3), "...");
    const std::string kept = text.substr(0, text.size() - 3);
    EXPECT_EQ(kept.rfind("40 entries could not be removed: ", 0), 0u);
    EXPECT_NE(static_cast<unsigned char>(kept.back()), 0xC3);

    CopyStatus tree;
    tree.tree = true;
    tree.filesDone = 12;
    tree.bytesDone = 2048;
    tree.failures = 2;
    EXPECT_EQ(CopyProgressText("Copying", "src", "dst", tree), "Copying src to dst: 12 files, 2K, 2 failed");
}

}  // namespace
