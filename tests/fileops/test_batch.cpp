// ProcessMarked: one question for all marked entries, each entry done in
// turn, the successful ones unmarked, the summary, and the stop of a whole
// batch on an odd touch string or a declined move target.
#include <sys/stat.h>

#include "core/messagetext.h"
#include "core/runstate.h"
#include "dirmodel/dirlist.h"
#include "dirscreen/batch.h"
#include "fileops/fileop.h"
#include "op_fixture.h"

namespace {

using BatchTest = FileOpsTest;

TEST_F(BatchTest, ThreeCopiesUnmarkAllAndReportSuccess) {
    t.File("a.txt", "a");
    t.File("b.txt", "bb");
    t.File("c.txt", "ccc");
    t.Dir("out");
    Show();
    MarkNames({"a.txt", "b.txt", "c.txt"});
    Answers({Line("out")});
    EXPECT_EQ(ProcessMarked(CopyOp), OpDone);
    EXPECT_EQ(Asked(), Strings{"Copy 3 entries to >"});
    // List gives each file's size after its name; the three different lengths show that every copy
    // got its own content.
    EXPECT_EQ(t.List("out"), (Strings{"a.txt 1", "b.txt 2", "c.txt 3"}));
    EXPECT_EQ(MarkedNames(), Strings{});
    EXPECT_EQ(DirList.markedCount, 0);
    EXPECT_EQ(BoxText(), "Copy successful");
    EXPECT_TRUE(IsSet(DirModified));
}

TEST_F(BatchTest, AFailedEntryStaysMarkedAndTheSummarySaysSo) {
    t.File("a.txt", "a");
    t.File("b.txt", "b");
    t.File("c.txt", "c");
    t.Dir("out/b.txt");  // a directory where the copy of b.txt would go
    Show();
    MarkNames({"a.txt", "b.txt", "c.txt"});
    Answers({Line("out")});
    // OpDone means that the batch ran to its end, not that every entry succeeded. The failure
    // shows only in the remaining mark and the summary, and c.txt, listed after b.txt, is still
    // copied.
    EXPECT_EQ(ProcessMarked(CopyOp), OpDone);
    EXPECT_EQ(MarkedNames(), Strings{"b.txt"});
    EXPECT_EQ(DirList.markedCount, 1);
    EXPECT_EQ(t.List("out"), (Strings{"a.txt 1", "b.txt/", "c.txt 1"}));
    EXPECT_EQ(BoxText(), "Copy of at least one entry failed");
    EXPECT_STREQ(MessageText, "");
}

TEST_F(BatchTest, DeleteAsksOnceAndAHiddenFileStillAsksForItself) {
    t.File("a.txt", "a");
    t.File(".h", "h");
    t.File("c.txt", "c");
    t.Dir("full/x");
    Show();
    MarkNames({"a.txt", ".h", "c.txt", "full"});
    // The listing's order decides the order of the questions; the first of
    // the two entries asked about gets n, the other y.
    std::string first, second;
    for (DirEntry* e = DirList.head; e; e = e->next) {
        const std::string n = e->name;
        // The conditional picks which string to assign to: the first match fills first, the next
        // one second.
        if (n == ".h" || n == "full") (first.empty() ? first : second) = n;
    }
    auto question = [](const std::string& n) {
        return n == ".h" ? ".h is defined as hidden.  Delete anyway? [y]/[N]"
                         : "Directory full is NOT empty!  Delete anyway? ([y]/[N])";
    };
    // The first y answers the question for the whole batch; n and y go to the two entries that ask
    // again. The plain files a.txt and c.txt ask nothing more, so three replies serve four
    // entries.
    Answers({Key('y'), Key('n'), Key('y')});
    EXPECT_EQ(ProcessMarked(DeleteOp), OpDone);
    EXPECT_EQ(Asked(), (Strings{"Delete 4 entries. Are you sure? ([y]/[N])", question(first), question(second)}));
    EXPECT_FALSE(t.Exists("a.txt"));
    EXPECT_FALSE(t.Exists("c.txt"));
    EXPECT_TRUE(t.Exists(first));
    EXPECT_FALSE(t.Exists(second));
    // A declined entry counts as failed: it keeps its mark and turns the summary into the failure
    // text.
    EXPECT_EQ(MarkedNames(), Strings{first});
    EXPECT_EQ(BoxText(), "Delete of at least one entry failed");
}

TEST_F(BatchTest, MoveToAMissingDirectoryCreatesItOnce) {
    t.File("a.txt", "a");
    t.File("b.txt", "b");
    Show();
    MarkNames({"a.txt", "b.txt"});
    const std::string question =
        "Target directory " + ShortName(t.Kalvo("new")) + " does not exist. Create? ([y]/[N])";

    Answers({Line("new"), Key('n')});
    // Declining stops the batch at the first entry. A second entry that went on to ask would meet
    // the guard and add an "UNEXPECTED: " line to Asked().
    EXPECT_EQ(ProcessMarked(MoveOp), OpFailed);
    EXPECT_EQ(Asked(), (Strings{"Move 2 entries to >", question}));
    EXPECT_EQ(t.List(), (Strings{"a.txt 1", "b.txt 1"}));
    EXPECT_EQ(MarkedNames(), (Strings{"a.txt", "b.txt"}));

    Answers({Line("new"), Key('y')});
    EXPECT_EQ(ProcessMarked(MoveOp), OpDone);
    // The list holds both runs, two questions each. In the second run the directory is made for
    // the first entry, and the other finds it there and asks nothing.
    EXPECT_EQ(Asked(), (Strings{"Move 2 entries to >", question, "Move 2 entries to >", question}));
    EXPECT_EQ(t.List(), (Strings{"new/", "new/a.txt 1", "new/b.txt 1"}));
    EXPECT_EQ(MarkedNames(), Strings{});
    EXPECT_EQ(BoxText(), "Move successful");
}

TEST_F(BatchTest, AnOddTouchStringStopsAtTheFirstEntry) {
    // A fixed time in the past, so that any touch of the files would show.
    const time_t old = LocalTime(2003, 4, 5, 6, 7, 8);
    t.File("a.txt", "a", old);
    t.File("b.txt", "b", old);
    Show();
    MarkNames({"a.txt", "b.txt"});
    Answers({Line("961")});
    // Unlike a bad attribute letter, which fails entry by entry and still ends in OpDone, a bad
    // time string ends the batch with OpFailed.
    EXPECT_EQ(ProcessMarked(TouchOp), OpFailed);
    EXPECT_EQ(Asked(), Strings{"Touch 2 entries to (yymmddhhmm), Enter for current  >"});
    EXPECT_EQ(BoxText(), "Invalid date/time info entered");
    EXPECT_EQ(MarkedNames(), (Strings{"a.txt", "b.txt"}));
    EXPECT_EQ(MTime(t.Host("a.txt")), old);
    EXPECT_EQ(MTime(t.Host("b.txt")), old);
}

TEST_F(BatchTest, TouchWithEnterGivesEveryFileTheSameTimeAndRefusesDirectories) {
    t.File("a.txt", "a", LocalTime(2003, 4, 5));
    t.File("b.txt", "b", LocalTime(2004, 4, 5));
    t.Dir("d");
    Show();
    MarkNames({"a.txt", "b.txt", "d"});
    // For touch an empty line is a real answer, the current time, and not a cancel.
    Answers({Line("")});
    EXPECT_EQ(ProcessMarked(TouchOp), OpDone);
    EXPECT_EQ(MTime(t.Host("a.txt")), MTime(t.Host("b.txt")));
    // Equal times alone would not prove that the clock was used; this bound rules out both of the
    // old times.
    EXPECT_GT(MTime(t.Host("a.txt")), LocalTime(2020, 1, 1));
    EXPECT_EQ(MarkedNames(), Strings{"d"});
    EXPECT_EQ(BoxText(), "Touch of at least one entry failed");
}

TEST_F(BatchTest, AttributesOnMarkedEntries) {
    t.File("a.txt", "a");
    t.Dir("d");
    t.Mode("a.txt", 0644);
    Show();
    MarkNames({"a.txt", "d"});
    const unsigned dirMode = ModeOf(t.Host("d"));
    Answers({Line("R")});
    // The directory ignores R but counts as a success, so it loses its mark along with the file.
    EXPECT_EQ(ProcessMarked(AttributesOp), OpDone);
    EXPECT_EQ(Asked(), Strings{"Change attributes of 2 entries to (Arch Hid Sys Read up=on,low=off)>"});
    // 0222 covers the write bits of owner, group and others; read-only has to clear all three.
    EXPECT_EQ(ModeOf(t.Host("a.txt")) & 0222, 0u);
    EXPECT_EQ(ModeOf(t.Host("d")), dirMode);
    EXPECT_EQ(MarkedNames(), Strings{});
    EXPECT_EQ(BoxText(), "Change attributes successful");

    // A bad letter fails every entry on its own.
    MarkNames({"a.txt", "d"});
    Answers({Line("Q")});
    // Both entries fail, yet the result is OpDone, because the batch went through all of them.
    EXPECT_EQ(ProcessMarked(AttributesOp), OpDone);
    EXPECT_EQ(MarkedNames(), (Strings{"d", "a.txt"}));  // directories are listed first
    EXPECT_EQ(BoxText(), "Change attributes of at least one entry failed");
}

TEST_F(BatchTest, ACancelledQuestionChangesNothing) {
    t.File("a.txt", "a");
    Show();
    MarkNames({"a.txt"});
    // Each operation gets an answer that cancels it. Touch has to use Esc, as an empty line there
    // means the current time, and delete takes a single key.
    const struct {
        FileOpId op;
        Reply reply;
    } cases[] = {
        {AttributesOp, Line("")}, {CopyOp, Esc()}, {DeleteOp, Key('n')},
        {MoveOp, Line("")},       {TouchOp, Esc()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        const size_t asked = Asked().size();
        Answers({c.reply});
        EXPECT_EQ(ProcessMarked(c.op), OpFailed);
        // The recorded questions pile up over the loop, so each round checks for exactly one more;
        // a second question would mean that the cancel was not taken.
        EXPECT_EQ(Asked().size(), asked + 1);
        ExpectNothingShownAfterTheQuestion();
    }
    EXPECT_EQ(t.List(), Strings{"a.txt 1"});
    // The mark has to survive every round; without it the next operation would have no entry to
    // ask about.
    EXPECT_EQ(MarkedNames(), Strings{"a.txt"});
    EXPECT_FALSE(IsSet(DirModified));
}

}  // namespace
