// Copy on fixture trees: a file, a file into a directory, a tree with
// its links, replacing an existing file only with a complete copy, a
// directory into itself, the failures and their texts, and printing.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdlib>

#include "core/runstate.h"
#include "dirscreen/cursor.h"
#include "fileops/fileop.h"
#include "op_fixture.h"
#include "screen/message.h"

namespace {

using CopyTest = FileOpsTest;

TEST_F(CopyTest, CopiesAFileUnderTheTypedName) {
    t.File("a.txt", "hello");
    Show();
    Select("a.txt");
    Answers({Line("b.txt")});
    // OpDone goes with DirModified below: a new entry exists, so the listing no longer matches the
    // directory.
    EXPECT_EQ(RunFileOp(CopyOp, CurrentEntry()), OpDone);
    EXPECT_EQ(Asked(), Strings{"Copy a.txt to >"});
    EXPECT_EQ(t.Read("b.txt"), "hello");
    EXPECT_EQ(t.Read("a.txt"), "hello");
    EXPECT_EQ(BoxText(), "Copy successful");
    EXPECT_TRUE(IsSet(DirModified));
    EXPECT_EQ(t.List(), (Strings{"a.txt 5", "b.txt 5"}));
}

TEST_F(CopyTest, AFileCopiedToADirectoryLandsInIt) {
    t.File("a.txt", "hello");
    t.Dir("out");
    Show();
    Select("a.txt");
    Answers({Line("out")});
    EXPECT_EQ(RunFileOp(CopyOp, CurrentEntry()), OpDone);
    // The answer names an existing directory, so the source's own name is added to it: out becomes
    // out/a.txt.
    EXPECT_EQ(t.Read("out/a.txt"), "hello");
    EXPECT_EQ(BoxText(), "Copy successful");
}

TEST_F(CopyTest, ATreeIsCopiedWholeWithItsLinksAsLinks) {
    t.File("outside/keep.txt", "outside");
    t.File("src/one.txt", "1");
    t.File("src/deep/two.txt", "22");
    t.Link("src/deep/to-one", "../one.txt");
    // One link is relative and stays inside the tree, the other is absolute and leads to a
    // directory outside it. Following either would put a file or a directory where the copy should
    // have a link.
    t.Link("src/out-dir", t.Host("outside"));
    Show();
    Select("src");
    Answers({Line("copy")});
    EXPECT_EQ(RunFileOp(CopyOp, CurrentEntry()), OpDone);
    EXPECT_EQ(t.List("copy"), t.List("src"));
    // Comparing the two trees is not enough, as damage to the source would go unnoticed if the
    // copy matched it. This fixes what both must contain.
    EXPECT_EQ(t.List("copy"), (Strings{"deep/", "deep/to-one -> ../one.txt", "deep/two.txt 2", "one.txt 1",
                                       "out-dir -> " + t.Host("outside")}));
    // The directory behind the link must come out unchanged.
    EXPECT_EQ(t.List("outside"), Strings{"keep.txt 7"});
    EXPECT_EQ(BoxText(), "Copy successful");
}

TEST_F(CopyTest, AnExistingFileIsReplacedOnlyByACompleteCopy) {
    t.File("a.txt", "new content");
    t.File("b.txt", "old");
    Show();
    Select("a.txt");
    Answers({Line("b.txt")});
    EXPECT_EQ(RunFileOp(CopyOp, CurrentEntry()), OpDone);
    EXPECT_EQ(t.Read("b.txt"), "new content");

    // The copy is made beside the target and renamed over it last; when that
    // cannot happen the old file stays whole and no part of the copy is left.
    t.File("b.txt", "old");
    // An immutable file cannot be renamed over, even by root. Permission bits cannot stand in for
    // this on a plain file, so without the flag the rest is skipped.
    Unwritable locked(t.Host("b.txt"));
    if (!locked.ok) GTEST_SKIP() << "no immutable flag here";
    // The first copy set this bit; clearing it lets the last check speak for the failed copy
    // alone.
    ClearBit(DirModified);
    Answers({Line("b.txt")});
    EXPECT_EQ(RunFileOp(CopyOp, CurrentEntry()), OpFailed);
    EXPECT_EQ(BoxText(), "Unable copy a.txt to b.txt, access denied");
    EXPECT_EQ(t.Read("b.txt"), "old");
    // The full listing also shows that no temporary file was left beside the target.
    EXPECT_EQ(t.List(), (Strings{"a.txt 11", "b.txt 3"}));
    EXPECT_FALSE(IsSet(DirModified));
}

TEST_F(CopyTest, ADirectoryIsNeverCopiedIntoItself) {
    t.File("d/f.txt", "x");
    t.Dir("d/sub");
    const Strings before = t.List();
    Show();
    Select("d");
    // An existing directory below d, a new name below d, and the current directory, where d would
    // land on itself. Going ahead with either of the first two would have the copy meet its own
    // output.
    for (const char* target : {"d\\sub", "d\\new", "."}) {
        SCOPED_TRACE(target);
        // Each round leaves its text pending in MessageText, so it is cleared before the next one.
        ResetMessages();
        Answers({Line(target)});
        // A failed subdirectory copy still has the listing read again.
        EXPECT_EQ(RunFileOp(CopyOp, CurrentEntry()), OpDone);
        EXPECT_TRUE(IsSet(DirModified));
        EXPECT_EQ(BoxText(), "Unable copy d to " + std::string(target) + ", invalid parameter");
        // Kept pending, so that the re-read listing shows it again.
        EXPECT_STREQ(MessageText, BoxText().c_str());
        // The refusal has to come before anything is created; not even an empty d/new may appear.
        EXPECT_EQ(t.List(), before);
    }
}

TEST_F(CopyTest, FailuresNameBothSidesAndTheReason) {
    t.File("a-file-with-a-long-name.txt", "x");
    t.Dir("locked");
    Show();
    Select("a-file-with-a-long-name.txt");
    Answers({Line("missing\\x.txt")});
    EXPECT_EQ(RunFileOp(CopyOp, CurrentEntry()), OpFailed);
    // The source name has 27 characters and is cut to 19: three dots and its last 16. The target
    // is short enough to appear as typed.
    EXPECT_EQ(BoxText(), "Unable copy ...-a-long-name.txt to missing\\x.txt, directory not found");
    // A failed file copy leaves no text pending, unlike the failed directory copy above, because
    // the listing is not read again.
    EXPECT_STREQ(MessageText, "");
    EXPECT_TRUE(IsSet(MessageShown));
    EXPECT_FALSE(IsSet(DirModified));

    Unwritable locked(t.Host("locked"));
    if (!locked.ok) GTEST_SKIP() << "cannot make a directory unwritable here";
    Answers({Line("locked\\x.txt")});
    EXPECT_EQ(RunFileOp(CopyOp, CurrentEntry()), OpFailed);
    EXPECT_EQ(BoxText(), "Unable copy ...-a-long-name.txt to locked\\x.txt, access denied");
    EXPECT_EQ(t.List("locked"), Strings{});
}

// A target whose read-only attribute is set stays whole, with its extended
// attributes, whoever copies: a single file, into a directory, inside a tree.
TEST_F(CopyTest, AReadOnlyTargetIsNeverReplaced) {
    struct Case {
        const char* source;
        const char* answer;
        const char* target;
        const char* box;
        int result;  // a tree copied in part is read again
    } cases[] = {
        {"a.txt", "b.txt", "b.txt", "Unable copy a.txt to b.txt, access denied", OpFailed},
        {"a.txt", "out", "out/a.txt", "Unable copy a.txt to out, access denied", OpFailed},
        {"tree", "copy", "copy/tree/deep/a.txt", "1 entry could not be copied: deep\\a.txt", OpDone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        t.File("a.txt", "new");
        t.File("tree/deep/a.txt", "new");
        // Writing the protected file also creates the directories above it. For the second and
        // third cases the answer therefore names an existing directory, and the source lands
        // inside it.
        t.File(c.target, "protected");
        t.Mode(c.target, 0444);
        // Writing a user attribute needs write permission on the file, which mode 0444 denies to
        // everyone but root. The outcome is kept, so the attribute is checked only where it could
        // be set.
        const bool xattrs = setxattr(t.Host(c.target).c_str(), "user.DOSATTRIB", "0x4", 3, 0) == 0;
        Show();
        Select(c.source);
        // The rounds share one fixture, so the bit is cleared to start each of them alike.
        ClearBit(DirModified);
        Answers({Line(c.answer)});
        EXPECT_EQ(RunFileOp(CopyOp, CurrentEntry()), c.result);
        EXPECT_EQ(BoxText(), c.box);
        EXPECT_EQ(t.Read(c.target), "protected");
        EXPECT_EQ(ModeOf(t.Host(c.target)), 0444u);
        if (xattrs) {
            char value[8] = "";
            // getxattr adds no terminator. The buffer starts zeroed and its last byte is held
            // back, so the three bytes read as a string.
            ASSERT_EQ(getxattr(t.Host(c.target).c_str(), "user.DOSATTRIB", value, sizeof value - 1), 3);
            EXPECT_STREQ(value, "0x4");
        }
        // No temporary name may remain anywhere in the tree, the subdirectories included.
        for (const std::string& line : t.List("")) EXPECT_EQ(line.find(".kalvo-"), std::string::npos) << line;
    }
}

// Moving or renaming onto a read-only file leaves it alone as well.
TEST_F(CopyTest, MoveAndRenameOntoAReadOnlyFileAreRefused) {
    t.File("a.txt", "new");
    t.File("b.txt", "protected");
    t.File("sub/a.txt", "protected");
    t.Mode("b.txt", 0444);
    t.Mode("sub/a.txt", 0444);
    Show();
    Select("a.txt");
    Answers({Line("b.txt")});
    EXPECT_EQ(RunFileOp(RenameOp, CurrentEntry()), OpFailed);
    EXPECT_EQ(BoxText(), "Unable rename a.txt to b.txt, access denied");
    // Here the clash is not with the typed name but with the a.txt already inside sub.
    Answers({Line("sub")});
    EXPECT_EQ(RunFileOp(MoveOp, CurrentEntry()), OpFailed);
    EXPECT_EQ(t.Read("b.txt"), "protected");
    EXPECT_EQ(t.Read("sub/a.txt"), "protected");
    // A refused move must also keep its source; removing it would lose the only copy of the new
    // content.
    EXPECT_EQ(t.Read("a.txt"), "new");
}

TEST_F(CopyTest, AnEmptyAnswerCopiesNothingAndShowsNothing) {
    t.File("a.txt", "x");
    Show();
    Select("a.txt");
    for (const Reply& r : {Line(""), Esc()}) {
        Answers({r});
        // A cancel returns OpFailed just as an error does; the difference is that no message
        // follows the question.
        EXPECT_EQ(RunFileOp(CopyOp, CurrentEntry()), OpFailed);
        EXPECT_EQ(t.List(), Strings{"a.txt 1"});
        ExpectNothingShownAfterTheQuestion();
        EXPECT_FALSE(IsSet(DirModified));
    }
}

TEST_F(CopyTest, CopyingToAPrinterHandsTheFileToThePrintCommand) {
    t.File("a.txt", "to print");
    t.File("bin/lpr", "#!/bin/sh\ncat \"$1\" > \"$(dirname \"$0\")/printed\"\n");
    t.Mode("bin/lpr", 0755);
    // Copied into a string, because the pointer from getenv may no longer hold the old value after
    // setenv.
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    // The fixture's bin comes first so that its lpr wins over an installed one; the system
    // directories stay for the cat and dirname that the script calls.
    setenv("PATH", (t.Host("bin") + ":/usr/bin:/bin").c_str(), 1);
    Show();
    Select("a.txt");
    Answers({Line("LPT1")});
    // The result is kept so that PATH is restored before anything is checked.
    const int result = RunFileOp(CopyOp, CurrentEntry());
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(result, OpDone);
    EXPECT_EQ(t.Read("bin/printed"), "to print");
    // LPT1 is taken as a device, so no file of that name may appear in the directory.
    EXPECT_FALSE(t.Exists("LPT1"));
    EXPECT_EQ(BoxText(), "Copy successful");

    // Without a print command the message names what is missing.
    setenv("PATH", t.Host("nothing-here").c_str(), 1);
    Answers({Line("LPT1")});
    const int without = RunFileOp(CopyOp, CurrentEntry());
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(without, OpFailed);
    EXPECT_EQ(BoxText(), "Unable copy a.txt to LPT1, no lpr or lp to print with");
    EXPECT_FALSE(t.Exists("LPT1"));
}

}  // namespace
