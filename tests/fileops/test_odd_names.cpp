// Host names that KALVO's paths would read as other paths: a colon second
// ("c:notes", else drive C's current directory) is still the entry itself; a
// backslash ("..\victim", else a file of the parent) cannot be reached and
// is refused, also deep in a tree being deleted.
#include "core/messagetext.h"
#include "core/runstate.h"
#include "dirscreen/cursor.h"
#include "fileops/entryops.h"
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
    EXPECT_EQ(TouchEntry(CurrentEntry()), OpDone);
    EXPECT_EQ(LocalTime(1996, 12, 1), MTime(t.Host("c:notes")));
    EXPECT_EQ(LocalTime(2001, 1, 1), MTime(t.Host("notes")));
    EXPECT_EQ(CopyEntry(CurrentEntry()), OpDone);
    EXPECT_EQ(t.Read("copy"), "colon");
    EXPECT_EQ(DeleteEntry(CurrentEntry()), OpDone);
    EXPECT_FALSE(t.Exists("c:notes"));
    EXPECT_EQ(t.Read("notes"), "plain");

    Select("d:tree");
    Answers({Key('y'), Key('y')});
    EXPECT_EQ(DeleteEntry(CurrentEntry()), OpDone);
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
        int (*op)(DirEntry*);
        const char* text;
    } cases[] = {
        {CopyEntry, "Current entry cannot be copied"},
        {MoveEntry, "Current entry cannot be moved"},
        {RenameEntry, "Current entry cannot be renamed"},
        {DeleteEntry, "Current entry cannot be deleted"},
        {ChangeAttributes, "Current entry's attributes cannot be changed"},
        {TouchEntry, "Current entry cannot be touched"},
    };
    const Strings before = t.List();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Select("..\\victim.txt");
        Answers({});
        EXPECT_EQ(c.op(CurrentEntry()), OpFailed);
        EXPECT_EQ(Asked(), Strings{});
        EXPECT_EQ(BoxText(), c.text);
    }
    // The batch forms refuse it as well.
    EXPECT_EQ(CopyEntry("..\\victim.txt", "sub", 0), OpFailed);
    EXPECT_EQ(MoveEntry("..\\victim.txt", "sub"), OpFailed);
    EXPECT_EQ(DeleteEntry("..\\victim.txt", 0), OpFailed);
    EXPECT_EQ(ChangeAttributes("..\\victim.txt", "R", 0), OpFailed);
    EXPECT_EQ(TouchEntry("..\\victim.txt", "96", DATETIME{}, 0), OpFailed);
    EXPECT_EQ(t.List(), before);
    EXPECT_EQ(ModeOf(t.Host("outer/victim.txt")), 0644u);
}

TEST_F(OddNameTest, ADeleteNeverFollowsABackslashNameOutOfTheTree) {
    // Were "..\.." entered, the walk would empty "a", two levels up.
    t.File("a/keep.txt", "keep");
    t.File("a/b/tree/x.txt", "x");
    t.File("a/b/tree/..\\../y.txt", "y");
    Show("a/b");
    Select("tree");
    Answers({Key('y'), Key('y')});
    EXPECT_EQ(DeleteEntry(CurrentEntry()), OpFailed);
    EXPECT_EQ(BoxText(), "Unable remove tree, access denied");
    EXPECT_EQ(t.List("a"), (Strings{"b/", "b/tree/", "b/tree/..\\../", "b/tree/..\\../y.txt 1", "keep.txt 4"}));
}

}  // namespace
