// Delete and DeleteTree on fixture trees: the questions (the attribute
// warning instead of "Are you sure?", the NOT-empty question), what counts as
// empty, whole trees with read-only parts, links that must never be followed
// out of the tree, and the failures with their texts.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "core/messagetext.h"
#include "core/runstate.h"
#include "dirscreen/cursor.h"
#include "fileops/fileop.h"
#include "op_fixture.h"
#include "platform/files.h"

namespace {

using DeleteTest = FileOpsTest;

// DosQueryCurrentDir gives the path of drive 0, the current drive, without drive letter or leading
// backslash, so both are put in front here. The tree test compares two results of this to see that
// a delete ends in the directory it started from.
std::string CurrentKalvoDir() {
    char buf[300];
    uint32_t length = sizeof buf;
    if (DosQueryCurrentDir(0, buf, &length) != NO_ERROR) return "?";
    return std::string("C:\\") + buf;
}

// The three refusals are an explicit n, an empty line, which takes the default [N], and Esc.
// DirModified is checked between them and the final yes, because the successful delete sets it and
// would hide a refusal that had set it too. The yes is an upper-case Y, so case does not matter.
TEST_F(DeleteTest, AFileGoesOnlyAfterYes) {
    t.File("a.txt", "x");
    Show();
    Select("a.txt");
    const std::string question = "Delete a.txt. Are you sure? ([y]/[N])";
    for (const Reply& no : {Key('n'), Line(""), Esc()}) {
        Answers({no});
        EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpFailed);
        EXPECT_EQ(Asked().back(), question);
        EXPECT_TRUE(t.Exists("a.txt"));
    }
    EXPECT_FALSE(IsSet(DirModified));
    Answers({Key('Y')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpDone);
    EXPECT_FALSE(t.Exists("a.txt"));
    EXPECT_EQ(BoxText(), "Delete successful");
    EXPECT_TRUE(IsSet(DirModified));
}

// The leading dot makes the file hidden and mode 0444 makes it read-only; together they bring up
// the warning. It takes the place of the usual question, so one y is enough to delete.
TEST_F(DeleteTest, AttributesAskTheirOwnQuestionInsteadOfAreYouSure) {
    t.File(".secret", "x");
    t.Mode(".secret", 0444);
    Show();
    Select(".secret");
    Answers({Key('n')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpFailed);
    EXPECT_EQ(Asked(), Strings{".secret is defined as read-only, hidden.  Delete anyway? [y]/[N]"});
    EXPECT_TRUE(t.Exists(".secret"));
    EXPECT_EQ(ModeOf(t.Host(".secret")), 0444u);  // nothing cleared on No

    Answers({Key('y')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpDone);
    // Asked() keeps growing across calls to Answers: one warning from the refused run and one from
    // this run make 2. A further "Are you sure?" would make 3.
    EXPECT_EQ(Asked().size(), 2u);  // no "Are you sure?" after the warning
    EXPECT_FALSE(t.Exists(".secret"));
}

TEST_F(DeleteTest, TheWarningListsSystemReadOnlyHiddenInThatOrder) {
    t.File("sys.bin", "x");
    t.Mode("sys.bin", 0444);
    // The value 0x6 is hidden (2) plus system (4), while read-only comes from mode 0444. The name
    // has no leading dot, so hidden can come only from the attribute. The length 3 stores the text
    // without its terminating null.
    if (setxattr(t.Host("sys.bin").c_str(), "user.DOSATTRIB", "0x6", 3, 0) != 0)
        GTEST_SKIP() << "no user attributes on this file system";
    Show();
    Select("sys.bin");
    Answers({Key('y')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpDone);
    EXPECT_EQ(Asked(), Strings{"sys.bin is defined as system, read-only, hidden.  Delete anyway? [y]/[N]"});
    EXPECT_FALSE(t.Exists("sys.bin"));
}

// An empty directory needs one yes. Dot files count as content, so a directory holding nothing
// else still brings the second question, and n there must leave both files in place even though
// the first answer was y.
TEST_F(DeleteTest, EmptyMeansNothingButDotAndDotDot) {
    t.Dir("empty");
    t.File("hidden-only/.a", "1");
    t.File("hidden-only/.b", "2");
    Show();

    Select("empty");
    Answers({Key('y')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpDone);
    EXPECT_EQ(Asked(), Strings{"Delete empty. Are you sure? ([y]/[N])"});
    EXPECT_FALSE(t.Exists("empty"));

    Select("hidden-only");
    Answers({Key('y'), Key('n')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpFailed);
    EXPECT_EQ(Asked(), (Strings{"Delete empty. Are you sure? ([y]/[N])", "Delete hidden-only. Are you sure? ([y]/[N])",
                                "Directory hidden-only is NOT empty!  Delete anyway? ([y]/[N])"}));
    EXPECT_EQ(t.List("hidden-only"), (Strings{".a 1", ".b 1"}));
}

TEST_F(DeleteTest, ATreeWithReadOnlyPartsIsRemovedWhole) {
    t.File("tree/a.txt", "a");
    t.File("tree/.hidden", "h");
    t.File("tree/one/b.txt", "b");
    t.File("tree/one/two/c.txt", "c");
    t.File("tree/one/two/three/d.txt", "d");
    t.Dir("tree/one/empty");
    t.Mode("tree/a.txt", 0444);
    t.Mode("tree/one/two/c.txt", 0400);
    // The mode is set after d.txt exists, since a directory without write permission takes no new
    // entries. For the same reason an ordinary user cannot unlink d.txt until the directory is
    // made writable, so the delete has to deal with directory modes as well as file modes.
    t.Mode("tree/one/two/three", 0555);
    t.File("stay.txt", "s");
    Show();
    const std::string here = CurrentKalvoDir();
    Select("tree");
    Answers({Key('y'), Key('y')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpDone);
    EXPECT_EQ(Asked(), (Strings{"Delete tree. Are you sure? ([y]/[N])",
                                "Directory tree is NOT empty!  Delete anyway? ([y]/[N])"}));
    EXPECT_EQ(t.List(), Strings{"stay.txt 1"});
    EXPECT_EQ(CurrentKalvoDir(), here);
    EXPECT_EQ(BoxText(), "Delete successful");
}

// The links cover a directory, a file, a relative target under a hidden name and a target that
// does not exist. From tree/sub, "../../outside" leads to outside beside tree. The listing shows
// whether anything was removed through a link, and the 0444 modes show whether a read-only state
// was cleared through one.
TEST_F(DeleteTest, LinksInATreeGoAsLinksAndWhatTheyPointAtStays) {
    t.File("outside/dir/keep.txt", "keep");
    t.File("outside/ro.txt", "ro");
    t.Mode("outside/ro.txt", 0444);
    t.Mode("outside/dir/keep.txt", 0444);
    t.File("tree/own.txt", "own");
    t.Link("tree/to-dir", t.Host("outside/dir"));
    t.Link("tree/sub/to-file", t.Host("outside/ro.txt"));
    t.Link("tree/sub/.hidden-link", "../../outside");
    t.Link("tree/broken", "nowhere");
    const Strings outside = t.List("outside");
    Show();
    Select("tree");
    Answers({Key('y'), Key('y')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpDone);
    EXPECT_FALSE(t.Exists("tree"));
    EXPECT_EQ(t.List("outside"), outside);
    EXPECT_EQ(ModeOf(t.Host("outside/ro.txt")), 0444u);
    EXPECT_EQ(ModeOf(t.Host("outside/dir/keep.txt")), 0444u);
}

// A hard link shares the file: removing the name inside the tree (or the
// entry on its own) must not change the read-only file that lives on.
TEST_F(DeleteTest, HardLinksLeaveTheFileThatLivesOnUntouched) {
    t.File("outside/ro.txt", "ro");
    t.Mode("outside/ro.txt", 0444);
    // The attribute is optional here: where the file system refuses it, the test goes on and
    // compares only mode and content. Mode and attributes belong to the file and not to a name, so
    // clearing them through one hard link would show at outside/ro.txt.
    const bool xattrs = setxattr(t.Host("outside/ro.txt").c_str(), "user.DOSATTRIB", "0x4", 3, 0) == 0;
    t.Dir("tree/sub");
    ASSERT_EQ(link(t.Host("outside/ro.txt").c_str(), t.Host("tree/sub/hard.txt").c_str()), 0);
    ASSERT_EQ(link(t.Host("outside/ro.txt").c_str(), t.Host("single.txt").c_str()), 0);
    auto expectUntouched = [&] {
        EXPECT_EQ(ModeOf(t.Host("outside/ro.txt")), 0444u);
        if (xattrs) {
            char value[8] = "";
            // Reading at most 7 of the 8 zeroed bytes keeps a null at the end, which the string
            // comparison below needs because the attribute is stored without one. The result 3 is
            // the length of 0x4.
            ASSERT_EQ(getxattr(t.Host("outside/ro.txt").c_str(), "user.DOSATTRIB", value, sizeof value - 1), 3);
            EXPECT_STREQ(value, "0x4");
        }
        EXPECT_EQ(t.Read("outside/ro.txt"), "ro");
    };
    Show();
    Select("tree");
    Answers({Key('y'), Key('y')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpDone);
    EXPECT_FALSE(t.Exists("tree"));
    expectUntouched();

    Show();
    Select("single.txt");
    Answers({Key('y')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpDone);
    EXPECT_FALSE(t.Exists("single.txt"));
    expectUntouched();
}

// The entry counts as a directory, yet there is no NOT-empty question although the target holds
// keep.txt. The target's mode 0555 would change if the delete made the directory behind the link
// writable first.
TEST_F(DeleteTest, ALinkToADirectoryIsDeletedAsTheLinkAlone) {
    t.File("target/keep.txt", "keep");
    t.Mode("target", 0555);
    t.Link("link", t.Host("target"));
    Show();
    ASSERT_TRUE(IsDirectoryEntry(Entry("link")));
    Select("link");
    Answers({Key('y')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpDone);
    EXPECT_EQ(Asked(), Strings{"Delete link. Are you sure? ([y]/[N])"});
    EXPECT_FALSE(t.Exists("link"));
    EXPECT_EQ(t.List("target"), Strings{"keep.txt 4"});
    EXPECT_EQ(ModeOf(t.Host("target")), 0555u);
}

TEST_F(DeleteTest, FailuresAreReportedWithTheirTexts) {
    t.File("locked/a.txt", "a");
    t.File("tree/gone.txt", "g");
    t.File("tree/stuck.txt", "s");
    Show("locked");
    // The directory is locked only after it has been shown and before the delete. Removing a name
    // needs write permission on its directory, so this is what makes the delete fail with access
    // denied.
    Unwritable locked(t.Host("locked"));
    if (!locked.ok) GTEST_SKIP() << "cannot make a directory unwritable here";
    Select("a.txt");
    Answers({Key('y')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpFailed);
    EXPECT_EQ(BoxText(), "Unable delete a.txt, access denied");
    EXPECT_STREQ(MessageText, "");
    EXPECT_TRUE(t.Exists("locked/a.txt"));
    EXPECT_FALSE(IsSet(DirModified));

    // A file that cannot go keeps its directory: the rest of the tree is
    // gone, and what stayed is named.
    Show();
    // A read-only mode on the file would not be enough, as unlinking depends on the directory;
    // hence the immutable flag. Only stuck.txt is counted in the message, although its parent tree
    // has to stay as well. The result is OpDone because gone.txt did go and the listing is out of
    // date.
    Unwritable stuck(t.Host("tree/stuck.txt"));
    if (!stuck.ok) GTEST_SKIP() << "no immutable flag here";
    Select("tree");
    Answers({Key('y'), Key('y')});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpDone);  // in part: read again
    EXPECT_EQ(BoxText(), "1 entry could not be removed: stuck.txt");
    EXPECT_EQ(t.List("tree"), Strings{"stuck.txt 1"});
}

TEST_F(DeleteTest, AMissingEntryIsReported) {
    t.File("a.txt", "x");
    Show();
    Select("a.txt");
    // The file disappears after the listing was read, so the cursor still stands on its entry. No
    // answers are queued: the lookup has to fail before the question is asked.
    unlink(t.Host("a.txt").c_str());
    Answers({});
    EXPECT_EQ(RunFileOp(DeleteOp, CurrentEntry()), OpFailed);
    EXPECT_EQ(Asked(), Strings{});
    EXPECT_EQ(BoxText(), "Unable to get info for a.txt, file/dir not found");
}

}  // namespace
