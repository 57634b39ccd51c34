// The directory screen's keys for Linux habits (q, Backspace, /, .), the dot
// entries hidden and counted, and the light bar kept on its entry by name
// through every re-read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "core/geometry.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/keytable.h"
#include "core/settings.h"
#include "dirscreen/dirscreen.h"
#include "platform/keydecode.h"
#include "screen_fixture.h"
#include "support/fixture_tree.h"
#include "support/world.h"

namespace {

// Listing (kind, name): ..  d  .dot  a  b  c  C:
class LinuxKeys : public DirScreenTest {
protected:
    void SetUp() override {
        DirScreenTest::SetUp();
        t.Dir("m/d");
        t.File("m/d/inner", "i");
        t.File("m/.dot", ".");
        t.File("m/a", "aa");
        t.File("m/b", "bbb");
        t.File("m/c", "c");
        SetBit(IfsView);
        changed = t.Host("m");
    }
    int Run(const std::string& rel = "m") { return RunOn(t.Kalvo(rel)); }
    // The light bar onto b, found by locate mode.
    static void ToB() {
        Keys({Plain(SC_F2)});
        Type("b");
        Keys({Plain(SC_F2)});
    }
    FixtureTree t;

public:
    // The directory a test changes behind the screen's back.
    static std::string changed;
};
std::string LinuxKeys::changed;

void MakeEarlierFile() { std::ofstream(LinuxKeys::changed + "/0new") << "new"; }
void MakeEarlierDir() { ::mkdir((LinuxKeys::changed + "/0dir").c_str(), 0755); }

// The name a key goes by on the help page.
std::string KeyName(const KeyRow& row) {
    if (row.ch) return std::string(1, static_cast<char>(row.ch));
    const bool alt = row.shift == KeyShift::Alt;
    switch (row.scan) {
        case SC_UP: case SC_DOWN: case SC_LEFT: case SC_RIGHT: return "Arrows";
        case SC_PGUP: case SC_PGDN: return "Pgup/pgdn";
        case SC_HOME: case SC_END: return "Home/end";
        case SC_ENTER: case SC_PAD_ENTER: return "Enter";
        case SC_ESC: return "Esc";
        case SC_F1: return "F1";
        case SC_F2: return "F2";
        case SC_F10: return "F10";
        case SC_INS: return "Ins";
        case SC_DEL: return "Del";
        case SC_BACKSPACE: return "Bksp";
        case SC_SPACE: return alt ? "a-Space" : "Space";
        case SC_ALT_INS: return "a-Ins";
        case SC_ALT_DEL: return "Del";  // beside a-Ins
        default: break;
    }
    if ((row.scan >= SC_1 && row.scan <= SC_5) || (row.scan >= SC_ALT_1 && row.scan <= SC_ALT_5)) return "1-5";
    for (char c = 'a'; c <= 'z'; ++c) {
        if (ScanOfChar(static_cast<uint8_t>(c)) == row.scan) return (alt ? "a-" : "") + std::string(1, c - 32);
    }
    return "?";
}

// Every key of the table is named on the help page, in the line of its own
// row or of the row it shares a line with; and the page fits 80 x 25 whole.
TEST_F(LinuxKeys, EveryKeyOfTheTableIsOnTheHelpPage) {
    const char* line = nullptr;
    for (size_t i = 0; i < DirKeys.count; ++i) {
        const KeyRow& row = DirKeys.rows[i];
        if (row.help) line = row.help;
        // The event without a key, and F3, which only locate mode takes and
        // its header row names.
        if (row.scan == 0 || row.scan == SC_F3) continue;
        ASSERT_NE(line, nullptr);
        const std::string keys = std::string(line).substr(0, 10);  // the key field
        EXPECT_NE(keys.find(KeyName(row)), std::string::npos) << "row " << i << " (" << KeyName(row) << ") in " << line;
    }
    Keys({Plain(SC_F1), CharKey('x')});
    QueueShot("help");
    Keys({CharKey('x'), Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    EXPECT_EQ(Taken("help").Row(24).substr(0, 27), "  (Press a key to continue)");
}

TEST_F(LinuxKeys, QEndsKalvoWhileShiftedQAndQuestionMarkBeep) {
    Keys({CharKey('Q')});
    QueueShot("Q");
    Keys({CharKey('?'), CharKey('>')});
    QueueShot("? and >");
    Keys({CharKey('q')});
    ASSERT_EQ(Run(), 0) << MessageText;
    EXPECT_TRUE(IsSet(Quit));
    // A beep is two tones.
    EXPECT_EQ(Taken("Q").beeps, 2u);
    EXPECT_EQ(Taken("Q").lastHz, kPlainBeepHz);
    EXPECT_EQ(Taken("? and >").beeps, 6u);
    EXPECT_EQ(Taken("? and >").dir, t.Kalvo("m"));
}

TEST_F(LinuxKeys, BackspaceGoesUpOntoTheDirectoryComeFromAndIntoTheHistory) {
    Keys({Plain(SC_BACKSPACE)});
    QueueShot("up");
    Keys({Plain(SC_ESC)});
    QueueShot("Esc back");
    Keys({Plain(SC_F2)});
    Type("i");
    Keys({Plain(SC_BACKSPACE)});
    QueueShot("Backspace in locate mode");
    Keys({Plain(SC_F2), Plain(SC_F10)});
    ASSERT_EQ(Run("m/d"), 0) << MessageText;
    EXPECT_EQ(Taken("up").dir, t.Kalvo("m"));
    EXPECT_EQ(Taken("up").cursorName, "d");
    EXPECT_EQ(Taken("Esc back").dir, t.Kalvo("m/d"));
    // Locate mode's Backspace edits its text and stays.
    EXPECT_EQ(Taken("Backspace in locate mode").dir, t.Kalvo("m/d"));
    EXPECT_TRUE(Taken("Backspace in locate mode").locateMode);
    EXPECT_EQ(Taken("Backspace in locate mode").locateText, "");
}

TEST_F(LinuxKeys, BackspaceAtTheRootBeeps) {
    Keys({Plain(SC_BACKSPACE)});
    QueueShot("at the root");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(RunOn("C:\\"), 0) << MessageText;
    EXPECT_EQ(Taken("at the root").dir, "C:\\");
    EXPECT_EQ(Taken("at the root").beeps, 2u);  // one beep, two tones
}

TEST_F(LinuxKeys, SlashStartsLocateModeAndThenTypes) {
    Keys({CharKey('/')});
    QueueShot("slash");
    Type("b");
    QueueShot("b typed");
    Keys({CharKey('/')});
    QueueShot("slash typed");
    Keys({Plain(SC_F2), Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    EXPECT_TRUE(Taken("slash").locateMode);
    EXPECT_EQ(Taken("slash").beeps, 0u);
    EXPECT_EQ(Taken("b typed").cursorName, "b");
    // In locate mode it is a character like any other.
    EXPECT_TRUE(Taken("slash typed").locateMode);
}

TEST_F(LinuxKeys, DotHidesTheDotEntriesTheStatusRowCountsThemAndTheBarStays) {
    ToB();
    Keys({CharKey('.')});
    QueueShot("hidden");
    Keys({Plain(SC_HOME), CharKey('.')});
    QueueShot("shown");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    const Shot& hidden = Taken("hidden");
    EXPECT_EQ(hidden.count, 6);  // .., d, a, b, c, C:
    EXPECT_EQ(hidden.cursorName, "b");
    const std::string status = hidden.Row(ScreenGeometry.FooterRow);
    EXPECT_EQ(status.substr(status.size() - 11), " 1 hidden \x19");
    EXPECT_EQ(Taken("shown").count, 7);
    EXPECT_EQ(Taken("shown").cursorName, "..");  // ".." is never hidden
    EXPECT_EQ(Taken("shown").Row(ScreenGeometry.FooterRow).find("hidden"), std::string::npos);
}

TEST_F(LinuxKeys, TheHideOptionHidesFromTheStart) {
    Settings.DotEntries = false;
    QueueShot("start");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    EXPECT_EQ(Taken("start").count, 6);
    EXPECT_EQ(Taken("start").cursorName, "..");
}

// The light bar after each kind of re-read: on its entry by name, or where
// the name is gone, on the entry now in its place.
TEST_F(LinuxKeys, TheLightBarStaysOnItsEntryThroughEveryReRead) {
    ToB();
    Keys({Plain(SC_K)});
    Type("aa");
    Keys({Plain(SC_ENTER)});
    QueueShot("make directory");  // .. aa d .dot a b c: b moved down
    Keys({Plain(SC_C)});
    Type("a2");
    Keys({Plain(SC_ENTER)});
    QueueShot("copy beside");  // .. aa d .dot a a2 b c
    QueueTask(MakeEarlierFile);
    Keys({AltKey(SC_R)});
    QueueShot("changed under it");  // .. aa d 0new .dot a a2 b c
    Keys({Plain(SC_R)});
    Type("z");
    Keys({Plain(SC_ENTER)});
    QueueShot("rename");  // b gone: the bar on c, now in its place
    Keys({Plain(SC_D), CharKey('y')});
    QueueShot("delete");  // c gone: the bar on z, the next one
    Keys({Plain(SC_END), Plain(SC_UP), Plain(SC_D), CharKey('y')});
    QueueShot("delete the last");  // z gone: the bar on the drive that follows
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    EXPECT_EQ(Taken("make directory").cursorName, "b");
    EXPECT_EQ(Taken("copy beside").cursorName, "b");
    EXPECT_EQ(Taken("changed under it").cursorName, "b");
    EXPECT_EQ(Taken("rename").cursorName, "c");
    EXPECT_EQ(Taken("rename").cursor, Taken("changed under it").cursor);
    EXPECT_EQ(Taken("delete").cursorName, "z");
    EXPECT_EQ(Taken("delete").cursor, Taken("changed under it").cursor);
    EXPECT_EQ(Taken("delete the last").cursorName, "C:");
}

TEST_F(LinuxKeys, BackThroughTheHistoryTheBarFindsItsEntryByName) {
    Keys({Plain(SC_HOME), Plain(SC_DOWN), Plain(SC_ENTER)});  // into d
    QueueShot("in d");
    QueueTask(MakeEarlierDir);
    Keys({Plain(SC_ESC)});
    QueueShot("back");  // .. 0dir d ...: d moved down one
    Keys({Plain(SC_UP), Plain(SC_ENTER)});
    QueueShot("into 0dir");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    EXPECT_EQ(Taken("in d").cursor, 1);
    EXPECT_EQ(Taken("back").cursorName, "d");
    EXPECT_EQ(Taken("back").cursor, 3);
    // Entering another directory starts on its first entry.
    EXPECT_EQ(Taken("into 0dir").dir, t.Kalvo("m/0dir"));
    EXPECT_EQ(Taken("into 0dir").cursor, 1);
}

}  // namespace
