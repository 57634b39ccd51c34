// Rename: a new name in the same directory; names holding wildcards or
// separators refused (the first offending character decides); an existing
// name kept.
#include "core/messagetext.h"
#include "core/runstate.h"
#include "dirscreen/cursor.h"
#include "fileops/fileop.h"
#include "op_fixture.h"

namespace {

using RenameTest = FileOpsTest;

// The size of 5 in the listing is that of "hello", so the content came along under the new name.
TEST_F(RenameTest, GivesTheEntryItsNewName) {
    t.File("a.txt", "hello");
    Show();
    Select("a.txt");
    Answers({Line("b.txt")});
    EXPECT_EQ(RunFileOp(RenameOp, CurrentEntry()), OpDone);
    EXPECT_EQ(Asked(), Strings{"Rename a.txt to >"});
    EXPECT_EQ(t.List(), Strings{"b.txt 5"});
    EXPECT_EQ(BoxText(), "Rename successful");
    EXPECT_TRUE(IsSet(DirModified));
}

TEST_F(RenameTest, NamesWithWildcardsOrSeparatorsAreRefused) {
    t.File("a.txt", "x");
    t.Dir("sub");
    Show();
    Select("a.txt");
    const std::string wildcards = "New name may not contain wildcards";
    const std::string useMove = "Use Move to move to different directory";
    // The text member is a reference to one of the two strings above, which must therefore outlive
    // the table.
    const struct {
        const char* name;
        const std::string& text;
    } cases[] = {
        {"b*.txt", wildcards}, {"b?.txt", wildcards},   {"C:b.txt", useMove},     {"sub\\b.txt", useMove},
        {"sub/b.txt", useMove}, {"b*\\c", wildcards},   {"sub\\b?", useMove},     {"x:y*", useMove},
    };
    // The scan runs from the left: in "b*\c" the star comes first and gives the wildcard message,
    // while in "sub\b?" and "x:y*" the separator comes first and points to Move. A refusal leaves
    // the entry and the light bar alone, so one Select serves all rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answers({Line(c.name)});
        EXPECT_EQ(RunFileOp(RenameOp, CurrentEntry()), OpFailed);
        EXPECT_EQ(BoxText(), c.text);
        EXPECT_TRUE(IsSet(MessageShown));
        EXPECT_EQ(t.List(), (Strings{"a.txt 1", "sub/"}));
    }
    EXPECT_FALSE(IsSet(DirModified));
}

// A plain POSIX rename would silently replace b.txt. The two files hold different text, so a
// replaced or swapped file would show when both are read back.
TEST_F(RenameTest, AnExistingNameIsNeverReplaced) {
    t.File("a.txt", "a");
    t.File("b.txt", "b");
    Show();
    Select("a.txt");
    Answers({Line("b.txt")});
    EXPECT_EQ(RunFileOp(RenameOp, CurrentEntry()), OpFailed);
    EXPECT_EQ(BoxText(), "Unable rename a.txt to b.txt, access denied");
    EXPECT_STREQ(MessageText, "");
    EXPECT_EQ(t.Read("a.txt"), "a");
    EXPECT_EQ(t.Read("b.txt"), "b");
}

}  // namespace
