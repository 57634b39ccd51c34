// Change attributes: upper case sets, lower case clears (set first, then
// clear), directories take only hidden, a bad letter changes nothing.
#include <sys/stat.h>
#include <sys/xattr.h>

#include "core/messagetext.h"
#include "core/runstate.h"
#include "dirscreen/cursor.h"
#include "fileops/fileop.h"
#include "op_fixture.h"
#include "platform/files.h"

namespace {

using AttributesTest = FileOpsTest;

// A failed query returns 0xFFFF, a value no test here expects, so it shows up as a mismatch
// instead of passing for "no attributes".
uint32_t AttrOf(const std::string& kalvo) {
    FILESTATUS3 status;
    if (DosQueryPathInfo(kalvo.c_str(), FIL_STANDARD, &status, sizeof status) != NO_ERROR) return 0xFFFF;
    return status.attrFile;
}

// Tries a real write, since support depends on the file system under the fixture. The probe file
// stays in the tree, so tests that call this pick their entry by name.
bool UserAttributesWork(const FixtureTree& t) {
    t.File("probe", "");
    return setxattr(t.Host("probe").c_str(), "user.test", "1", 1, 0) == 0;
}

TEST_F(AttributesTest, UpperCaseSetsAndLowerCaseClears) {
    if (!UserAttributesWork(t)) GTEST_SKIP() << "no user attributes on this file system";
    t.File("a.txt", "x");
    t.Mode("a.txt", 0444);
    Show();
    Select("a.txt");
    // The file starts read-only through mode 0444. The answer clears that and sets hidden and
    // archived, so one line exercises both directions.
    Answers({Line("rHA")});
    EXPECT_EQ(RunFileOp(AttributesOp, CurrentEntry()), OpDone);
    EXPECT_EQ(Asked(), Strings{"Change a.txt attributes (Arch Hid Sys Read lowcase=off,upcase=on)>"});
    EXPECT_EQ(AttrOf(t.Kalvo("a.txt")), static_cast<uint32_t>(FILE_HIDDEN | FILE_ARCHIVED));
    // The read-only attribute is the missing write permission, so clearing it must give the
    // owner's write bit back.
    EXPECT_TRUE(ModeOf(t.Host("a.txt")) & S_IWUSR);
    EXPECT_EQ(BoxText(), "Attribute change successful");
    EXPECT_TRUE(IsSet(DirModified));

    // Both cases of one letter: set, then cleared.
    Answers({Line("SsRa")});
    EXPECT_EQ(RunFileOp(AttributesOp, CurrentEntry()), OpDone);
    // Starting from hidden and archived, S and R are set first, then s and a cleared, which leaves
    // hidden and read-only. Clearing first would have left system set.
    EXPECT_EQ(AttrOf(t.Kalvo("a.txt")), static_cast<uint32_t>(FILE_HIDDEN | FILE_READONLY));
}

TEST_F(AttributesTest, ADirectoryTakesOnlyHidden) {
    if (!UserAttributesWork(t)) GTEST_SKIP() << "no user attributes on this file system";
    t.Dir("d");
    Show();
    Select("d");
    const unsigned mode = ModeOf(t.Host("d"));
    Answers({Line("R")});
    // The letter is valid but has no effect on a directory, and the operation still counts as
    // done; the mode check shows that no permission was taken away.
    EXPECT_EQ(RunFileOp(AttributesOp, CurrentEntry()), OpDone);
    EXPECT_EQ(AttrOf(t.Kalvo("d")), static_cast<uint32_t>(FILE_DIRECTORY));
    EXPECT_EQ(ModeOf(t.Host("d")), mode);
    Answers({Line("HSRA")});
    EXPECT_EQ(RunFileOp(AttributesOp, CurrentEntry()), OpDone);
    EXPECT_EQ(AttrOf(t.Kalvo("d")), static_cast<uint32_t>(FILE_DIRECTORY | FILE_HIDDEN));
    EXPECT_EQ(ModeOf(t.Host("d")), mode);
}

TEST_F(AttributesTest, ABadLetterChangesNothing) {
    t.File("a.txt", "x");
    t.Mode("a.txt", 0644);
    Show();
    Select("a.txt");
    // "Rx" and "r1" put a good letter before the bad one, so the whole answer has to be checked
    // before anything is applied. A leading blank is refused as well.
    for (const char* bad : {"x", "Rx", "R+", "r1", " H"}) {
        SCOPED_TRACE(bad);
        Answers({Line(bad)});
        EXPECT_EQ(RunFileOp(AttributesOp, CurrentEntry()), OpFailed);
        EXPECT_EQ(BoxText(), "Invalid attribute entered");
        EXPECT_TRUE(IsSet(MessageShown));
        EXPECT_EQ(AttrOf(t.Kalvo("a.txt")), 0u);
        EXPECT_EQ(ModeOf(t.Host("a.txt")), 0644u);
    }
    // Checked once after the loop, as none of the five failures may have set it.
    EXPECT_FALSE(IsSet(DirModified));
}

TEST_F(AttributesTest, AFailingWriteIsReported) {
    t.File("a.txt", "x");
    Show();
    Select("a.txt");
    // Locked only after the listing is read. Being local, it is destroyed before the fixture's
    // tree, so the immutable flag is gone by then.
    Unwritable locked(t.Host("a.txt"));
    if (!locked.ok) GTEST_SKIP() << "no immutable flag here";
    Answers({Line("R")});
    EXPECT_EQ(RunFileOp(AttributesOp, CurrentEntry()), OpFailed);
    EXPECT_EQ(BoxText(), "Unable to set file attributes for a.txt, access denied");
    // The text was shown in the box and is not left waiting to be shown again.
    EXPECT_STREQ(MessageText, "");
}

}  // namespace
