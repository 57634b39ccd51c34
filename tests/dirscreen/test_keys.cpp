// The directory screen's key loop driven by queued keys: marks and their
// count, which commands the keys reach (the batch forms while entries are
// marked), the toggles and their indicators, re-reading, entering
// directories and files, the help pages, and the keys that only beep.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "platform/console.h"
#include "platform/drives.h"
#include "platform/keydecode.h"
#include "screen_fixture.h"
#include "support/fixture_tree.h"
#include "support/world.h"

namespace {

// Attribute bytes expected of a listing cell, off the light bar and under it. kBright is one more
// bit ORed into either of them, so a check mark reads 0x9F off the bar and 0xCF under it.
constexpr uint8_t kText = 0x1F, kBar = 0x4F;
constexpr uint8_t kBright = 0x80;

// Listing (sorted kind, name): ..  d  a  b  c  C:
class Keys_ : public DirScreenTest {
protected:
    // The base fixture is set up first, then the tree is filled. The sizes differ (2, 3 and 1
    // bytes), and with IfsView set the listing starts in the 8.3 view, which the column numbers in
    // these tests rely on.
    void SetUp() override {
        DirScreenTest::SetUp();
        t.Dir("m/d");
        t.File("m/a", "aa");
        t.File("m/b", "bbb");
        t.File("m/c", "c");
        SetBit(IfsView);
    }
    // Starts the key loop on the fixture directory and plays what is queued, so keys, shots and
    // tasks must be in the queue before this call. Each test queues F10 last; it ends the loop,
    // and 0 is the expected result.
    int Run() { return RunOn(t.Kalvo("m")); }
    FixtureTree t;
};

// One run carries the whole story: every shot shows the marks left by all steps before it, so
// inserting or moving a step changes the counts expected further down. The shots are looked up by
// name after the loop has ended.
TEST_F(Keys_, MarksAndTheirCount) {
    QueueShot("start");
    Keys({Plain(SC_SPACE)});             // on ".."
    QueueShot("Space on ..");
    Keys({Plain(SC_ESC)});               // takes the message down, nothing else
    QueueShot("Esc");
    Keys({Plain(SC_DOWN), Plain(SC_INS)});
    QueueShot("Ins on d");  // d marked
    Keys({Plain(SC_INS)});
    QueueShot("Ins again");  // still one
    Keys({Plain(SC_SPACE)});
    QueueShot("Space on d");  // d unmarked, bar on a
    Keys({Plain(SC_SPACE)});
    QueueShot("Space on a");  // a marked, bar on b
    Keys({Plain(SC_DEL)});
    QueueShot("Del on b");  // b was not marked
    Keys({Plain(SC_UP)});
    QueueShot("Up to a");  // bar on the marked a
    Keys({Plain(SC_UP)});
    QueueShot("Up off a");  // and off it again
    // The two mark-all keys differ when repeated. Alt+Ins pressed twice stays at 4 marks, while
    // Alt+Space toggles each entry and so goes from 4 to 0 and back to 4.
    Keys({AltKey(SC_ALT_INS)});
    QueueShot("Alt+Ins");
    Keys({AltKey(SC_ALT_INS)});
    QueueShot("Alt+Ins again");
    Keys({AltKey(SC_SPACE)});
    QueueShot("Alt+Space");
    Keys({AltKey(SC_SPACE)});
    QueueShot("Alt+Space again");
    Keys({AltKey(SC_ALT_DEL)});
    QueueShot("Alt+Del");
    // Alt+Del has just cleared the marks and left the bar on d, so the single mark counted after
    // the change of view must be the one set here.
    Keys({Plain(SC_INS), AltKey(SC_F)});  // d marked, then the long-name view
    QueueShot("long names");
    Keys({Plain(SC_END), Plain(SC_SPACE)});
    QueueShot("Space on the drive");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    // Asserted before the lookups: fewer shots would mean that the loop ended before the queued
    // steps were done.
    ASSERT_EQ(TakenShots().size(), 17u);

    EXPECT_EQ(Taken("start").MessageLine(), "");
    EXPECT_EQ(Taken("Space on ..").MessageLine(), "Current entry cannot be marked");
    // The cursor counts from 1 and the listing starts in screen row 2, so an entry's row is its
    // cursor plus one: \"..\" is cursor 1 in row 2, d is 2 in row 3, a is 3 in row 4.
    EXPECT_EQ(Taken("Space on ..").cursor, 1);
    EXPECT_EQ(Taken("Space on ..").markedCount, 0);
    EXPECT_EQ(Taken("Esc").MessageLine(), "");
    EXPECT_EQ(Taken("Esc").Row(12), Taken("start").Row(12));  // the listing is back under the box
    EXPECT_EQ(Taken("Esc").cursor, 1);
    EXPECT_EQ(Taken("Esc").beeps, Taken("start").beeps);  // no history step, no beep

    // d's mark sits after its arrow and 8-character base (column 9).
    EXPECT_EQ(Taken("Ins on d").markedCount, 1);
    EXPECT_EQ(Taken("Ins on d").Cells(3, 9, 1), "\xFB");
    EXPECT_EQ(Taken("Ins on d").attr[3][9], kBar | kBright);
    EXPECT_EQ(Taken("Ins again").markedCount, 1);
    EXPECT_EQ(Taken("Space on d").markedCount, 0);
    // Space moves the bar on after toggling, whereas Ins leaves it where it is. That is why the
    // second Ins above met d again and this Space ends on a.
    EXPECT_EQ(Taken("Space on d").cursor, 3);
    EXPECT_EQ(Taken("Space on d").Cells(3, 9, 1), " ");
    EXPECT_EQ(Taken("Space on a").markedCount, 1);
    EXPECT_EQ(Taken("Space on a").cursor, 4);
    // A file has no arrow before its base name, so its mark sits in column 8, one to the left of a
    // directory's.
    EXPECT_EQ(Taken("Space on a").Cells(4, 8, 1), "\xFB");
    EXPECT_EQ(Taken("Space on a").attr[4][8], kText | kBright);
    EXPECT_EQ(Taken("Del on b").markedCount, 1);
    // The check mark keeps its bright bit under the bar and after it.
    EXPECT_EQ(Taken("Up to a").attr[4][8], kBar | kBright);
    // Column 7 is the last cell of the base name. Comparing it with the mark's cell beside it
    // shows that the bright bit belongs to the mark alone and not to the whole entry.
    EXPECT_EQ(Taken("Up to a").attr[4][7], kBar);
    EXPECT_EQ(Taken("Up off a").attr[4][8], kText | kBright);
    EXPECT_EQ(Taken("Up off a").attr[4][7], kText);

    // Every file and directory but "..", and never the drive.
    EXPECT_EQ(Taken("Alt+Ins").markedCount, 4);
    EXPECT_EQ(Taken("Alt+Ins again").markedCount, 4);
    // Rows 3 to 6 hold d, a, b and c. The search returns the first check mark in the row: column 9
    // for the directory, 8 for the files.
    for (int row = 3; row <= 6; ++row) EXPECT_EQ(Taken("Alt+Ins again").Row(row).find('\xFB'), row == 3 ? 9u : 8u) << row;
    // Row 2 is \"..\" and row 7 the drive, the two entries that marking everything passes over.
    EXPECT_EQ(Taken("Alt+Ins again").Row(2).find('\xFB'), std::string::npos);
    EXPECT_EQ(Taken("Alt+Ins again").Row(7).find('\xFB'), std::string::npos);
    EXPECT_EQ(Taken("Alt+Space").markedCount, 0);
    EXPECT_EQ(Taken("Alt+Space again").markedCount, 4);
    EXPECT_EQ(Taken("Alt+Del").markedCount, 0);
    EXPECT_EQ(Taken("Alt+Del").Row(4).find('\xFB'), std::string::npos);

    // Marks survive a change of layout; in the long-name view the mark is
    // two columns before the name.
    EXPECT_EQ(Taken("long names").markedCount, 1);
    // The literal is split because d is a hexadecimal digit: written in one piece, \"\\x19d\"
    // would be read as a single, longer escape. The mark is in column 24, the arrow in 25 and the
    // name in 26.
    EXPECT_EQ(Taken("long names").Cells(3, 24, 3), "\xFB\x19" "d");

    EXPECT_EQ(Taken("Space on the drive").cursor, 6);
    EXPECT_EQ(Taken("Space on the drive").MessageLine(), "Current entry cannot be marked");
    // This one mark is d's, still set from before the change of view; the refused Space neither
    // added a mark nor cleared that one.
    EXPECT_EQ(Taken("Space on the drive").markedCount, 1);
}

TEST_F(Keys_, MarkedEntriesGoToTheBatchCommands) {
    // Each key is pressed twice: with nothing marked and the bar on a, then with a and b marked
    // and the bar on b. A command without a batch form therefore names b the second time, as
    // Rename does.
    struct Case {
        uint8_t scan;
        const char* single;
        const char* batch;
    } cases[] = {
        {SC_T, "Change a attributes (Arch Hid Sys Read lowcase=off,upcase=on)>",
         "Change attributes of 2 entries to (Arch Hid Sys Read up=on,low=off)>"},
        {SC_C, "Copy a to >", "Copy 2 entries to >"},
        {SC_D, "Delete a. Are you sure? ([y]/[N])", "Delete 2 entries. Are you sure? ([y]/[N])"},
        {SC_M, "Move a to target dir >", "Move 2 entries to >"},
        {SC_O, "Touch a to (yymmddhhmm), Enter for current >",
         "Touch 2 entries to (yymmddhhmm), Enter for current  >"},
        // No batch forms: the marks are ignored.
        {SC_R, "Rename a to >", "Rename b to >"},
        {SC_K, "Create directory name>", "Create directory name>"},
    };
    auto shot = [](const std::string& moment, size_t i) { return moment + " " + std::to_string(i); };
    for (size_t i = 0; i < std::size(cases); ++i) {
        KBDKEYINFO key = Plain(cases[i].scan);
        // With the character cleared, the command can be recognised by its scan code alone.
        key.chChar = 0;
        // Home makes each round independent of where the last one left the bar (on b); two steps
        // down from \"..\" lead to a.
        Keys({Plain(SC_HOME), Plain(SC_DOWN), Plain(SC_DOWN), key});
        QueueShot(shot("on a, case", i));
        // Esc has to come first: it takes down the prompt opened by the key before, so that Ins
        // and Down act on the listing again.
        Keys({Plain(SC_ESC), Plain(SC_INS), Plain(SC_DOWN), Plain(SC_INS), key});  // a and b marked
        QueueShot(shot("a and b marked, case", i));
        Keys({Plain(SC_ESC)});
        QueueShot(shot("cancelled, case", i));
        // Cancelling leaves the marks in place, so they are cleared here. Otherwise the next
        // round's first key would already open the batch prompt.
        Keys({AltKey(SC_ALT_DEL)});
    }
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 3 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Taken(shot("on a, case", i)).MessageLine(), cases[i].single);
        EXPECT_EQ(Taken(shot("a and b marked, case", i)).MessageLine(), cases[i].batch);
        EXPECT_EQ(Taken(shot("a and b marked, case", i)).markedCount, 2);
        // Cancelled: nothing changed, the marks stay.
        const Shot& cancelled = Taken(shot("cancelled, case", i));
        EXPECT_EQ(cancelled.markedCount, 2);
        EXPECT_EQ(cancelled.MessageLine(), "");
        EXPECT_EQ(cancelled.count, 6);
    }
}

TEST_F(Keys_, BatchDeleteRemovesTheMarkedEntriesAndReadsAgain) {
    // Two steps down reach a, which is marked, then b. D opens the batch prompt, and y is the
    // answer that carries it out.
    Keys({Plain(SC_DOWN), Plain(SC_DOWN), Plain(SC_INS), Plain(SC_DOWN), Plain(SC_INS), Plain(SC_D), CharKey('y')});
    QueueShot("deleted");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 1u);
    EXPECT_FALSE(t.Exists("m/a"));
    EXPECT_FALSE(t.Exists("m/b"));
    EXPECT_TRUE(t.Exists("m/c"));
    // Of the six entries, \"..\", d, c and the drive are left. c moves up to third place and so to
    // row 4, where a was before.
    EXPECT_EQ(Taken("deleted").count, 4);
    EXPECT_EQ(Taken("deleted").markedCount, 0);
    EXPECT_EQ(Taken("deleted").Cells(4, 0, 2), "c ");
}

TEST_F(Keys_, TogglesChangeTheirIndicators) {
    QueueShot("start");
    Keys({AltKey(SC_B), AltKey(SC_L), AltKey(SC_A), AltKey(SC_C), AltKey(SC_I)});
    QueueShot("five toggled");
    Keys({AltKey(SC_A), AltKey(SC_A), AltKey(SC_I), AltKey(0x7B)});  // Alt+4
    QueueShot("four columns");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 3u);
    EXPECT_EQ(Taken("start").Cells(0, 71, 8), "B2FIlDcs");
    EXPECT_EQ(Taken("five toggled").Cells(0, 71, 8), "b2FiLKCs");
    EXPECT_EQ(Taken("four columns").Cells(0, 71, 8), "b4FILDCs");
    // The settings themselves are compared as well, so that a letter redrawn without its setting
    // having changed would be noticed.
    EXPECT_FALSE(IsSet(BeepOn));
    EXPECT_TRUE(IsSet(LoopMenu));
    EXPECT_TRUE(IsSet(LocateCase));
}

TEST_F(Keys_, UnassignedKeysAndCtrlBeep) {
    // Down, F10 and D are commands on their own, so their Ctrl forms show that the modifier isn't
    // ignored. If Ctrl+F10 ended the loop, the remaining shots would be missing and the count
    // below would fail.
    const KBDKEYINFO keys[] = {
        CharKey('Q'), Plain(SC_F3), Plain(SC_TAB), AltKey(SC_Q), AltKey(SC_ALT_LEFT), ScanKey(SC_DOWN, KBD_CTRL), ScanKey(SC_F10, KBD_CTRL),
        ScanKey(SC_D, KBD_CTRL | KBD_ALT),
    };
    // "after key 0" is the start; key i is keys[i - 1].
    auto after = [](size_t i) { return "after key " + std::to_string(i); };
    QueueShot(after(0));
    for (size_t i = 1; i <= std::size(keys); ++i) {
        PostKey(keys[i - 1]);
        QueueShot(after(i));
    }
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), std::size(keys) + 1);
    for (size_t i = 1; i < TakenShots().size(); ++i) {
        const Shot& s = Taken(after(i));
        // The beep counter runs on through the whole session, so each key is measured against the
        // shot just before it. One refused key raises the counter by two.
        EXPECT_EQ(s.beeps - Taken(after(i - 1)).beeps, 2u) << "key " << i;
        EXPECT_EQ(s.lastHz, kPlainBeepHz) << "key " << i;
        EXPECT_EQ(s.cursor, 1) << "key " << i;
        EXPECT_EQ(s.text, Taken(after(0)).text) << "key " << i;
    }
}

// Ctrl+L is no command: the terminal is repainted, the screen stays as it
// is (light bar, locate text), and nothing beeps.
TEST_F(Keys_, CtrlLRepaintsEverywhereAndChangesNothing) {
    // Static, so that the lambda queued below can write to it without capturing anything.
    static uint32_t repaints = 0;
    const KBDKEYINFO ctrlL = MakeKey(0x0C, SC_L, false, KBD_CTRL, 1);
    // The bar is moved off its starting place first; a Ctrl+L that put the cursor back to the
    // first entry would otherwise go unnoticed.
    Keys({Plain(SC_DOWN)});
    QueueShot("before");
    // Read as a queued step, right before the first Ctrl+L, so that repaints counted earlier in
    // the run stay out of the difference.
    QueueTask([] { repaints = ConsoleRepaints(); });
    PostKey(ctrlL);
    QueueShot("after");
    // F2 enters locate mode and b becomes the locate text, which gives the second Ctrl+L a state
    // that it could disturb.
    PostKey(Plain(SC_F2));
    PostKey(CharKey('b'));
    QueueShot("locate before");
    PostKey(ctrlL);
    QueueShot("locate after");
    Keys({Plain(SC_F2), Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    EXPECT_EQ(ConsoleRepaints(), repaints + 2);
    // The prefix selects the pair of shots: \"before\" and \"after\" on the plain listing, then
    // \"locate before\" and \"locate after\".
    for (const char* step : {"", "locate "}) {
        const Shot& before = Taken(std::string(step) + "before");
        const Shot& after = Taken(std::string(step) + "after");
        EXPECT_EQ(after.text, before.text) << step;
        EXPECT_EQ(after.attr, before.attr) << step;
        EXPECT_EQ(after.beeps, before.beeps) << step;
        EXPECT_EQ(after.cursor, before.cursor) << step;
        EXPECT_EQ(after.locateMode, before.locateMode) << step;
        EXPECT_EQ(after.locateText, before.locateText) << step;
    }
    // Without this, the comparisons above would also pass if F2 had never entered locate mode.
    EXPECT_TRUE(Taken("locate after").locateMode);
}

TEST_F(Keys_, ReReadShowsWhatChangedOnDisk) {
    static FixtureTree* tree = nullptr;
    // The queued lambda captures nothing and reaches the tree through this static pointer. It is
    // assigned on every run because the static outlives the fixture object that it points to.
    tree = &t;
    Keys({Plain(SC_END)});
    // The file appears after the directory has been read. The shot that follows still counts six
    // entries, so it is Alt+R that brings in the seventh.
    QueueTask([] { tree->File("m/e"); });
    QueueShot("e made");
    Keys({AltKey(SC_R)});
    QueueShot("re-read");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 2u);
    EXPECT_EQ(Taken("e made").count, 6);
    EXPECT_EQ(Taken("re-read").count, 7);
    // e sorts after c and before the drive, which makes it the sixth entry, in row 7. The drive
    // moves down to row 8.
    EXPECT_EQ(Taken("re-read").Cells(7, 0, 2), "e ");
    // The cursor index is kept over the re-read: now on e, not the drive.
    EXPECT_EQ(Taken("re-read").cursor, 6);
}

TEST_F(Keys_, EnterOpensDirectoriesDrivesAndFiles) {
    t.File("m/d/inner.txt", "inner text\n");
    FixtureTree other;
    std::string error;
    // U is mapped to a directory that doesn't exist, so that entering it must fail. The drives
    // have to be set before the run, since the listing shows them; T comes just before U at its
    // end.
    ASSERT_TRUE(DrivesInit(("T=" + other.root + ";U=" + other.root + "/gone").c_str(), &error)) << error;
    Keys({Plain(SC_DOWN), Plain(SC_ENTER)});  // into d
    QueueShot("into d");
    Keys({Plain(SC_DOWN), Plain(SC_ENTER)});  // inner.txt on the file screen
    QueueShot("file screen");
    Keys({Plain(SC_ESC)});                    // back
    QueueShot("Esc back");
    // Esc brought the bar back to inner.txt, so Home is needed to reach \"..\" before Enter.
    Keys({Plain(SC_HOME), Plain(SC_ENTER)});  // ".." up again
    QueueShot("up again");
    Keys({Plain(SC_END), Plain(SC_ENTER)});   // U:, whose directory is missing
    QueueShot("U: missing");
    // The failed change left the listing and the bar as they were, on U:, so a single step up is
    // enough to reach T:.
    Keys({Plain(SC_UP), Plain(SC_ENTER)});    // T:
    QueueShot("T:");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 6u);
    EXPECT_EQ(Taken("into d").dir, t.Kalvo("m/d"));
    EXPECT_EQ(Taken("into d").cursor, 1);
    EXPECT_NE(Taken("into d").Row(23).find("Dir : "), std::string::npos);
    EXPECT_NE(Taken("file screen").Row(2).find("inner text"), std::string::npos) << Taken("file screen").Row(2);
    EXPECT_EQ(Taken("Esc back").dir, Taken("into d").dir);
    EXPECT_EQ(Taken("Esc back").cursor, 2);  // the same entry under the bar
    // Five letters padded to the eight of the base name, one blank where a mark would be, then the
    // extension: 12 cells.
    EXPECT_EQ(Taken("Esc back").Cells(3, 0, 12), "inner    txt");
    EXPECT_EQ(Taken("Esc back").attr[3][0], kBar);
    EXPECT_EQ(Taken("up again").dir, t.Kalvo("m"));
    EXPECT_EQ(Taken("U: missing").dir, t.Kalvo("m"));
    EXPECT_NE(Taken("U: missing").MessageLine(), "");
    EXPECT_EQ(Taken("T:").dir, "T:\\");
}

TEST_F(Keys_, HelpFollowsTheOptionSummary) {
    // Thirty rows are five more than the help page fills, so the rows below it show whether the
    // old screen was cleared.
    ResetWorld(80, 30);
    SetBit(IfsView);
    Keys({Plain(SC_F1)});
    QueueShot("option summary");
    // On the listing x is the command to execute an entry. Here the first x leads from the option
    // summary to the help page, and the second one back to the listing.
    Keys({CharKey('x')});
    QueueShot("help page");
    Keys({CharKey('x')});
    QueueShot("back on the list");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 3u);
    EXPECT_NE(Taken("option summary").Row(0).find("KALVO v3.3 - A Fullscreen Directory/File Viewing Program for Linux"), std::string::npos);
    const std::string help[] = {
        "                     KALVO v3.3 - Directory Screen Help",
        "",
        "  Arrows    Move entry lightbar           S       Sort directory menu",
    };
    for (int r = 0; r < 3; ++r) EXPECT_EQ(Taken("help page").Row(r), std::string(help[r]).append(80 - help[r].size(), ' '));
    EXPECT_EQ(Taken("help page").Row(24).substr(0, 40), "  (Press a key to continue)         Clic");
    EXPECT_EQ(Taken("help page").Row(25), std::string(80, ' '));
    // It speaks of this system: the user's shell, what IFS means, no OS/2.
    EXPECT_EQ(Taken("help page").Row(14).substr(42), "a-F     8.3 view on IFS (non-FAT) too ");
    EXPECT_EQ(Taken("help page").Row(17).substr(42), "a-O     Shell ($SHELL), exit returns  ");
    for (uint16_t r = 0; r < 30; ++r) EXPECT_EQ(Taken("help page").Row(r).find("OS/2"), std::string::npos) << Taken("help page").Row(r);
    EXPECT_EQ(Taken("help page").Row(29), std::string(80, ' '));
    EXPECT_EQ(Taken("help page").attr[0][0], 0x30);
    EXPECT_EQ(Taken("help page").attr[1][0], kText);
    EXPECT_EQ(Taken("help page").attr[29][79], kText);
    // The whole page, row by row.
    const char* const page[] = {
        "                     KALVO v3.3 - Directory Screen Help",
        "",
        "  Arrows    Move entry lightbar           S       Sort directory menu",
        "  Pgup/pgdn Go to prev/next page          T       Change entry's attributes",
        "  Home/end  Go to first/last entry        X       Execute entry",
        "  Enter     View file or enter directory  Ins/Del Mark/unmark entry",
        "  Esc       Prev dir or clear locate str  a-Ins/Del Mark/unmark all entries",
        "  F1        Help                          Space   Toggle mark of entry and move",
        "  F2, /     Enter/exit entry locate mode  a-Space Toggle mark of all entries",
        "  F10, q    End program                   Bksp    Go to parent directory",
        "  A         List archive file entry       .       Show/hide dot entries",
        "  1-5 (alt) Number of directory columns   a-A     Change archive list action",
        "  C         Copy entry (to LPTn to print) a-B     Beep on/off",
        "  D         Delete entry                  a-C     Locate mode case sense on/off",
        "  E         Edit entry                    a-F     8.3 view on IFS (non-FAT) too",
        "  K         Make new directory            a-I     Directory history on/off",
        "  M, R      Move, rename entry            a-L     Loop dir list on/off",
        "  O         Touch entry                   a-O     Shell ($SHELL), exit returns",
        "  P         New file, dir or wildcard     a-R     Re-read directory",
        "  V         Linux view (ls -l) on/off     a-V     Change video mode",
        "  MOUSE COMMANDS (Left button unless noted)",
        "  Click commands to execute         Double-click entry names to open",
        "  Click switches to toggle          Click up/down arrows to page scroll",
        "  Click entry names to highlight    Click [] prompt to select response",
        "  (Press a key to continue)         Click right button is same as escape",
    };
    for (uint16_t r = 0; r < 30; ++r) {
        // Rows past the end of the array are expected to be blank over the full width, as are the
        // cells behind each text.
        const std::string line = r < std::size(page) ? page[r] : "";
        EXPECT_EQ(Taken("help page").Row(r), line + std::string(80 - line.size(), ' ')) << "row " << r;
    }
    // Back on the directory screen, drawn again.
    EXPECT_EQ(Taken("back on the list").Cells(0, 0, 3), "Arc");
    EXPECT_EQ(Taken("back on the list").Cells(2, 0, 3), "\x18..");
}

}  // namespace
