// The prompt line: typing, scrolling past the field's edge, erasing, the
// beeps, and the ways an answer ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/screenup.h"
#include "core/settings.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "platform/sync.h"
#include "screen/message.h"
#include "screen/pageover.h"
#include "support/world.h"

namespace {

// What a probe run by the waiting prompt saw: field cells and cursor.
struct Seen {
    std::string cells;
    uint16_t cursorCol;
    bool cursorVisible;
    bool promptActive;
};
// File-level because Probe takes no arguments and runs while Ask is still waiting. SetUp empties
// it, as the tests check its exact size and samples from an earlier test would break that check.
std::vector<Seen> seen;
// Probe reads these two during Ask, so a test sets them before it calls Ask.
uint16_t probeCol = 0;
uint16_t probeLength = 0;
int dirPageDrawn = 0;

// Queued with PostScreenTask between keys, it runs while the prompt waits, so a snapshot shows the
// effect of the keys posted before it and none of those after.
void Probe() {
    uint16_t row, col;
    bool visible;
    HeadlessCursor(&row, &col, &visible);
    seen.push_back({HeadlessText(static_cast<uint16_t>(ScreenGeometry.MessageRow + 1), probeCol, probeLength), col,
                    visible, IsSet(PromptActive)});
}

// Only queues the keys. Ask blocks until the answer ends, so a test has to post its whole input,
// with the ending key, before it calls Ask. One key is made per byte, so text beyond ASCII goes
// through TypeUnicode instead.
void Type(const std::string& text) {
    for (char c : text) PostKey(CharKey(c));
}

const KBDKEYINFO kEnter = MakeKey(0x0D, 0x1C, false, 0, 1);
const KBDKEYINFO kEsc = MakeKey(0x1B, 0x01, false, 0, 1);
const KBDKEYINFO kBackspace = MakeKey(0x08, 0x0E, false, 0, 1);

// A character beyond ASCII as the key decoder makes it.
KBDKEYINFO UnicodeKey(char32_t u) {
    KBDKEYINFO k = MakeKey(0, 0, false, 0, 1);
    // The character code and scan code stay 0; the code point travels in uchar alone.
    k.uchar = u;
    return k;
}


class Prompt : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        seen.clear();
        PutScreenUp(&screen);
    }
    void TearDown() override { ResetWorld(); }
    static uint16_t Row() { return static_cast<uint16_t>(ScreenGeometry.MessageRow + 1); }
    int Ask(const std::string& question, uint16_t maxLength, int requireEnter) {
        // One byte more than maxLength leaves room for the terminator. The '#' filling makes a
        // missing terminator show up: with maxLength 3 the buffer starts as "####", and the answer
        // "ab" must leave "ab", a NUL and one '#', which Answer() reads as "ab".
        answer.assign(maxLength + 1u, '#');
        return PromptLine(question.c_str(), answer.data(), Row(), maxLength, requireEnter);
    }
    std::string Answer() const { return answer.c_str(); }
    std::string answer;
    ScreenRecord screen;
};

// The box's bar is in column 1 and the question starts in column 2, so "Name>" fills columns 2 to
// 6, column 7 is blank and the answer starts in column 8. Three characters later the cursor is in
// column 11.
TEST_F(Prompt, TypedAnswerFollowsTheQuestionInMarkColor) {
    // The hook only counts and paints nothing, so the prompt's text is still in the cells when the
    // row is read after Ask has returned.
    screen.redrawArea = [] { ++dirPageDrawn; };
    dirPageDrawn = 0;
    probeCol = 8;
    probeLength = 3;
    // Posted ahead of the first key, so seen[0] is the prompt with an empty answer.
    PostScreenTask(Probe);
    Type("abc");
    PostScreenTask(Probe);
    PostKey(kEnter);
    EXPECT_EQ(Ask("Name>", 20, 1), 0);
    EXPECT_EQ(Answer(), "abc");

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].promptActive);
    EXPECT_TRUE(seen[0].cursorVisible);
    EXPECT_EQ(seen[0].cursorCol, 8);  // one blank after the question
    EXPECT_EQ(seen[1].cells, "abc");
    EXPECT_EQ(seen[1].cursorCol, 11);

    const std::string row = ScreenRow(Row());
    EXPECT_EQ(row.substr(1, 10), "\xB3Name> abc");
    // Just the three answer cells have the mark color. The question at column 2 and the first cell
    // after the answer keep the border color.
    for (uint16_t c = 8; c < 11; ++c) EXPECT_EQ(HeadlessAttr(Row(), c), Settings.MarkColor);
    EXPECT_EQ(HeadlessAttr(Row(), 2), Settings.BorderColor);
    EXPECT_EQ(HeadlessAttr(Row(), 11), Settings.BorderColor);

    // Afterwards: no prompt, no cursor, the screen under the box redrawn.
    EXPECT_FALSE(IsSet(PromptActive));
    uint16_t r, c;
    // Starts as true so that the check below passes only if HeadlessCursor reports a hidden
    // cursor.
    bool visible = true;
    HeadlessCursor(&r, &c, &visible);
    EXPECT_FALSE(visible);
    EXPECT_EQ(dirPageDrawn, 1);
}

// Ctrl+L in a question repaints the terminal and changes nothing else: the
// answer and the cursor stay, nothing is typed, nothing beeps.
TEST_F(Prompt, CtrlLRepaintsAndKeepsTheAnswer) {
    probeCol = 8;
    // Two cells more than "ab" needs, so a character typed by Ctrl+L itself would show up in the
    // second snapshot.
    probeLength = 4;
    Type("ab");
    PostScreenTask(Probe);
    PostKey(MakeKey(0x0C, SC_L, false, KBD_CTRL, 1));
    PostScreenTask(Probe);
    Type("c");
    PostKey(kEnter);
    // Both counts are taken just before Ask, since the queued keys have their effect only inside
    // it.
    const uint32_t repaints = ConsoleRepaints();
    const uint32_t beeps = BeepCount();
    EXPECT_EQ(Ask("Name>", 20, 1), 0);
    EXPECT_EQ(Answer(), "abc");
    EXPECT_EQ(ConsoleRepaints(), repaints + 1);
    EXPECT_EQ(BeepCount(), beeps);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].cells, seen[0].cells);
    EXPECT_EQ(seen[1].cells, "ab  ");
    EXPECT_EQ(seen[1].cursorCol, seen[0].cursorCol);
    EXPECT_TRUE(seen[1].promptActive);
}

// The 70 characters of the question fill columns 2 to 71, and a blank takes 72. Seven letters in
// four cells leave "abc" scrolled out. While letters are hidden on the left, Backspace brings one
// back and the cursor stays in column 77; once "abcd" fits, the next Backspace moves the cursor to
// 76.
TEST_F(Prompt, TypingPastTheEdgeScrollsAndBackspaceScrollsBackFirst) {
    const std::string question = std::string(69, 'q') + ">";  // field of 4 cells at 73..76
    probeCol = 73;
    // Four field cells and the cursor cell at column 77.
    probeLength = 5;
    Type("abcdefg");
    PostScreenTask(Probe);
    PostKey(kBackspace);
    PostScreenTask(Probe);
    PostKey(kBackspace);
    PostKey(kBackspace);
    PostScreenTask(Probe);
    PostKey(kBackspace);
    PostScreenTask(Probe);
    PostKey(kEnter);
    EXPECT_EQ(Ask(question, 40, 1), 0);
    EXPECT_EQ(Answer(), "abc");

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].cells, "defg ");
    EXPECT_EQ(seen[0].cursorCol, 77);
    EXPECT_EQ(seen[1].cells, "cdef ");
    EXPECT_EQ(seen[1].cursorCol, 77);
    EXPECT_EQ(seen[2].cells, "abcd ");
    EXPECT_EQ(seen[2].cursorCol, 77);
    EXPECT_EQ(seen[3].cells, "abc  ");
    EXPECT_EQ(seen[3].cursorCol, 76);
    // The cell of the erased "d" has gone back to the border color.
    EXPECT_EQ(HeadlessAttr(Row(), 76), Settings.BorderColor);
    EXPECT_EQ(ScreenRow(Row())[78], '\xB3');
}

TEST_F(Prompt, EraseKeysAndTheBeeps) {
    struct Case {
        const char* name;
        std::vector<KBDKEYINFO> keys;
        const char* answer;
        // Counts tones, not beeps: one beep sounds two tones, so 2 here means a single beep.
        uint32_t beeps;
        // The last tone tells the two beeps apart: 10000 Hz when the answer is at its limit, empty
        // or full, and 200 Hz for a key that means nothing in the prompt.
        uint32_t lastHz;
    };
    // Every case runs with a limit of 3 bytes. In "full answer" the fourth letter is refused with
    // the boundary beep and "abc" stays. "a" and "é" make exactly 3 bytes and fit, while "ab" and
    // "é" would make 4.
    const std::vector<Case> cases = {
        {"Left deletes", {CharKey('a'), CharKey('b'), ScanKey(0x4B)}, "a", 0, 0},
        {"keypad 4 deletes", {CharKey('a'), CharKey('b'), MakeKey('4', 0x4B, false, 0, 1)}, "a", 0, 0},
        {"backspace on empty", {kBackspace, CharKey('z')}, "z", 2, 10000},
        {"Up is ignored", {CharKey('a'), ScanKey(0x48), CharKey('b')}, "ab", 2, 200},
        {"Alt+Backspace is ignored", {CharKey('a'), AltKey(0x0E)}, "a", 2, 200},
        {"Alt+Enter does not end", {CharKey('a'), AltKey(0x1C), CharKey('b')}, "ab", 2, 200},
        {"full answer", {CharKey('a'), CharKey('b'), CharKey('c'), CharKey('d')}, "abc", 2, 10000},
        // A character of two bytes with room for one: refused whole, and
        // a one-byte character after it still fits.
        {"no room for a whole character", {CharKey('a'), CharKey('b'), UnicodeKey(U'é'), CharKey('c')}, "abc", 2, 10000},
        {"a whole character fits", {CharKey('a'), UnicodeKey(U'é')}, "a\xC3\xA9", 0, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh world, so keys or settings of the case before cannot reach
        // it.
        ResetWorld();
        for (const KBDKEYINFO& k : c.keys) PostKey(k);
        PostKey(kEnter);
        const uint32_t before = BeepCount();
        EXPECT_EQ(Ask("Name>", 3, 1), 0) << c.name;
        EXPECT_EQ(Answer(), c.answer) << c.name;
        EXPECT_EQ(BeepCount() - before, c.beeps) << c.name;
        // Without a beep in this case the last frequency would say nothing about it.
        if (c.beeps) {
            EXPECT_EQ(LastBeepHz(), c.lastHz) << c.name;
        }
    }
}

// The key is passed by value, so the shared constants such as kEsc stay typed keys and only the
// returned copy counts as pasted.
KBDKEYINFO Pasted(KBDKEYINFO key) {
    key.source = KEY_PASTED;
    return key;
}

// Control characters never go into an answer (they would end up in names):
// typed, each is refused with the beep of a key that means nothing here.
// The wheel means nothing either, and says nothing. A paste goes in as
// text: its line ends, Esc and Backspace end and erase nothing, what does
// not fit is dropped with one beep, and a one-key question takes none of it.
TEST_F(Prompt, ControlCharactersTheWheelAndPastes) {
    // It has scan code 0x48, the one posted for Up in EraseKeysAndTheBeeps, where it costs a beep.
    // Marked KEY_WHEEL, it must pass in silence.
    KBDKEYINFO wheel = MakeKey(0xE0, 0x48, true, 0, 1);
    wheel.source = KEY_WHEEL;
    struct Case {
        const char* name;
        std::vector<KBDKEYINFO> keys;
        uint16_t maxLength;
        int requireEnter;
        const char* answer;
        uint32_t beeps;
        uint32_t lastHz;
    };
    // In "paste longer than the answer" a, b and c fill the 3 bytes, and d and e are dropped with
    // one beep between them. The typed Backspace then erases c and z takes its place, giving
    // "abz". In the one-key question both pasted keys are refused with one beep, and the typed n
    // answers.
    const std::vector<Case> cases = {
        {"Ctrl+A", {CharKey('a'), MakeKey(0x01, 0x1E, false, KBD_CTRL, 1), CharKey('b')}, 9, 1, "ab", 2, 200},
        {"Ctrl+V", {CharKey('a'), MakeKey(0x16, 0x2F, false, KBD_CTRL, 1), CharKey('b')}, 9, 1, "ab", 2, 200},
        {"Tab", {CharKey('a'), MakeKey(0x09, 0x0F, false, 0, 1), CharKey('b')}, 9, 1, "ab", 2, 200},
        {"Ctrl+Space", {CharKey('a'), MakeKey(0, 0x39, false, KBD_CTRL, 1), CharKey('b')}, 9, 1, "ab", 2, 200},
        {"C1 byte", {CharKey('a'), MakeKey(0x9B, 0, false, 0, 1), CharKey('b')}, 9, 1, "ab", 2, 200},
        {"C1 character", {CharKey('a'), UnicodeKey(0x9B), CharKey('b')}, 9, 1, "ab", 2, 200},
        {"no-break space is text", {CharKey('a'), UnicodeKey(0xA0)}, 9, 1, "a\xC2\xA0", 0, 0},
        {"wheel", {CharKey('a'), wheel, wheel, CharKey('b')}, 9, 1, "ab", 0, 0},
        {"paste with a line end",
         {Pasted(CharKey('x')), Pasted(CharKey('\r')), Pasted(kEsc), Pasted(kBackspace), Pasted(CharKey('y'))},
         9, 1, "xy", 0, 0},
        {"paste longer than the answer",
         {Pasted(CharKey('a')), Pasted(CharKey('b')), Pasted(CharKey('c')), Pasted(CharKey('d')),
          Pasted(CharKey('e')), kBackspace, CharKey('z')},
         3, 1, "abz", 2, 10000},
        {"paste into a one-key question", {Pasted(CharKey('y')), Pasted(CharKey('y')), CharKey('n')}, 1, 0, "n", 2, 200},
    };
    for (const Case& c : cases) {
        ResetWorld();
        for (const KBDKEYINFO& k : c.keys) PostKey(k);
        // A one-key question ends by itself. An Enter posted for it would stay in the queue and
        // fail the check for pending input below.
        if (c.requireEnter) PostKey(kEnter);
        const uint32_t before = BeepCount();
        EXPECT_EQ(Ask("Name>", c.maxLength, c.requireEnter), 0) << c.name;
        EXPECT_EQ(Answer(), c.answer) << c.name;
        EXPECT_EQ(BeepCount() - before, c.beeps) << c.name;
        if (c.beeps) {
            EXPECT_EQ(LastBeepHz(), c.lastHz) << c.name;
        }
        // The prompt must have taken every key, the refused and dropped ones too, so that none is
        // left to act on the screen afterwards.
        EXPECT_EQ(PendingInput(), 0u) << c.name;
    }
}

// ASCII goes in as plain character keys and everything above as one key per code point, so "é"
// arrives as a single key and not as its two bytes.
void TypeUnicode(const std::u32string& text) {
    for (char32_t u : text) PostKey(u < 0x80 ? CharKey(static_cast<char>(u)) : UnicodeKey(u));
}

std::string shownField;
uint16_t shownCursor = 0;
// Keeps only its latest sample, unlike Probe. It reads 12 cells from column 8, where the answer to
// "Name>" starts; the count is in cells, so a wide character uses up two of them.
void ProbeUtf8() {
    bool visible;
    uint16_t row;
    HeadlessCursor(&row, &shownCursor, &visible);
    shownField = HeadlessUtf8(static_cast<uint16_t>(ScreenGeometry.MessageRow + 1), 8, 12);
}

TEST_F(Prompt, Utf8AnswerShowsAsItsCharactersAndBackspaceTakesOneWhole) {
    TypeUnicode(U"fête 🎈.txt");
    PostScreenTask(ProbeUtf8);
    PostKey(kEnter);
    EXPECT_EQ(Ask("Name>", 40, 1), 0);
    EXPECT_EQ(Answer(), "fête 🎈.txt");
    EXPECT_EQ(shownField, "fête 🎈.txt ");  // 11 cells: the balloon takes two
    EXPECT_EQ(shownCursor, 8 + 11);

    // Backspace: the balloon goes whole, then the blank.
    TypeUnicode(U"a🎈");
    // One Backspace takes the balloon's four UTF-8 bytes and both its cells, which puts the cursor
    // back at 8 + 1 = 9.
    PostKey(kBackspace);
    PostScreenTask(ProbeUtf8);
    PostKey(kEnter);
    EXPECT_EQ(Ask("Name>", 40, 1), 0);
    EXPECT_EQ(Answer(), "a");
    EXPECT_EQ(shownField, "a" + std::string(11, ' '));
    EXPECT_EQ(shownCursor, 9);
}

TEST_F(Prompt, ByteLimitRefusesACharacterThatWouldNotFitWhole) {
    // Four bytes taken, "é" needs two more than the five allowed.
    TypeUnicode(U"abcdé");
    PostKey(kEnter);
    const uint32_t before = BeepCount();
    EXPECT_EQ(Ask("Name>", 5, 1), 0);
    EXPECT_EQ(Answer(), "abcd");
    EXPECT_EQ(BeepCount() - before, 2u);  // the boundary beep's two tones
    EXPECT_EQ(LastBeepHz(), 10000u);

    // Wide characters scroll the field by whole characters.
    const std::string question = std::string(69, 'q') + ">";  // field of 4 cells at 73..76
    // Three characters of two cells need six, and the field has four. The first one scrolls out
    // whole, the other two fill columns 73 to 76, and the cursor takes 77.
    TypeUnicode(U"日本語");
    PostScreenTask([] {
        shownField = HeadlessUtf8(static_cast<uint16_t>(ScreenGeometry.MessageRow + 1), 73, 5);
        bool visible;
        uint16_t row;
        HeadlessCursor(&row, &shownCursor, &visible);
    });
    PostKey(kEnter);
    EXPECT_EQ(Ask(question, 40, 1), 0);
    EXPECT_EQ(Answer(), "日本語");
    EXPECT_EQ(shownField, "本語 ");
    EXPECT_EQ(shownCursor, 77);
}

TEST_F(Prompt, AResizeDrawsThePageTheQuestionAndTheAnswerAgainAndAnswersNothing) {
    // Static, so that the lambda below can count without capturing anything. It outlives the test
    // body, hence the reset on the next line.
    static int pagesDrawn;
    pagesDrawn = 0;
    const PageOver page([] {
        ++pagesDrawn;
        const Cell cell{U'p', Settings.TextColor};
        for (uint16_t r = 0; r < ScreenGeometry.Rows; ++r) VioWrtNCell(&cell, ScreenGeometry.Cols, r, 0);
    });
    // The first of the three drawings counted at the end; the resize and the closing of the box
    // make the other two.
    ScreenUp->redrawPage();
    const uint32_t beepsBefore = BeepCount();
    Type("abc");
    // The size changes in a queued task, after "abc" has been typed, and the resize key behind it
    // tells the waiting prompt. Posted before Ask, both still act in the middle of the answer.
    PostScreenTask([] { HeadlessResize(60, 20); });
    PostKey(ScanKey(kScanResize));
    probeCol = 2;
    // "Target name>" takes columns 2 to 13 and the answer starts in column 15, so 15 cells show
    // just "ab" of "abc". The cursor's 18 is 15 + 3.
    probeLength = 15;
    PostScreenTask(Probe);
    // Typed after the resize, it must continue the same answer, not start a new one.
    Type("d");
    PostKey(kEnter);
    EXPECT_EQ(Ask("Target name>", 40, 1), 0);
    EXPECT_EQ(Answer(), "abcd");
    EXPECT_EQ(BeepCount(), beepsBefore);
    ASSERT_EQ(seen.size(), 1u);
    // At 60 x 20 the box's middle row is row 10: question, answer, cursor.
    EXPECT_EQ(ScreenGeometry.MessageRow + 1, 10);
    EXPECT_EQ(seen[0].cells, "Target name> ab");
    EXPECT_EQ(seen[0].cursorCol, 18);
    EXPECT_TRUE(seen[0].cursorVisible);
    EXPECT_TRUE(seen[0].promptActive);
    // The page went first, under the box; the answer's end closed the box
    // with the page drawn once more.
    EXPECT_EQ(pagesDrawn, 3);
    EXPECT_EQ(ScreenRow(10), std::string(60, 'p'));
}

TEST_F(Prompt, BeepsAreSilentWhenSwitchedOff) {
    // Backspace on an empty answer sounds the boundary beep in EraseKeysAndTheBeeps. With this bit
    // cleared the tone count must not move.
    ClearBit(BeepOn);
    PostKey(kBackspace);
    PostKey(ScanKey(0x50));
    PostKey(kEnter);
    const uint32_t before = BeepCount();
    EXPECT_EQ(Ask("Name>", 3, 1), 0);
    EXPECT_EQ(BeepCount(), before);
}

TEST_F(Prompt, OneKeyQuestionReturnsAtOnce) {
    Type("nx");
    EXPECT_EQ(Ask("Delete a.txt. Are you sure? ([y]/[N])", 1, 0), 0);
    EXPECT_EQ(Answer(), "n");
    EXPECT_EQ(PendingInput(), 1u);  // the second key is left for the screen
}

// Enter on an empty answer returns 0 with an empty string, while Esc returns 1. The return value
// is therefore what tells the two apart.
TEST_F(Prompt, EnterAloneAndKeypadEnterEndTheAnswer) {
    PostKey(kEnter);
    EXPECT_EQ(Ask("Edit x? ([Y]/[n])", 1, 0), 0);
    EXPECT_EQ(Answer(), "");

    Type("12");
    PostKey(MakeKey(0x0D, 0xE0, false, 0, 1));
    EXPECT_EQ(Ask("Go to line number>", 11, 1), 0);
    EXPECT_EQ(Answer(), "12");
}

TEST_F(Prompt, EscCancelsWithAnEmptyAnswer) {
    PostKey(kEsc);
    EXPECT_EQ(Ask("Edit x? ([Y]/[n])", 1, 0), 1);
    EXPECT_EQ(Answer(), "");

    // What was typed before Esc is thrown away: the buffer holds an empty string, not "half".
    Type("half");
    PostKey(kEsc);
    EXPECT_EQ(Ask("Rename x to >", 255, 1), 1);
    EXPECT_EQ(Answer(), "");
    EXPECT_FALSE(IsSet(PromptActive));
}

TEST_F(Prompt, QuestionTooLongForAFieldKeepsItsEndsAndAWorkingField) {
    const std::string question =
        "Change C:\\...\\abcdefghijklmnop attributes (Arch Hid Sys Read lowcase=off,upcase=on)>";
    // Columns 2 to 77 are the 76 cells inside the box. The check makes sure the question could not
    // fit even without a field.
    ASSERT_GT(question.size(), 76u);
    probeCol = 0;
    probeLength = 80;
    Type("ArHs");
    PostScreenTask(Probe);
    PostKey(kEnter);
    EXPECT_EQ(Ask(question, 4, 1), 0);
    EXPECT_EQ(Answer(), "ArHs");

    ASSERT_EQ(seen.size(), 1u);
    // The question is cut in its middle: 33 characters, three dots and the last 34 make 70. That
    // leaves column 72 for the blank, 73 to 76 for the field, 77 for the cursor and 78 for the
    // bar.
    const std::string row = seen[0].cells;
    // 70 characters of question, a blank, the 4-cell field, the cursor cell.
    EXPECT_EQ(row.substr(2, 70), question.substr(0, 33) + "..." + question.substr(question.size() - 34));
    EXPECT_EQ(row.substr(72, 7), " ArHs \xB3");
    EXPECT_EQ(seen[0].cursorCol, 77);
    // Nothing of the long question has run over into the next row.
    EXPECT_EQ(ScreenRow(Row() + 1)[0], ' ');
}

TEST_F(Prompt, LongOneKeyQuestionStillShowsItsChoices) {
    const std::string question = "Delete archive list file C:\\" + std::string(80, 'd') + "\\LIST.LST? ([Y]/[n])";
    Type("n");
    EXPECT_EQ(Ask(question, 1, 0), 0);
    EXPECT_EQ(Answer(), "n");
    const std::string row = ScreenRow(Row());
    EXPECT_EQ(row.substr(2, 8), "Delete a");
    // The choices fill columns 66 to 74, with a blank in 75 and the one-cell answer in 76, because
    // the cut falls in the middle and spares the question's end.
    EXPECT_EQ(row.substr(66, 11), "([Y]/[n]) n");
    EXPECT_EQ(row[78], '\xB3');
}

TEST(PromptWidth, NarrowScreenKeepsTheFieldInsideTheBox) {
    // A plain TEST without the fixture, as the narrow screen has to be set from the start. The
    // last line restores the default size for the tests that follow.
    ResetWorld(40, 25);
    const uint16_t row = static_cast<uint16_t>(ScreenGeometry.MessageRow + 1);
    for (char c : std::string("abcdefghijklmnopqrstuvwxyz0123456789")) PostKey(CharKey(c));
    PostKey(MakeKey(0x0D, 0x1C, false, 0, 1));
    // 40 bytes of answer and the terminator.
    char answer[41];
    EXPECT_EQ(PromptLine("Name>", answer, row, 40, 1), 0);
    EXPECT_STREQ(answer, "abcdefghijklmnopqrstuvwxyz0123456789");
    // Field at columns 8 to 37, the cursor cell 38, the bar in the last column.
    const std::string shown = ScreenRow(row);
    // 36 characters in a field of 30 cells: the first six, "abcdef", have scrolled out of view but
    // are still in the answer.
    EXPECT_EQ(shown.substr(8, 30), "ghijklmnopqrstuvwxyz0123456789");
    EXPECT_EQ(shown.substr(38), " \xB3");
    EXPECT_EQ(ScreenRow(row + 1).substr(0, 2), " \xC0");
    ResetWorld();
}

}  // namespace
