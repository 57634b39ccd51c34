// Long work shown and stopped: the progress of a file copy and a tree copy,
// Esc in the middle of a copy, a move between file systems, a tree delete
// and a batch, what each leaves behind and what its message says, and the
// keys typed meanwhile that still reach the screen afterwards.
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "dirscreen/batch.h"
#include "dirscreen/cursor.h"
#include "fileops/fileop.h"
#include "fileops/workprogress.h"
#include "op_fixture.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "screen/message.h"
#include "support/world.h"

namespace {

constexpr size_t kMiB = 1024 * 1024;

// A poll that says stop at its stopAt-th call and records, at every call,
// what the box shows (the progress is drawn just before each poll).
struct Poll {
    static size_t calls;
    static size_t stopAt;
    static std::vector<std::string> shown;
    static std::vector<std::string> rules;  // the box's bottom row
    static bool Ask() {
        shown.push_back(Text());
        rules.push_back(HeadlessText(static_cast<uint16_t>(ScreenGeometry.MessageRow + 2)));
        return ++calls == stopAt;
    }
    static std::string Text() {
        std::string row = HeadlessText(static_cast<uint16_t>(ScreenGeometry.MessageRow + 1), 2,
                                       static_cast<uint16_t>(MessageBoxRight() - 2));
        const size_t first = row.find_first_not_of(' ');
        const size_t last = row.find_last_not_of(' ');
        return first == std::string::npos ? "" : row.substr(first, last - first + 1);
    }
};
size_t Poll::calls = 0;
size_t Poll::stopAt = 0;
std::vector<std::string> Poll::shown;
std::vector<std::string> Poll::rules;

class StopTest : public FileOpsTest {
protected:
    // Every step shows its progress, and the poll stops at call stopAt.
    void StopAtPoll(size_t stopAt) {
        Poll::calls = 0;
        Poll::stopAt = stopAt;
        Poll::shown.clear();
        Poll::rules.clear();
        Work.stopPoll = Poll::Ask;
        Work.showEveryMs = 0;
    }
    static KBDKEYINFO Escape() { return MakeKey(0x1B, SC_ESC, false, 0, 1); }
    // The batch form on the named entry with the batch's answer text.
    int OnMarked(FileOpId id, const std::string& name, const std::string& text) {
        OpAnswer answer;
        snprintf(answer.text, sizeof answer.text, "%s", text.c_str());
        const DirEntry* entry = Entry(name);
        return entry ? RunOnMarked(id, entry, answer) : -1;
    }
    // The keys still queued, taken as the screen takes them.
    static std::string KeysLeft() {
        std::string keys;
        while (PendingInput() > 0) {
            WaitForInput();
            keys.push_back(static_cast<char>(KeyEvent.chChar));
        }
        return keys;
    }
    bool NoTemporaries(const std::string& rel = "") const {
        for (const auto& line : t.List(rel))
            if (line.find(".kalvo-") != std::string::npos) return false;
        return true;
    }
};

TEST_F(StopTest, EscStopsAFileCopyLeavingTargetAndSourceAsTheyWereAndOtherKeysQueued) {
    const std::string data(3 * kMiB, 'd');
    t.File("big.bin", data);
    t.File("out/big.bin", "old");
    Show();
    const auto before = t.List();

    // Keys typed during the copy: only the Esc is taken; the others wait in
    // their order for the screen.
    ResetInput();
    PostKey(CharKey('x'));
    PostKey(Escape());
    PostKey(CharKey('y'));
    EXPECT_EQ(OnMarked(CopyOp, "big.bin", "out"), OpInterrupted);
    EXPECT_EQ(BoxText(), "Copy of big.bin stopped, nothing copied");
    EXPECT_EQ(t.List(), before);
    EXPECT_EQ(t.Read("out/big.bin"), "old");
    EXPECT_EQ(t.Read("big.bin"), data);
    EXPECT_FALSE(IsSet(DirModified));
    EXPECT_EQ(KeysLeft(), "xy");

    // The interactive form: a failure shown at once, nothing to read again.
    Select("big.bin");
    Answers({Line("out")});
    PostKey(Escape());
    EXPECT_EQ(RunFileOp(CopyOp, CurrentEntry()), OpFailed);
    EXPECT_EQ(BoxText(), "Copy of big.bin stopped, nothing copied");
    EXPECT_EQ(t.List(), before);
    EXPECT_FALSE(IsSet(DirModified));
}

TEST_F(StopTest, AFileCopyShowsItsPercentAndBytesUntilItIsStopped) {
    t.File("big.bin", std::string(3 * kMiB + 1000, 'p'));
    Show();
    StopAtPoll(3);
    EXPECT_EQ(OnMarked(CopyOp, "big.bin", "copy.bin"), OpInterrupted);
    ASSERT_EQ(Poll::shown.size(), 3u);
    EXPECT_EQ(Poll::shown[0], "Copying big.bin to copy.bin: 0%, 0K of 3,072K");
    EXPECT_EQ(Poll::shown[1], "Copying big.bin to copy.bin: 33%, 1,024K of 3,072K");
    EXPECT_EQ(Poll::shown[2], "Copying big.bin to copy.bin: 66%, 2,048K of 3,072K");
    EXPECT_EQ(BoxText(), "Copy of big.bin stopped, nothing copied");
    EXPECT_FALSE(t.Exists("copy.bin"));
    EXPECT_TRUE(NoTemporaries());
}

TEST_F(StopTest, AStoppedTreeCopyKeepsTheFilesItFinishedAndSaysHowMany) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) t.File(std::string("src/") + name, name);
    Show();
    Select("src");
    // Before each entry and each file's one block: the fifth call comes
    // before the third entry, with two files done.
    StopAtPoll(5);
    Answers({Line("dst")});
    EXPECT_EQ(RunFileOp(CopyOp, CurrentEntry()), OpDone);
    EXPECT_EQ(Poll::shown.back(), "Copying src to dst: 2 files, 0K");
    EXPECT_EQ(BoxText(), "Copy of src stopped after 2 files");
    EXPECT_TRUE(IsSet(DirModified));
    const auto copied = t.List("dst");
    ASSERT_EQ(copied.size(), 2u);
    for (const auto& line : copied) {
        const std::string name = line.substr(0, line.find(' '));
        EXPECT_EQ(t.Read("dst/" + name), name);
    }
    EXPECT_EQ(t.List("src").size(), 4u);
}

TEST_F(StopTest, AStoppedTreeDeleteEndsAfterTheCurrentEntryBackWhereItStarted) {
    for (const char* name : {"1", "2", "3", "4", "5"}) t.File(std::string("flat/") + name, name);
    t.File("deep/sub/x", "x");
    t.File("deep/sub/y", "y");
    t.File("deep/sub/z", "z");
    Show();

    // Asked before each entry: the third ask stops it with two gone.
    Select("flat");
    StopAtPoll(3);
    Answers({Key('y'), Key('y')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpDone);
    EXPECT_EQ(BoxText(), "Delete of flat stopped after 2 entries");
    EXPECT_EQ(t.List("flat").size(), 3u);
    EXPECT_TRUE(IsSet(DirModified));
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(cwd), t.root);

    // Stopped below a subdirectory: every level goes back up, and nothing
    // that still holds entries is removed.
    ClearBit(DirModified);
    Select("deep");
    StopAtPoll(3);
    Answers({Key('y'), Key('y')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpDone);
    EXPECT_EQ(BoxText(), "Delete of deep stopped after 1 entry");
    EXPECT_EQ(t.List("deep").size(), 3u);  // sub/ and two of its files
    ASSERT_EQ(Poll::rules.size(), 3u);
    EXPECT_NE(Poll::rules.back().find(" 1 entry deleted "), std::string::npos) << Poll::rules.back();
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(cwd), t.root);

    // Esc already waiting when the walk starts: nothing goes.
    ResetWork();
    ClearBit(DirModified);
    Select("flat");
    Answers({Key('y'), Key('y')});
    PostKey(Escape());
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpFailed);
    EXPECT_EQ(BoxText(), "Delete of flat stopped after 0 entries");
    EXPECT_EQ(t.List("flat").size(), 3u);
    EXPECT_FALSE(IsSet(DirModified));
}

TEST_F(StopTest, EscStopsABatchWithWhatWasDoneKeptAndSaid) {
    t.File("a.txt", "a");
    t.File("b.txt", "b");
    t.File("c.txt", "c");
    t.Dir("out");
    Show();
    MarkNames({"a.txt", "b.txt", "c.txt"});
    // Asked before each entry and before the one block of each copy: the
    // third ask comes before the second entry.
    StopAtPoll(3);
    Answers({Line("out")});
    EXPECT_EQ(ProcessMarked(CopyOp), OpDone);
    EXPECT_EQ(BoxText(), "Copy stopped, 1 of 3 entries done");
    EXPECT_EQ(t.List("out"), Strings{"a.txt 1"});
    EXPECT_EQ(MarkedNames(), (Strings{"b.txt", "c.txt"}));

    // Stopped inside an entry: that entry's own message, then the summary.
    t.File("big.bin", std::string(2 * kMiB, 'b'));
    Show();
    MarkNames({"big.bin", "c.txt"});
    StopAtPoll(3);
    Answers({Line("out")});
    EXPECT_EQ(ProcessMarked(CopyOp), OpDone);
    EXPECT_EQ(BoxText(), "Copy stopped, 0 of 2 entries done");
    EXPECT_EQ(MarkedNames(), (Strings{"big.bin", "c.txt"}));
    EXPECT_EQ(t.List("out"), Strings{"a.txt 1"});
}

TEST_F(StopTest, EscStopsAMoveToAnotherFileSystemWithNothingMoved) {
    struct stat a {}, b {};
    if (stat("/dev/shm", &b) != 0 || stat(t.root.c_str(), &a) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "/dev/shm is not a file system of its own here";
    FixtureTree other("/dev/shm");
    const std::string data(2 * kMiB, 'm');
    t.File("big.bin", data);
    t.File("tree/one", "1");
    t.File("tree/two", "2");
    Show();
    for (const char* name : {"big.bin", "tree"}) {
        ResetInput();
        PostKey(Escape());
        EXPECT_EQ(OnMarked(MoveOp, name, other.Kalvo("")), OpInterrupted) << name;
        EXPECT_EQ(BoxText(), std::string("Move of ") + name + " stopped, nothing moved");
    }
    EXPECT_EQ(t.Read("big.bin"), data);
    EXPECT_EQ(t.List("tree"), (Strings{"one 1", "two 1"}));
    EXPECT_TRUE(other.List().empty());
    EXPECT_EQ(PendingInput(), 0u);
}

// The progress words on their own, for the sizes and counts a fixture
// cannot make quickly.
TEST(CopyProgressText, SaysPercentAndAmountForAFileAndFilesAndAmountForATree) {
    struct Case {
        CopyStatus status;
        const char* text;
    };
    auto file = [](uint64_t done, uint64_t size) {
        CopyStatus s;
        s.fileDone = done;
        s.fileSize = size;
        return s;
    };
    auto tree = [](uint32_t files, uint64_t bytes) {
        CopyStatus s;
        s.tree = true;
        s.filesDone = files;
        s.bytesDone = bytes;
        return s;
    };
    const Case cases[] = {
        {file(536870912, 838860800), "Copying a to b: 64%, 512M of 800M"},
        {file(0, 5000), "Copying a to b: 0%, 0K of 4K"},
        {file(6442450944, 10737418240), "Copying a to b: 60%, 6,144M of 10,240M"},
        {file(107374182400, 214748364800), "Copying a to b: 50%, 100G of 200G"},
        {tree(1, 3000), "Copying a to b: 1 file, 2K"},
        {tree(1234, 536870912), "Copying a to b: 1,234 files, 512M"},
    };
    for (const Case& c : cases) EXPECT_EQ(CopyProgressText("Copying", "a", "b", c.status), c.text);
    // The longest names and numbers still fit the box's 76 columns.
    const std::string longest(19, 'n');
    EXPECT_LE(CopyProgressText("Copying", longest, longest, file(99999ull << 30, 99999ull << 30)).size(), 76u);
    EXPECT_LE(CopyProgressText("Copying", longest, longest, tree(9999999, 99999ull << 30)).size(), 76u);
}

}  // namespace
