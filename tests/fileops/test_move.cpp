// Move on fixture trees: into a directory, to a directory that does not
// exist (the create question), onto a file name, onto an existing entry, a
// creation that fails, and between two host file systems.
#include <sys/stat.h>

#include "core/messagetext.h"
#include "core/runstate.h"
#include "dirscreen/cursor.h"
#include "fileops/fileop.h"
#include "op_fixture.h"

namespace {

using MoveTest = FileOpsTest;

// The listing gives a directory as its name with a slash and a file as its name and size, so
// "sub/a.txt 5" is the five bytes of hello in the new place, and a.txt is gone from the old one.
TEST_F(MoveTest, MovesAnEntryIntoADirectory) {
    t.File("a.txt", "hello");
    t.Dir("sub");
    Show();
    Select("a.txt");
    Answers({Line("sub")});
    EXPECT_EQ(RunFileOp(MoveOp, CurrentEntry()), OpDone);
    EXPECT_EQ(Asked(), Strings{"Move a.txt to target dir >"});
    EXPECT_EQ(t.List(), (Strings{"sub/", "sub/a.txt 5"}));
    EXPECT_EQ(BoxText(), "Move successful");
    EXPECT_TRUE(IsSet(DirModified));
}

// The question shows the short form of the full path, not the typed "new". A refusal returns
// OpStop instead of OpFailed and leaves neither a new directory nor a moved file.
TEST_F(MoveTest, AMissingTargetIsCreatedOnlyWhenTheUserSaysSo) {
    t.File("a.txt", "hello");
    Show();
    Select("a.txt");
    const std::string target = t.Kalvo("new");
    const std::string question = "Target directory " + ShortName(target) + " does not exist. Create? ([y]/[N])";

    for (const Reply& no : {Line(""), Key('n'), Esc()}) {
        Answers({Line("new"), no});
        EXPECT_EQ(RunFileOp(MoveOp, CurrentEntry()), OpStop);
        EXPECT_EQ(t.List(), Strings{"a.txt 5"});
        EXPECT_STREQ(MessageText, "");  // no error text left to show later
        EXPECT_FALSE(IsSet(DirModified));
    }
    // The list of questions grows over the loop: three refusals with two questions each make six
    // entries.
    EXPECT_EQ(Asked(), (Strings{"Move a.txt to target dir >", question, "Move a.txt to target dir >", question,
                                "Move a.txt to target dir >", question}));

    // With y the same run creates the directory and then moves the file into it; the user is not
    // asked for the target again.
    Answers({Line("new"), Key('y')});
    EXPECT_EQ(RunFileOp(MoveOp, CurrentEntry()), OpDone);
    EXPECT_EQ(t.List(), (Strings{"new/", "new/a.txt 5"}));
}

// The target exists, so the create question does not apply and only one answer is queued. Both
// files must keep their place and size.
TEST_F(MoveTest, AFileNameAsTargetIsRefused) {
    t.File("a.txt", "a");
    t.File("b.txt", "b");
    Show();
    Select("a.txt");
    Answers({Line("b.txt")});
    EXPECT_EQ(RunFileOp(MoveOp, CurrentEntry()), OpStop);
    EXPECT_EQ(BoxText(), "Move target is a file, not a directory.  Cannot move.");
    EXPECT_EQ(t.List(), (Strings{"a.txt 1", "b.txt 1"}));
    EXPECT_STREQ(MessageText, "");
}

// The target directory itself is fine and only this entry cannot go there, so the result is
// OpFailed and not OpStop. The two contents differ, which shows that neither file replaced the
// other; names alone would not tell.
TEST_F(MoveTest, AnEntryOfTheSameNameInTheTargetIsKept) {
    t.File("a.txt", "moving");
    t.File("sub/a.txt", "staying");
    Show();
    Select("a.txt");
    Answers({Line("sub")});
    EXPECT_EQ(RunFileOp(MoveOp, CurrentEntry()), OpFailed);
    EXPECT_EQ(BoxText(), "Unable move a.txt to " + ShortName(t.Kalvo("sub")) + ", access denied");
    EXPECT_EQ(t.Read("a.txt"), "moving");
    EXPECT_EQ(t.Read("sub/a.txt"), "staying");
    EXPECT_FALSE(IsSet(DirModified));
}

TEST_F(MoveTest, ATargetThatCannotBeCreatedStops) {
    t.File("a.txt", "a");
    t.Dir("locked");
    Show();
    Select("a.txt");
    // The lock comes after the listing and before the move. The yes to the create question is then
    // followed by a failed creation, which ends the run with the text about creating and not one
    // about moving.
    Unwritable locked(t.Host("locked"));
    if (!locked.ok) GTEST_SKIP() << "cannot make a directory unwritable here";
    Answers({Line("locked\\new"), Key('y')});
    EXPECT_EQ(RunFileOp(MoveOp, CurrentEntry()), OpStop);
    EXPECT_EQ(BoxText(), "Unable to create " + ShortName(t.Kalvo("locked/new")) + ", access denied");
    EXPECT_TRUE(IsSet(MessageShown));
    EXPECT_EQ(t.List(), (Strings{"a.txt 1", "locked/"}));
}

// A rename cannot cross file systems, so the data has to be copied and the source removed. The
// test covers a single file and a nested tree with a relative link, whose target ../x.txt still
// fits after the move because the whole tree goes along.
TEST_F(MoveTest, MovesBetweenTwoFileSystemsWhole) {
    FixtureTree other("/dev/shm");
    struct stat here {}, there {};
    // Different device numbers prove that the two trees lie on different file systems. If they
    // were equal, a plain rename would do and the test would show nothing about the crossing.
    if (stat(t.root.c_str(), &here) != 0 || stat(other.root.c_str(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "/dev/shm is not a file system of its own here";
    t.File("a.txt", "file");
    t.File("tree/x.txt", "xx");
    t.File("tree/deep/y.txt", "yyy");
    t.Link("tree/deep/to-x", "../x.txt");
    // The listing is taken before the move, as the source is gone afterwards; it is compared with
    // the listing at the new place.
    const Strings tree = t.List("tree");
    Show();

    Select("a.txt");
    Answers({Line(other.Kalvo(""))});
    EXPECT_EQ(RunFileOp(MoveOp, CurrentEntry()), OpDone);
    Select("tree");
    Answers({Line(other.Kalvo(""))});
    EXPECT_EQ(RunFileOp(MoveOp, CurrentEntry()), OpDone);

    EXPECT_EQ(t.List(), Strings{});
    EXPECT_EQ(other.Read("a.txt"), "file");
    EXPECT_EQ(other.List("tree"), tree);
}

}  // namespace
