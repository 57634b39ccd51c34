// Make directory: a new directory named relative to the current one or in
// full, and the failures (an existing name, a missing parent, a name too
// long) with their texts.
#include "core/runstate.h"
#include "fileops/fileop.h"
#include "op_fixture.h"
#include "screen/message.h"

namespace {

using MakeDirTest = FileOpsTest;

// Make directory works without a current entry, hence nullptr. The three answers are queued at
// once and each run takes one. "new" and "a\inner" land under here, while the full path puts
// elsewhere beside it.
TEST_F(MakeDirTest, CreatesRelativeAndFullNames) {
    t.Dir("here/a");
    Show("here");
    Answers({Line("new"), Line("a\\inner"), Line(t.Kalvo("elsewhere"))});
    EXPECT_EQ(RunFileOp(MakeDirectoryOp, nullptr), OpDone);
    EXPECT_EQ(BoxText(), "Create directory successful");
    EXPECT_TRUE(IsSet(DirModified));
    EXPECT_EQ(RunFileOp(MakeDirectoryOp, nullptr), OpDone);
    EXPECT_EQ(RunFileOp(MakeDirectoryOp, nullptr), OpDone);
    EXPECT_EQ(Asked(), (Strings{"Create directory name>", "Create directory name>", "Create directory name>"}));
    EXPECT_EQ(t.List(), (Strings{"elsewhere/", "here/", "here/a/", "here/a/inner/", "here/new/"}));
}

// The first two texts are built from the full path although a relative name was typed. The third
// uses the typed name itself: its 256 characters are too long even before the current directory is
// put in front.
TEST_F(MakeDirTest, FailuresNameTheDirectoryInShortForm) {
    t.File("here/file.txt", "x");
    Show("here");
    const struct {
        std::string answer;
        std::string text;
    } cases[] = {
        {"file.txt", "Unable to create " + ShortName(t.Kalvo("here/file.txt")) + ", access denied"},
        {"missing\\new", "Unable to create " + ShortName(t.Kalvo("here/missing/new")) + ", directory not found"},
        {std::string(256, 'n'), "Unable to create " + ShortName(std::string(256, 'n')) + ", name too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.substr(0, 20));
        // Clearing the messages first makes the MessageShown check below speak for this case and
        // not for an earlier failure.
        ResetMessages();
        Answers({Line(c.answer)});
        EXPECT_EQ(RunFileOp(MakeDirectoryOp, nullptr), OpFailed);
        EXPECT_EQ(BoxText(), c.text);
        EXPECT_TRUE(IsSet(MessageShown));
        EXPECT_STREQ(MessageText, "");
    }
    EXPECT_EQ(t.List(), (Strings{"here/", "here/file.txt 1"}));
    EXPECT_FALSE(IsSet(DirModified));

    // Esc returns OpFailed like a real failure, but it is the user's own choice, so no error text
    // may follow the question.
    Answers({Esc()});
    EXPECT_EQ(RunFileOp(MakeDirectoryOp, nullptr), OpFailed);
    ExpectNothingShownAfterTheQuestion();
}

}  // namespace
