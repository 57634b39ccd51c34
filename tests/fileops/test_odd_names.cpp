// Host names that KALVO's paths would read as other paths: a colon second
// ("c:notes", else drive C's current directory) is still the entry itself; a
// backslash ("..\victim", else a file of the parent) cannot be reached and
// is refused, also deep in a tree being deleted.
#include <cstdio>

#include "core/messagetext.h"
#include "core/runstate.h"
#include "dirscreen/cursor.h"
#include "fileops/fileop.h"
#include "op_fixture.h"
#include "platform/files.h"

namespace {

using OddNameTest = FileOpsTest;

TEST_F(OddNameTest, AColonSecondStillNamesTheEntryItself) {
    t.File("c:notes", "colon", LocalTime(2001, 1, 1));
    t.File("notes", "plain", LocalTime(2001, 1, 1));
    t.File("d:tree/inside.txt", "i");
    t.File("tree/inside.txt", "t");
    Show();

    Select("c:notes");
    Answers({Line("9612"), Line("copy"), Key('y')});
    EXPECT_EQ(RunFileOp(TouchOp, CurrentEntry()), OpDone);
    EXPECT_EQ(LocalTime(1996, 12, 1), MTime(t.Host("c:notes")));
    EXPECT_EQ(LocalTime(2001, 1, 1), MTime(t.Host("notes")));
    EXPECT_EQ(RunFileOp(CopyOp, CurrentEntry()), OpDone);
    EXPECT_EQ(t.Read("copy"), "colon");
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpDone);
    EXPECT_FALSE(t.Exists("c:notes"));
    EXPECT_EQ(t.Read("notes"), "plain");

    Select("d:tree");
    Answers({Key('y'), Key('y')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpDone);
    EXPECT_EQ(Asked().back(), "Directory d:tree is NOT empty!  Delete anyway? ([y]/[N])");
    EXPECT_FALSE(t.Exists("d:tree"));
    EXPECT_EQ(t.List("tree"), Strings{"inside.txt 1"});
}

TEST_F(OddNameTest, ABackslashInANameIsRefusedByEveryOperation) {
    t.File("outer/victim.txt", "keep");
    t.File("outer/here/..\\victim.txt", "odd");
    t.Dir("outer/here/sub");
    Show("outer/here");
    const struct {
        FileOpId op;
        const char* text;
    } cases[] = {
        {CopyOp, "Current entry cannot be copied"},
        {MoveOp, "Current entry cannot be moved"},
        {RenameOp, "Current entry cannot be renamed"},
        {DeleteOp, "Current entry cannot be deleted"},
        {AttributesOp, "Current entry's attributes cannot be changed"},
        {TouchOp, "Current entry cannot be touched"},
    };
    const Strings before = t.List();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Select("..\\victim.txt");
        Answers({});
        EXPECT_EQ(RunFileOp(c.op, CurrentEntry()), OpFailed);
        EXPECT_EQ(Asked(), Strings{});
        EXPECT_EQ(BoxText(), c.text);
    }
    // The batch forms refuse it as well.
    Select("..\\victim.txt");
    const struct {
        FileOpId op;
        const char* answer;
    } batch[] = {{CopyOp, "sub"}, {MoveOp, "sub"}, {DeleteOp, ""}, {AttributesOp, "R"}, {TouchOp, "96"}};
    for (const auto& c : batch) {
        SCOPED_TRACE(c.op);
        OpAnswer answer;
        std::snprintf(answer.text, sizeof answer.text, "%s", c.answer);
        EXPECT_EQ(RunOnMarked(c.op, CurrentEntry(), answer), OpFailed);
    }
    EXPECT_EQ(t.List(), before);
    EXPECT_EQ(ModeOf(t.Host("outer/victim.txt")), 0644u);
}

TEST_F(OddNameTest, ADeleteNeverFollowsABackslashNameOutOfTheTree) {
    // Were "..\.." read as a path, the walk would empty "a", two levels up;
    // it is a directory of the tree like any other, and goes with it.
    t.File("a/keep.txt", "keep");
    t.File("a/b/tree/x.txt", "x");
    t.File("a/b/tree/..\\../y.txt", "y");
    Show("a/b");
    Select("tree");
    Answers({Key('y'), Key('y')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpDone);
    EXPECT_EQ(BoxText(), "Delete successful");
    EXPECT_EQ(t.List("a"), (Strings{"b/", "keep.txt 4"}));
}

}  // namespace
