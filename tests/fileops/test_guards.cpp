// The entries an operation refuses before asking anything: ".." and drive
// entries for copy, move, rename, delete and attributes; every directory and
// drive for touch. Each refusal has its own text and display.
#include "core/runstate.h"
#include "dirscreen/cursor.h"
#include "fileops/fileop.h"
#include "op_fixture.h"
#include "platform/drives.h"
#include "screen/message.h"

namespace {

using GuardTest = FileOpsTest;

// Each of the two entries is tried with all six operations, 12 refusals in all. The fixture shows
// a subdirectory so that the list has a ".." entry to select.
TEST_F(GuardTest, ParentAndDriveEntriesAreRefusedWithTheirTexts) {
    t.Dir("here/sub");
    Show("here");
    const struct {
        FileOpId op;
        const char* text;
        bool timed;  // AutoClear
    } cases[] = {
        {CopyOp, "Current entry cannot be copied", true},
        {MoveOp, "Current entry cannot be moved", false},
        {RenameOp, "Current entry cannot be renamed", true},
        {DeleteOp, "Current entry cannot be deleted", true},
        {AttributesOp, "Current entry's attributes cannot be changed", true},
        {TouchOp, "Current entry cannot be touched", true},
    };
    const Strings before = t.List();
    for (const char* entry : {"..", "C:"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(entry) + ": " + c.text);
            // MessageShown would otherwise carry over from the case before. Copy sets it and move,
            // which comes next, must leave it unset, so without the reset the move case would fail
            // on copy's flag.
            ResetMessages();
            Select(entry);
            // An empty answer list goes with the empty Asked() below: the refusal comes before any
            // question.
            Answers({});
            EXPECT_EQ(RunFileOp(c.op, CurrentEntry()), OpFailed);
            EXPECT_EQ(Asked(), Strings{});
            EXPECT_EQ(BoxText(), c.text);
            EXPECT_EQ(IsSet(MessageShown), c.timed);
            EXPECT_STREQ(MessageText, "");
        }
    }
    EXPECT_EQ(t.List(), before);
    EXPECT_FALSE(IsSet(DirModified));
}

// An ordinary subdirectory is refused just like "..". The file inside carries a fixed date in
// 2001, so a touch that went down into the directory would show as a changed time.
TEST_F(GuardTest, TouchRefusesEveryDirectory) {
    t.Dir("sub");
    t.File("sub/f.txt", "x", LocalTime(2001, 2, 3));
    Show();
    Select("sub");
    Answers({});
    EXPECT_EQ(RunFileOp(TouchOp, CurrentEntry()), OpFailed);
    EXPECT_EQ(Asked(), Strings{});
    EXPECT_EQ(BoxText(), "Current entry cannot be touched");
    EXPECT_EQ(MTime(t.Host("sub/f.txt")), LocalTime(2001, 2, 3));
}

}  // namespace
