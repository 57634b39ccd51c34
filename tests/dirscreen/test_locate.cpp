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
    // Locate mode is over and the screen shows it: no text, the directory
    // screen's own header words and help line.
    static void ExpectLocateEnded(const Shot& s) {
        EXPECT_FALSE(s.locateMode);
        EXPECT_EQ(s.locateText, "");
        EXPECT_EQ(s.Row(0).substr(0, 12), "Arc aTtr Cop");
        EXPECT_EQ(s.Row(1).substr(0, 27), "F1=Help F2=LocStart F10=Bye");
    }
    FixtureTree t;
};

TEST_F(Locate, TypingFindsNamesFromTheCurrentEntryOn) {
    Keys({Plain(SC_F2)});
    QueueShot("locate on");
    Type("r");
    QueueShot("typed r");
    Type("i");
    QueueShot("typed ri");
    Keys({Plain(SC_ESC)});
    QueueShot("Esc clears");
    Keys({AltKey(SC_C), Plain(SC_HOME)});
    Type("r");
    QueueShot("r with case counting");  // case counts now
    Keys({Plain(SC_ESC), Plain(SC_HOME)});
    Type("R");
    QueueShot("R with case counting");
    Keys({Plain(SC_BACKSPACE)});
    QueueShot("Backspace");
    Keys({Plain(SC_BACKSPACE)});
    QueueShot("Backspace on nothing");  // nothing to delete
    Type("q");
    QueueShot("typed q");  // no name begins with q
    Type("A");
    QueueShot("typed A");
    Type("x");
    QueueShot("typed Ax");  // "Ax" continues no name
    Keys({Plain(SC_INS), Plain(SC_TAB), Plain(SC_F1), Plain(SC_F10), AltKey(SC_R), ScanKey(SC_A, KBD_CTRL)});
    QueueShot("keys that beep");  // six plain beeps
    Keys({AltKey(SC_A), AltKey(SC_ALT_1)});
    QueueShot("one column");  // still in locate mode
    Keys({Plain(SC_DOWN)});
    QueueShot("Down");
    Keys({AltKey(SC_B)});
    Type("q");
    QueueShot("q without beeps");  // without beeps a miss is silent
    Keys({Plain(SC_F2)});
    QueueShot("F2 ends locate");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 16u);

    EXPECT_TRUE(Taken("locate on").locateMode);
    EXPECT_EQ(Taken("locate on").Row(0), Pad("", 66) + "Opts:" + "B2FIlDcS ");
    EXPECT_EQ(Taken("locate on").Row(1), Pad("F2=LocEnd F3=Resrch ESC=ClearStr", 39) + "><" + Pad("", 38) + "\x18");
    for (int c = 0; c < 80; ++c) EXPECT_EQ(Taken("locate on").attr[1][c], 0x30);

    EXPECT_EQ(Taken("typed r").Cells(1, 39, 31), TextField("r"));
    EXPECT_EQ(Taken("typed r").cursor, 6);  // Rabbit, case ignored
    EXPECT_EQ(Taken("typed ri").Cells(1, 39, 31), TextField("ri"));
    EXPECT_EQ(Taken("typed ri").cursor, 7);
    EXPECT_EQ(Taken("Esc clears").Cells(1, 39, 31), TextField(""));
    EXPECT_EQ(Taken("Esc clears").cursor, 7);
    EXPECT_EQ(Taken("r with case counting").Row(0).substr(71, 8), "B2FIlDCS");
    EXPECT_EQ(Taken("r with case counting").cursor, 7);  // only ribbon begins with a lower-case r
    EXPECT_EQ(Taken("R with case counting").cursor, 6);
    EXPECT_EQ(Taken("Backspace").locateText, "");
    EXPECT_EQ(Taken("Backspace").cursor, 6);
    EXPECT_EQ(Taken("Backspace on nothing").beeps - Taken("Backspace").beeps, 2u);
    EXPECT_EQ(Taken("Backspace on nothing").lastHz, kBoundaryBeepHz);
    EXPECT_EQ(Taken("typed q").beeps - Taken("Backspace on nothing").beeps, 2u);
    EXPECT_EQ(Taken("typed q").lastHz, kBoundaryBeepHz);
    EXPECT_EQ(Taken("typed q").locateText, "");
    EXPECT_EQ(Taken("typed q").Cells(1, 39, 31), TextField(""));
    EXPECT_EQ(Taken("typed q").cursor, 6);
    EXPECT_EQ(Taken("typed A").cursor, 3);  // Alpha, found after wrapping past the end
    EXPECT_EQ(Taken("typed Ax").locateText, "A");
    EXPECT_EQ(Taken("typed Ax").Cells(1, 39, 31), TextField("A"));
    EXPECT_EQ(Taken("typed Ax").cursor, 3);

    EXPECT_EQ(Taken("keys that beep").beeps - Taken("typed Ax").beeps, 12u);
    EXPECT_EQ(Taken("keys that beep").lastHz, kPlainBeepHz);
    EXPECT_TRUE(Taken("keys that beep").locateMode);
    EXPECT_EQ(Taken("keys that beep").locateText, "A");
    EXPECT_EQ(Taken("keys that beep").cursor, 3);
    EXPECT_EQ(Taken("keys that beep").text.at(2), Taken("typed Ax").text.at(2));

    // Alt+A and Alt+1 work; the layout is drawn again with the text kept.
    EXPECT_EQ(Taken("one column").Row(0).substr(71, 8), "B1FIlKCS");
    EXPECT_EQ(Taken("one column").Cells(1, 39, 31), TextField("A"));
    EXPECT_EQ(Taken("one column").Row(4).substr(42, 1), "\xBA");
    EXPECT_EQ(Taken("Down").cursor, 4);
    EXPECT_EQ(Taken("q without beeps").beeps, Taken("Down").beeps);
    EXPECT_EQ(Taken("q without beeps").locateText, "A");

    ExpectLocateEnded(Taken("F2 ends locate"));
    EXPECT_EQ(Taken("F2 ends locate").Row(0).substr(71, 8), "b1FIlKCs");
    EXPECT_EQ(Taken("F2 ends locate").Row(1).substr(39, 2), "  ");
}

TEST_F(Locate, TheTextHoldsThirtyCharacters) {
    Keys({Plain(SC_F2)});
    Type(kLong.substr(0, 30));
    QueueShot("thirty typed");
    Type(kLong.substr(30, 1));
    QueueShot("one more typed");
    Keys({Plain(SC_F2), Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 2u);
    const Shot& full = Taken("thirty typed");
    EXPECT_EQ(full.locateText, kLong.substr(0, 30));
    EXPECT_EQ(full.cursor, 2);
    EXPECT_EQ(full.Cells(1, 39, 33), ">" + kLong.substr(0, 30) + "< ");
    const Shot& more = Taken("one more typed");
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
    QueueShot("Enter on zdir");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 1u);
    ExpectLocateEnded(Taken("Enter on zdir"));
    EXPECT_EQ(Taken("Enter on zdir").dir, t.Kalvo("l/zdir"));
}

// Pasted text goes into the locate text and nowhere else: its line end opens
// nothing, and what does not fit is dropped with one beep. Outside locate
// mode the same paste runs nothing and says so.
TEST_F(Locate, APasteIsLocateTextAndNeverACommand) {
    t.Dir("l/zdir");
    const auto paste = [](const std::string& text) {
        for (char c : text) {
            KBDKEYINFO k = CharKey(c);
            k.source = KEY_PASTED;
            Keys({k});
        }
    };
    Keys({Plain(SC_F2)});
    paste("zd\r");
    QueueShot("pasted zd and a line end");
    Keys({Plain(SC_F2), Plain(SC_F2)});  // a new locate text
    paste(kLong);
    QueueShot("pasted too much");
    Keys({Plain(SC_F2)});
    paste("k\r");
    QueueShot("pasted outside locate mode");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(Run(), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 3u);
    const Shot& typed = Taken("pasted zd and a line end");
    EXPECT_TRUE(typed.locateMode);
    EXPECT_EQ(typed.locateText, "zd");
    EXPECT_EQ(typed.dir, t.Kalvo("l"));  // the line end opened nothing
    const Shot& full = Taken("pasted too much");
    EXPECT_EQ(full.locateText, kLong.substr(0, 30));
    EXPECT_EQ(full.beeps - typed.beeps, 2u);  // one boundary beep for the rest
    EXPECT_EQ(full.lastHz, kBoundaryBeepHz);
    const Shot& outside = Taken("pasted outside locate mode");
    EXPECT_FALSE(outside.locateMode);
    EXPECT_EQ(outside.dir, t.Kalvo("l"));
    EXPECT_NE(outside.MessageLine().find("Paste ignored"), std::string::npos);
}

TEST_F(Locate, TimeOutCountsFromTheLastKey) {
    Settings.LocateMs = 600;
    std::thread feeder([] {
        PostKey(Plain(SC_F2));
        DosSleep(400);
        PostKey(CharKey('r'));
        DosSleep(300);
        QueueShot("300 ms after the key");  // 700 ms after F2, 300 after the last key
        DosSleep(900);
        QueueShot("900 ms after the key");
        QueueTask([] { EndLocate(); });
        PostKey(Plain(SC_F10));
    });
    const int rc = Run();
    feeder.join();
    ASSERT_EQ(rc, 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 2u);
    EXPECT_TRUE(Taken("300 ms after the key").locateMode);
    EXPECT_EQ(Taken("300 ms after the key").locateText, "r");
    ExpectLocateEnded(Taken("900 ms after the key"));
    EXPECT_EQ(Taken("900 ms after the key").Row(0).substr(78, 1), "s");
    EXPECT_EQ(Taken("900 ms after the key").cursor, 6);  // the bar stays where locate put it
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
    QueueShot("typed CAFÉ");
    Keys({Plain(SC_BACKSPACE)});
    QueueShot("Backspace after É");  // the É goes whole
    Keys({Plain(SC_ESC), UnicodeKey(U'é')});
    QueueShot("typed é");
    Keys({Plain(SC_ESC)});
    Type("STRASS");
    QueueShot("typed STRASS");  // ß folds to ss
    Keys({Plain(SC_ESC), UnicodeKey(U'日')});
    QueueShot("typed 日");
    Keys({Plain(SC_F2), Plain(SC_F10)});  // F2 ends locate mode
    ASSERT_EQ(RunOn(t.Kalvo("u")), 0) << MessageText;
    ASSERT_EQ(TakenShots().size(), 5u);

    EXPECT_EQ(Taken("typed CAFÉ").cursorName, "café.txt");
    EXPECT_EQ(Taken("typed CAFÉ").locateText, "CAFÉ");
    const std::string& row1 = Taken("typed CAFÉ").utf8[1];
    EXPECT_EQ(row1.substr(row1.find('>'), 32), ">CAFÉ<" + std::string(25, ' '));
    EXPECT_EQ(Taken("Backspace after É").locateText, "CAF");
    EXPECT_EQ(Taken("typed é").cursorName, "Été.md");
    EXPECT_EQ(Taken("typed STRASS").cursorName, "Straße");
    EXPECT_EQ(Taken("typed 日").cursorName, "日本.txt");
    EXPECT_EQ(Taken("typed 日").locateText, "日");
    EXPECT_EQ(Taken("typed 日").beeps, 0u);
}

}  // namespace
