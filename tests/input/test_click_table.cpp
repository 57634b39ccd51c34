// Which key a button-1 click stands for on each screen: header words and key
// legends, mode indicators, prompt answers, the option summary, and the
// list and text areas handed to the screens' hooks.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/screenup.h"
#include "dirscreen/dirscreen.h"
#include "input/mouse.h"
#include "input/mouse_target.h"
#include "input_fixture.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "platform/sync.h"
#include "viewer/viewer.h"

namespace {

enum class Screen { Dir, Locate, File };

constexpr uint8_t kBeep = 0xFF;  // expected: a beep and no key
constexpr uint16_t kAlt = KBD_ALT;

std::string Padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// The header rows as the screens draw them, indicators included.
void ShowScreen(Screen screen) {
    static ScreenRecord dirRecord{.keys = &DirKeys}, fileRecord{.keys = &FileKeys};
    ScreenUp = screen == Screen::File ? &fileRecord : &dirRecord;
    ResetRunState();
    SetBit(BeepOn);
    const uint16_t cols = ScreenGeometry.Cols;
    std::string row0, row1;
    switch (screen) {
        case Screen::Dir:
            SetBit(DirScreen);
            row0 = "Arc aTtr Copy Del Edit eXec mKdir Move sPec Ren Sort tOuch        Opts:B2fIlDcs";
            row1 = Padded("F1=Help F2=LocStart F10=Bye", cols);
            row1.back() = '\x18';
            break;
        case Screen::Locate:
            SetBit(DirScreen);
            SetBit(LocateMode);
            row0 = Padded("", 66) + "Opts:B2fIlDcS";
            row1 = Padded(Padded("F2=LocEnd F3=Resrch ESC=ClearStr", 39) + "><", cols);
            row1.back() = '\x18';
            break;
        case Screen::File:
            SetBit(DirScreen);  // the file screen was opened from the directory screen
            SetBit(FileScreen);
            row0 = Padded("Goto sPec Quit \\ /", 66) + "Opts:BcTwh";
            row1 = "F1=Help F2=Srch F3=Resrch F10=Bye";
            break;
    }
    PutRow(0, row0);
    PutRow(1, row1);
    PutRow(12, "");
}

struct Outcome {
    bool isKey = false;
    KBDKEYINFO key{};
    bool beeped = false;
};

Outcome Click(uint16_t row, uint16_t col, uint32_t time = 4242) {
    const uint32_t beeps = BeepCount();
    Outcome out;
    out.isKey = HandleMouseEvent(MouseAt(MOUSE_BN1_DOWN, row, col, time), &out.key);
    out.beeped = BeepCount() != beeps;
    return out;
}

// Checks the click against the expectation: the key a mouse makes has status
// 0, no character, and the time of the click.
void ExpectOutcome(const Outcome& out, uint8_t scan, uint16_t shift) {
    if (scan == kBeep) {
        EXPECT_FALSE(out.isKey) << "scan " << int(out.key.chScan);
        EXPECT_TRUE(out.beeped);
        return;
    }
    ASSERT_TRUE(out.isKey);
    EXPECT_FALSE(out.beeped);
    EXPECT_EQ(out.key.chScan, scan);
    EXPECT_EQ(out.key.fsState, shift);
    EXPECT_EQ(out.key.fbStatus, 0);
    EXPECT_EQ(out.key.chChar, 0);
    EXPECT_EQ(out.key.time, 4242u);
}

struct HeaderCase {
    Screen screen;
    uint16_t row;
    const char* word;  // clicked text on the row; nullptr: column col
    int offset;        // its clicked character; -1: every character of it
    uint16_t col;
    const char* put;   // written at col before the click (nullptr: nothing)
    uint8_t scan;
    uint16_t shift;
};

const HeaderCase kHeaderCases[] = {
    // Directory screen, command words: the first letter of the word decides.
    {Screen::Dir, 0, "Arc", -1, 0, nullptr, SC_A, 0},
    {Screen::Dir, 0, "aTtr", 1, 0, nullptr, SC_T, 0},
    {Screen::Dir, 0, "aTtr", -1, 0, nullptr, SC_T, 0},
    {Screen::Dir, 0, "Copy", -1, 0, nullptr, SC_C, 0},
    {Screen::Dir, 0, "Del", -1, 0, nullptr, SC_D, 0},
    {Screen::Dir, 0, "Edit", -1, 0, nullptr, SC_E, 0},
    {Screen::Dir, 0, "eXec", 0, 0, nullptr, SC_X, 0},
    {Screen::Dir, 0, "eXec", -1, 0, nullptr, SC_X, 0},
    {Screen::Dir, 0, "mKdir", -1, 0, nullptr, SC_K, 0},
    {Screen::Dir, 0, "Move", -1, 0, nullptr, SC_M, 0},
    {Screen::Dir, 0, "sPec", -1, 0, nullptr, SC_P, 0},
    {Screen::Dir, 0, "Ren", -1, 0, nullptr, SC_R, 0},
    {Screen::Dir, 0, "Sort", -1, 0, nullptr, SC_S, 0},
    {Screen::Dir, 0, "tOuch", -1, 0, nullptr, SC_O, 0},
    // Key legends: anywhere on the legend gives its key.
    {Screen::Dir, 1, "F1=Help", -1, 0, nullptr, SC_F1, 0},
    {Screen::Dir, 1, "F2=LocStart", -1, 0, nullptr, SC_F2, 0},
    {Screen::Dir, 1, "F10=Bye", -1, 0, nullptr, SC_F10, 0},
    {Screen::Dir, 1, nullptr, 0, 30, "Fox", kBeep, 0},  // an F-word without "=" is no legend
    {Screen::Dir, 0, nullptr, 0, 3, nullptr, kBeep, 0},   // the blank between two words
    {Screen::Dir, 1, nullptr, 0, 50, nullptr, kBeep, 0},
    {Screen::Dir, 0, "Opts:", -1, 0, nullptr, kBeep, 0},
    {Screen::Dir, 1, nullptr, 0, 70, nullptr, kBeep, 0},
    // Indicators: Alt of the switch's key; the column digit asks for the next count.
    {Screen::Dir, 0, nullptr, 0, 71, nullptr, SC_B, kAlt},
    {Screen::Dir, 0, nullptr, 0, 72, nullptr, 0x7A, kAlt},  // 2 -> Alt+3
    {Screen::Dir, 0, nullptr, 0, 72, "1", 0x79, kAlt},
    {Screen::Dir, 0, nullptr, 0, 72, "3", 0x7B, kAlt},
    {Screen::Dir, 0, nullptr, 0, 72, "4", 0x7C, kAlt},
    {Screen::Dir, 0, nullptr, 0, 72, "5", 0x78, kAlt},  // 5 -> Alt+1
    {Screen::Dir, 0, nullptr, 0, 73, nullptr, SC_F, kAlt},
    {Screen::Dir, 0, nullptr, 0, 74, nullptr, SC_I, kAlt},
    {Screen::Dir, 0, nullptr, 0, 75, nullptr, SC_L, kAlt},
    {Screen::Dir, 0, nullptr, 0, 76, nullptr, SC_A, kAlt},
    {Screen::Dir, 0, nullptr, 0, 76, "K", SC_A, kAlt},
    {Screen::Dir, 0, nullptr, 0, 76, "P", SC_A, kAlt},
    {Screen::Dir, 0, nullptr, 0, 77, nullptr, SC_C, kAlt},
    {Screen::Dir, 0, nullptr, 0, 78, nullptr, SC_F2, 0},  // s: locate mode, no Alt
    {Screen::Dir, 0, nullptr, 0, 79, nullptr, kBeep, 0},
    // The page arrows are followed by the mouse thread; a click that reaches
    // the screen's hit test stands for one page key.
    {Screen::Dir, 1, nullptr, 0, 79, nullptr, SC_PGUP, 0},
    {Screen::Dir, 23, nullptr, 0, 79, nullptr, SC_PGDN, 0},
    {Screen::Dir, 23, nullptr, 0, 5, nullptr, kBeep, 0},
    {Screen::Dir, 24, nullptr, 0, 79, nullptr, kBeep, 0},

    // Locate mode: its own legends, E-words are legends too.
    {Screen::Locate, 1, "F2=LocEnd", -1, 0, nullptr, SC_F2, 0},
    {Screen::Locate, 1, "F3=Resrch", -1, 0, nullptr, SC_F3, 0},
    {Screen::Locate, 1, "ESC=ClearStr", -1, 0, nullptr, SC_ESC, 0},
    {Screen::Locate, 1, "><", -1, 0, nullptr, kBeep, 0},
    {Screen::Locate, 0, nullptr, 0, 10, nullptr, kBeep, 0},
    {Screen::Locate, 0, nullptr, 0, 19, "Edit", kBeep, 0},  // no "=": no match
    {Screen::Locate, 0, nullptr, 0, 78, nullptr, SC_F2, 0},
    {Screen::Locate, 1, nullptr, 0, 79, nullptr, SC_PGUP, 0},

    // File screen.
    {Screen::File, 0, "Goto", -1, 0, nullptr, SC_G, 0},
    {Screen::File, 0, "sPec", -1, 0, nullptr, SC_P, 0},
    {Screen::File, 0, "Quit", -1, 0, nullptr, SC_Q, 0},
    {Screen::File, 0, "\\", 0, 0, nullptr, SC_BACKSLASH, 0},
    {Screen::File, 0, "/", 0, 0, nullptr, SC_SLASH, 0},
    {Screen::File, 1, "F1=Help", -1, 0, nullptr, SC_F1, 0},
    {Screen::File, 1, "F2=Srch", -1, 0, nullptr, SC_F2, 0},
    {Screen::File, 1, "F3=Resrch", -1, 0, nullptr, SC_F3, 0},
    {Screen::File, 1, "F10=Bye", -1, 0, nullptr, SC_F10, 0},
    {Screen::File, 0, nullptr, 0, 20, "Edit", kBeep, 0},  // a directory word means nothing here
    {Screen::File, 0, nullptr, 0, 71, nullptr, SC_B, kAlt},
    {Screen::File, 0, nullptr, 0, 72, nullptr, SC_C, kAlt},
    {Screen::File, 0, nullptr, 0, 73, nullptr, SC_T, kAlt},
    {Screen::File, 0, nullptr, 0, 74, nullptr, SC_W, kAlt},
    {Screen::File, 0, nullptr, 0, 75, nullptr, SC_H, kAlt},
    {Screen::File, 0, nullptr, 0, 76, nullptr, kBeep, 0},
    // The directory screen's page arrows are not there on the file screen.
    {Screen::File, 1, nullptr, 0, 79, nullptr, kBeep, 0},
    {Screen::File, 23, nullptr, 0, 79, nullptr, kBeep, 0},
};

const char* ScreenName(Screen s) { return s == Screen::Dir ? "dir" : s == Screen::Locate ? "locate" : "file"; }

}  // namespace

using ClickTest = InputTest;

TEST_F(ClickTest, HeaderWordsLegendsAndIndicatorsGiveTheirKeys) {
    for (const HeaderCase& c : kHeaderCases) {
        ShowScreen(c.screen);
        if (c.put) PutText(c.row, c.col, c.put);
        std::vector<uint16_t> cols;
        if (c.word == nullptr) {
            cols.push_back(c.col);
        } else if (c.offset >= 0) {
            cols.push_back(ColumnOf(c.row, c.word, c.offset));
        } else {
            for (size_t i = 0; c.word[i]; ++i) cols.push_back(ColumnOf(c.row, c.word, i));
        }
        for (uint16_t col : cols) {
            SCOPED_TRACE(std::string(ScreenName(c.screen)) + " row " + std::to_string(c.row) + " col " +
                         std::to_string(col));
            ExpectOutcome(Click(c.row, col), c.scan, c.shift);
        }
    }
}

TEST_F(ClickTest, PromptAnswersByTheirLettersAndBrackets) {
    ShowScreen(Screen::Dir);
    SetBit(PromptActive);
    const uint16_t row = ScreenGeometry.MessageRow + 1;
    PutRow(row, " \xB3Replace a.txt? ([y]/[N]/[a]bort/[c]hange)");
    struct Case {
        const char* word;
        int offset;
        char shown;  // the key's character; 0: a beep and no key
        uint8_t scan;
    };
    const Case cases[] = {
        {"[y]", 0, 'y', SC_Y}, {"[y]", 1, 'y', SC_Y}, {"[y]", 2, 'y', SC_Y},
        {"[N]", 0, 'N', SC_N}, {"[N]", 1, 'N', SC_N}, {"[N]", 2, 'N', SC_N},
        {"[a]", 0, 'a', SC_A}, {"[a]", 1, 'a', SC_A}, {"[a]", 2, 'a', SC_A},
        {"[c]", 0, 'c', SC_C}, {"[c]", 1, 'c', SC_C}, {"[c]", 2, 'c', SC_C},
        {"Replace", 0, 0, 0},  {"/[N]", 0, 0, 0},     {"bort", 1, 0, 0},
        {"txt?", 3, 0, 0},     {"? (", 1, 0, 0},
    };
    for (const Case& c : cases) {
        const uint16_t col = ColumnOf(row, c.word, c.offset);
        SCOPED_TRACE(std::string(c.word) + " col " + std::to_string(col));
        const Outcome out = Click(row, col);
        if (c.shown == 0) {
            EXPECT_FALSE(out.isKey);
            EXPECT_TRUE(out.beeped);
            continue;
        }
        ASSERT_TRUE(out.isKey);
        EXPECT_EQ(out.key.chChar, static_cast<uint8_t>(c.shown));
        EXPECT_EQ(out.key.chScan, c.scan);
        EXPECT_EQ(out.key.fsState, 0);
        EXPECT_EQ(out.key.fbStatus, 0);
        EXPECT_FALSE(out.beeped);
    }

    // Brackets at the row's edges have no neighbour to stand for.
    PutText(row, 0, "]");
    PutText(row, ScreenGeometry.LastCol, "[");
    EXPECT_TRUE(Click(row, 0).beeped);
    EXPECT_TRUE(Click(row, ScreenGeometry.LastCol).beeped);

    // Anywhere else on screen a prompt only beeps, the header words included.
    for (uint16_t r : {uint16_t(0), uint16_t(row - 1), uint16_t(row + 1), uint16_t(23)}) {
        SCOPED_TRACE("row " + std::to_string(r));
        ExpectOutcome(Click(r, 0), kBeep, 0);
    }
}

TEST_F(ClickTest, AnyClickDismissesTheOptionSummary) {
    ShowScreen(Screen::Dir);
    SetBit(PromptActive);  // the summary's rule comes first
    SetBit(UsageShown);
    const uint16_t spots[][2] = {{0, 0}, {0, 72}, {1, 79}, {5, 5}, {12, 20}, {23, 79}, {24, 0}};
    for (const auto& spot : spots) {
        SCOPED_TRACE("row " + std::to_string(spot[0]) + " col " + std::to_string(spot[1]));
        ExpectOutcome(Click(spot[0], spot[1]), 0, 0);
    }
}

TEST_F(ClickTest, ListAndTextAreaClicksGoToTheScreensHooks) {
    static MOUEVENTINFO seen;
    static int dirCalls, fileCalls;
    dirCalls = fileCalls = 0;

    ShowScreen(Screen::Dir);
    const uint32_t beeps = BeepCount();
    KBDKEYINFO key{};
    EXPECT_FALSE(HandleMouseEvent(MouseAt(MOUSE_BN1_DOWN, 5, 10), &key));  // no hook: ignored

    static ScreenRecord dirScreen, fileScreen;
    dirScreen.areaClick = [](const MOUEVENTINFO& e, KBDKEYINFO* k) {
        seen = e;
        ++dirCalls;
        k->chScan = SC_ENTER;
        return true;
    };
    fileScreen.areaClick = [](const MOUEVENTINFO& e, KBDKEYINFO*) {
        seen = e;
        ++fileCalls;
        return false;
    };
    PutScreenUp(&dirScreen);
    ASSERT_TRUE(HandleMouseEvent(MouseAt(MOUSE_BN1_DOWN, 22, 79, 77), &key));
    EXPECT_EQ(key.chScan, SC_ENTER);
    EXPECT_EQ(dirCalls, 1);
    EXPECT_EQ(seen.row, 22);
    EXPECT_EQ(seen.col, 79);
    EXPECT_EQ(seen.time, 77u);

    ShowScreen(Screen::File);
    PutScreenUp(&fileScreen);  // on top of the directory screen
    EXPECT_FALSE(HandleMouseEvent(MouseAt(MOUSE_BN1_DOWN, 2, 0), &key));
    EXPECT_EQ(fileCalls, 1);
    EXPECT_EQ(seen.row, 2);
    // The scroll bar column is not text.
    HandleMouseEvent(MouseAt(MOUSE_BN1_DOWN, 10, 79), &key);
    EXPECT_EQ(fileCalls, 1);
    EXPECT_EQ(dirCalls, 1);
    EXPECT_EQ(BeepCount(), beeps);
}

TEST_F(ClickTest, ScrollBarAndPageArrowsArePlacedForTheMouseThread) {
    struct Case {
        Screen screen;
        uint16_t thumb, row, col;
        ClickTarget::Kind kind;
        uint8_t scan, scan2;
    };
    const Case cases[] = {
        {Screen::File, 8, 2, 79, ClickTarget::ArrowPress, SC_UP, SC_HOME},
        {Screen::File, 8, 22, 79, ClickTarget::ArrowPress, SC_DOWN, SC_END},
        {Screen::File, 8, 3, 79, ClickTarget::PageRepeat, SC_PGUP, 0},
        {Screen::File, 8, 7, 79, ClickTarget::PageRepeat, SC_PGUP, 0},
        {Screen::File, 8, 8, 79, ClickTarget::Nothing, 0, 0},  // on the thumb
        {Screen::File, 8, 9, 79, ClickTarget::PageRepeat, SC_PGDN, 0},
        {Screen::File, 8, 21, 79, ClickTarget::PageRepeat, SC_PGDN, 0},
        {Screen::File, 21, 21, 79, ClickTarget::PageRepeat, SC_PGDN, 0},  // thumb at the bottom of the track
        {Screen::File, 3, 3, 79, ClickTarget::Nothing, 0, 0},
        {Screen::File, 8, 10, 78, ClickTarget::FileText, 0, 0},
        {Screen::Dir, 8, 1, 79, ClickTarget::PageRepeat, SC_PGUP, 0},
        {Screen::Dir, 8, 23, 79, ClickTarget::PageRepeat, SC_PGDN, 0},
        {Screen::Dir, 8, 2, 79, ClickTarget::DirEntry, 0, 0},
        {Screen::Locate, 8, 1, 79, ClickTarget::PageRepeat, SC_PGUP, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ScreenName(c.screen)) + " thumb " + std::to_string(c.thumb) + " row " +
                     std::to_string(c.row) + " col " + std::to_string(c.col));
        ShowScreen(c.screen);
        ThumbRow = c.thumb;
        const ClickTarget t = ClassifyClick(c.row, c.col);
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.scan, c.scan);
        EXPECT_EQ(t.scan2, c.scan2);
    }
}

// The mouse thread places clicks while the main thread follows a resize: it
// sees the whole of one size or the whole of the other, never the footer row
// of one with the last column of the other (which would make the page arrow
// at the bottom right a miss). Under ThreadSanitizer this is also the check
// that the two threads share no unguarded geometry.
TEST_F(ClickTest, AClickDuringAResizeIsPlacedOnOneWholeSize) {
    ShowScreen(Screen::Dir);
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::atomic<int> placed{0};
    std::thread mouse([&] {
        while (!stop.load()) {
            // 80x25: the bottom-right page arrow; 100x40: an entry row.
            const ClickTarget::Kind kind = ClassifyClick(23, 79).kind;
            if (kind != ClickTarget::PageRepeat && kind != ClickTarget::DirEntry) ++torn;
            ++placed;
        }
    });
    for (int i = 0; i < 20000 || placed.load() < 1000; ++i) {
        SetGeometry(100, 40);
        SetGeometry(80, 25);
    }
    stop = true;
    mouse.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(ClassifyClick(23, 79).kind, ClickTarget::PageRepeat);
    SetGeometry(100, 40);
    EXPECT_EQ(ClassifyClick(23, 79).kind, ClickTarget::DirEntry);
    SetGeometry(80, 25);
}
