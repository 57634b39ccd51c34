// Locate mode: the locate header rows and the typed text, the search from
// the current entry with and without case, the keys that type and those that
// still work or beep, the 30-character limit, characters taken back, and the
// time-out counted from the last key.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "core/keyevent.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "dirscreen/locate.h"
#include "platform/keydecode.h"
#include "platform/sync.h"
#include "screen_fixture.h"
#include "support/fixture_tree.h"
#include "support/world.h"

namespace {

std::string Pad(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

const std::string kLong = "abcdefghijklmnopqrstuvwxyz0123456789";

// Listing: 1 ..  2 abc...789  3 Alpha  4 apple  5 beta  6 Rabbit  7 ribbon  8 C:
class Locate : public DirScreenTest {
protected:
    void SetUp() override {
        DirScreenTest::SetUp();
        for (const char* name : {"Alpha", "apple", "beta", "Rabbit", "ribbon"}) t.File(std::string("l/") + name);
        t.File("l/" + kLong);
        SetBit(IfsView);
    }
    int Run() { return RunOn(t.Kalvo("l")); }
    // Row 1 from column 39: ">", the text, "<" and blanks.
    static std::string TextField(const std::string& text) {
        return ">" + text + "<" + std::string(text.size() < 30 ? 29 - text.size() : 0, ' ');
    }
    FixtureTree t;
};

TEST_F(Locate, TypingFindsNamesFromTheCurrentEntryOn) {
    Keys({Plain(SC_F2)});
    QueueShot();  // 0
    Type("r");
    QueueShot();  // 1
    Type("i");
    QueueShot();  // 2
    Keys({Plain(SC_ESC)});
    QueueShot();  // 3
    Keys({AltKey(SC_C), Plain(SC_HOME)});
    Type("r");
    QueueShot();  // 4: case counts now
    Keys({Plain(SC_ESC), Plain(SC_HOME)});
    Type("R");
    QueueShot();  // 5
    Keys({Plain(SC_BACKSPACE)});
    QueueShot();  // 6
    Keys({Plain(SC_BACKSPACE)});
    QueueShot();  // 7: nothing to delete
    Type("q");
    QueueShot();  // 8: no name begins with q
    Type("A");
    QueueShot();  // 9
    Type("x");
    QueueShot();  // 10: "Ax" continues no name
    Keys({Plain(SC_INS), Plain(SC_TAB), Plain(SC_F1), Plain(SC_F10), AltKey(SC_R), ScanKey(SC_A, KBD_CTRL)});
    QueueShot();  // 11: six plain beeps
    Keys({AltKey(SC_A), AltKey(SC_ALT_1)});
    QueueShot();  // 12: still in locate mode, one column
    Keys({Plain(SC_DOWN)});
    QueueShot();  // 13
    Keys({AltKey(SC_B)});
    Type("q");
    QueueShot();  // 14: without beeps a miss is silent
    Keys({Plain(SC_F2)});
    QueueShot();  // 15
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    const auto& s = Shots();
    ASSERT_EQ(s.size(), 16u);

    EXPECT_TRUE(s[0].locateMode);
    EXPECT_EQ(s[0].Row(0), Pad("", 66) + "Opts:" + "B2FIlDcS ");
    EXPECT_EQ(s[0].Row(1), Pad("F2=LocEnd F3=Resrch ESC=ClearStr", 39) + "><" + Pad("", 38) + "\x18");
    for (int c = 0; c < 80; ++c) EXPECT_EQ(s[0].attr[1][c], 0x30);

    EXPECT_EQ(s[1].Cells(1, 39, 31), TextField("r"));
    EXPECT_EQ(s[1].cursor, 6);  // Rabbit, case ignored
    EXPECT_EQ(s[2].Cells(1, 39, 31), TextField("ri"));
    EXPECT_EQ(s[2].cursor, 7);
    EXPECT_EQ(s[3].Cells(1, 39, 31), TextField(""));
    EXPECT_EQ(s[3].cursor, 7);
    EXPECT_EQ(s[4].Row(0).substr(71, 8), "B2FIlDCS");
    EXPECT_EQ(s[4].cursor, 7);  // only ribbon begins with a lower-case r
    EXPECT_EQ(s[5].cursor, 6);
    EXPECT_EQ(s[6].locateText, "");
    EXPECT_EQ(s[6].cursor, 6);
    EXPECT_EQ(s[7].beeps - s[6].beeps, 2u);
    EXPECT_EQ(s[7].lastHz, kBoundaryBeepHz);
    EXPECT_EQ(s[8].beeps - s[7].beeps, 2u);
    EXPECT_EQ(s[8].lastHz, kBoundaryBeepHz);
    EXPECT_EQ(s[8].locateText, "");
    EXPECT_EQ(s[8].Cells(1, 39, 31), TextField(""));
    EXPECT_EQ(s[8].cursor, 6);
    EXPECT_EQ(s[9].cursor, 3);  // Alpha, found after wrapping past the end
    EXPECT_EQ(s[10].locateText, "A");
    EXPECT_EQ(s[10].Cells(1, 39, 31), TextField("A"));
    EXPECT_EQ(s[10].cursor, 3);

    EXPECT_EQ(s[11].beeps - s[10].beeps, 12u);
    EXPECT_EQ(s[11].lastHz, kPlainBeepHz);
    EXPECT_TRUE(s[11].locateMode);
    EXPECT_EQ(s[11].locateText, "A");
    EXPECT_EQ(s[11].cursor, 3);
    EXPECT_EQ(s[11].text.at(2), s[10].text.at(2));

    // Alt+A and Alt+1 work; the layout is drawn again with the text kept.
    EXPECT_EQ(s[12].Row(0).substr(71, 8), "B1FIlKCS");
    EXPECT_EQ(s[12].Cells(1, 39, 31), TextField("A"));
    EXPECT_EQ(s[12].Row(4).substr(42, 1), "\xBA");
    EXPECT_EQ(s[13].cursor, 4);
    EXPECT_EQ(s[14].beeps, s[13].beeps);
    EXPECT_EQ(s[14].locateText, "A");

    EXPECT_FALSE(s[15].locateMode);
    EXPECT_EQ(s[15].locateText, "");
    EXPECT_EQ(s[15].Row(0).substr(0, 12), "Arc aTtr Cop");
    EXPECT_EQ(s[15].Row(0).substr(71, 8), "b1FIlKCs");
    EXPECT_EQ(s[15].Row(1).substr(0, 27), "F1=Help F2=LocStart F10=Bye");
    EXPECT_EQ(s[15].Row(1).substr(39, 2), "  ");
}

TEST_F(Locate, TheTextHoldsThirtyCharacters) {
    Keys({Plain(SC_F2)});
    Type(kLong.substr(0, 30));
    QueueShot();
    Type(kLong.substr(30, 1));
    QueueShot();
    Keys({Plain(SC_F2), Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    ASSERT_EQ(Shots().size(), 2u);
    const Shot& full = Shots()[0];
    EXPECT_EQ(full.locateText, kLong.substr(0, 30));
    EXPECT_EQ(full.cursor, 2);
    EXPECT_EQ(full.Cells(1, 39, 33), ">" + kLong.substr(0, 30) + "< ");
    const Shot& more = Shots()[1];
    EXPECT_EQ(more.beeps - full.beeps, 2u);
    EXPECT_EQ(more.lastHz, kBoundaryBeepHz);
    EXPECT_EQ(more.locateText, kLong.substr(0, 30));
    EXPECT_EQ(more.text, full.text);
}

TEST_F(Locate, EnterEndsLocateModeAndOpensTheEntry) {
    t.Dir("l/zdir");
    Keys({Plain(SC_F2)});
    Type("zd");
    Keys({Plain(SC_ENTER)});
    QueueShot();
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_FALSE(Shots()[0].locateMode);
    EXPECT_EQ(Shots()[0].dir, t.Kalvo("l/zdir"));
    EXPECT_EQ(Shots()[0].Row(1).substr(0, 27), "F1=Help F2=LocStart F10=Bye");
}

TEST_F(Locate, TimeOutCountsFromTheLastKey) {
    Settings.LocateMs = 600;
    std::thread feeder([] {
        PostKey(Plain(SC_F2));
        DosSleep(400);
        PostKey(CharKey('r'));
        DosSleep(300);
        QueueShot();  // 700 ms after F2, 300 after the last key
        DosSleep(900);
        QueueShot();  // 900 ms after the last key
        QueueTask([] { EndLocate(); });
        PostKey(Plain(SC_F10));
    });
    const int rc = Run();
    feeder.join();
    ASSERT_EQ(rc, 0) << MessageText;
    ASSERT_EQ(Shots().size(), 2u);
    EXPECT_TRUE(Shots()[0].locateMode);
    EXPECT_EQ(Shots()[0].locateText, "r");
    EXPECT_FALSE(Shots()[1].locateMode);
    EXPECT_EQ(Shots()[1].locateText, "");
    EXPECT_EQ(Shots()[1].Row(0).substr(0, 3), "Arc");
    EXPECT_EQ(Shots()[1].Row(0).substr(78, 1), "s");
    EXPECT_EQ(Shots()[1].Row(1).substr(0, 7), "F1=Help");
    EXPECT_EQ(Shots()[1].cursor, 6);  // the bar stays where locate put it
}

// Listing: 1 ..  2 café.txt  3 Straße  4 Été.md  5 日本.txt  6 C:
class LocateUtf8 : public DirScreenTest {
protected:
    void SetUp() override {
        DirScreenTest::SetUp();
        for (const char* name : {"café.txt", "Straße", "Été.md", "日本.txt"}) t.File(std::string("u/") + name);
        SetBit(IfsView);
    }
    FixtureTree t;
};

KBDKEYINFO UnicodeKey(char32_t u) {
    KBDKEYINFO k = MakeKey(0, 0, false, 0, 1);
    k.uchar = u;
    return k;
}

TEST_F(LocateUtf8, TypedCharactersMatchWithFullCaseFolding) {
    Keys({Plain(SC_F2)});
    Type("CAF");
    Keys({UnicodeKey(U'É')});
    QueueShot();  // 0
    Keys({Plain(SC_BACKSPACE)});
    QueueShot();  // 1: the É goes whole
    Keys({Plain(SC_ESC), UnicodeKey(U'é')});
    QueueShot();  // 2
    Keys({Plain(SC_ESC)});
    Type("STRASS");
    QueueShot();  // 3: ß folds to ss
    Keys({Plain(SC_ESC), UnicodeKey(U'日')});
    QueueShot();  // 4
    Keys({Plain(SC_F2), Plain(SC_F10)});  // F2 ends locate mode
    ASSERT_EQ(RunOn(t.Kalvo("u")), 0) << MessageText;
    ASSERT_EQ(Shots().size(), 5u);

    EXPECT_EQ(Shots()[0].cursorName, "café.txt");
    EXPECT_EQ(Shots()[0].locateText, "CAFÉ");
    const std::string& row1 = Shots()[0].utf8[1];
    EXPECT_EQ(row1.substr(row1.find('>'), 32), ">CAFÉ<" + std::string(25, ' '));
    EXPECT_EQ(Shots()[1].locateText, "CAF");
    EXPECT_EQ(Shots()[2].cursorName, "Été.md");
    EXPECT_EQ(Shots()[3].cursorName, "Straße");
    EXPECT_EQ(Shots()[4].cursorName, "日本.txt");
    EXPECT_EQ(Shots()[4].locateText, "日");
    EXPECT_EQ(Shots()[4].beeps, 0u);
}

}  // namespace
