// Targets as the user types them: a separator at the end names a
// directory, a path longer than KALVO holds is refused whole, and a copy
// whose source changes while it runs says so.
#include <unistd.h>

#include <string>

#include "core/runstate.h"
#include "dirscreen/cursor.h"
#include "fileops/fileop.h"
#include "fileops/workprogress.h"
#include "op_fixture.h"

namespace {

using TargetTest = FileOpsTest;

TEST_F(TargetTest, ATargetEndingInASeparatorNamesADirectory) {
    struct Case {
        FileOpId op;
        const char* answer;
        int result;
        const char* box;
    };
    const Case cases[] = {
        {CopyOp, "victim.txt\\", OpFailed, "Unable copy src.txt to victim.txt\\, not a directory"},
        {CopyOp, "victim.txt/", OpFailed, "Unable copy src.txt to victim.txt/, not a directory"},
        {CopyOp, "newname\\", OpFailed, "Unable copy src.txt to newname\\, not a directory"},
        {CopyOp, "newname/", OpFailed, "Unable copy src.txt to newname/, not a directory"},
        {MoveOp, "victim.txt\\", OpStop, "Move target is a file, not a directory.  Cannot move."},
        {MoveOp, "victim.txt/", OpStop, "Move target is a file, not a directory.  Cannot move."},
        {RenameOp, "victim.txt/", OpFailed, "Use Move to move to different directory"},
    };
    t.File("src.txt", "source");
    t.File("victim.txt", "victim");
    t.Dir("out");
    const Strings before = t.List();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Show();
        Select("src.txt");
        Answers({Line(c.answer)});
        EXPECT_EQ(RunFileOp(c.op, CurrentEntry()), c.result);
        EXPECT_EQ(BoxText(), c.box);
        EXPECT_EQ(t.List(), before);
    }

    // An existing directory is copied into.
    for (const char* answer : {"out\\", "out/"}) {
        SCOPED_TRACE(answer);
        Show();
        Select("src.txt");
        Answers({Line(answer)});
        EXPECT_EQ(RunFileOp(CopyOp, CurrentEntry()), OpDone);
        EXPECT_EQ(BoxText(), "Copy successful");
        EXPECT_EQ(t.Read("out/src.txt"), "source");
    }
    EXPECT_EQ(t.Read("victim.txt"), "victim");
}

TEST_F(TargetTest, NothingIsDoneUnderAPathLongerThanKalvoHolds) {
    // The directory's KALVO path has 252 characters, so file1's has 258,
    // and cut to 255 it would read fi.
    std::string rel;
    while (t.Kalvo(rel).size() < 252) {
        const size_t room = 252 - t.Kalvo(rel).size() - 1;
        rel += (rel.empty() ? "" : "/") + std::string(room < 60 ? room : 60, 'd');
    }
    ASSERT_EQ(t.Kalvo(rel).size(), 252u);
    t.File(rel + "/file1", "one");
    t.File(rel + "/fi", "cut");
    const Strings before = t.List();
    struct Case {
        FileOpId op;
        std::vector<Reply> replies;
        int result;
        const char* box;
    };
    const Case cases[] = {
        {CopyOp, {Line("file2")}, OpFailed, "Unable copy file1 to file2, name too long"},
        {RenameOp, {Line("file2")}, OpFailed, "Unable rename file1 to file2, name too long"},
        {MoveOp, {Line("sub"), Key('y')}, OpStop, "Unable to create sub, name too long"},
        {MakeDirectoryOp, {Line("newdir")}, OpFailed, "Unable to create newdir, name too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        Show(rel);
        Select("file1");
        Answers(c.replies);
        EXPECT_EQ(RunFileOp(c.op, CurrentEntry()), c.result);
        EXPECT_EQ(BoxText(), c.box);
        EXPECT_EQ(t.List(), before);
    }
}

// Cuts the source to nothing at the copy's second step, as log rotation by
// copytruncate does.
std::string g_source;
size_t g_polls = 0;
bool CutSource() {
    if (++g_polls == 2) {
        EXPECT_EQ(truncate(g_source.c_str(), 0), 0);
    }
    return false;
}

TEST_F(TargetTest, ACopyWhoseSourceChangedMeanwhileSaysSo) {
    std::string data(3 * 1024 * 1024, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 23);
    t.File("big.log", data);
    g_source = t.Host("big.log");
    g_polls = 0;
    Work.stopPoll = CutSource;
    Show();
    Select("big.log");
    Answers({Line("copy.log")});
    EXPECT_EQ(RunFileOp(CopyOp, CurrentEntry()), OpDone);
    EXPECT_EQ(BoxText(), "Copy done, but big.log changed while copied");
    EXPECT_TRUE(IsSet(DirModified));
    // What was read before the cut, and no zeros in place of the rest.
    const std::string copied = t.Read("copy.log");
    EXPECT_GT(copied.size(), 0u);
    EXPECT_LT(copied.size(), data.size());
    EXPECT_TRUE(copied == data.substr(0, copied.size()));
    EXPECT_EQ(t.List(), (Strings{"big.log 0", "copy.log " + std::to_string(copied.size())}));
}

}  // namespace
