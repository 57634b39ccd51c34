// The main thread's side of the mouse: a pointer move takes a timed message
// down, and a click is turned into the key that the clicked word, indicator
// or prompt answer stands for, reading the cells as they are on screen.
#include <cctype>
#include <cstring>

#include "core/geometry.h"
#include "core/keytable.h"
#include "core/runstate.h"
#include "core/screenup.h"
#include "input/mouse.h"
#include "input/mouse_target.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "screen/message.h"

namespace {

struct LetterKey {
    char ch;
    uint8_t scan;
};

// Indicator letters (upper-cased) and the Alt keys of their switches; S is
// the locate key F2 without Alt.
constexpr LetterKey kIndicators[] = {
    {'B', SC_B}, {'C', SC_C}, {'D', SC_A}, {'K', SC_A}, {'P', SC_A}, {'F', SC_F}, {'H', SC_H}, {'I', SC_I},
    {'L', SC_L}, {'T', SC_T}, {'W', SC_W}, {'S', SC_F2},
    {'1', 0x79}, {'2', 0x7A}, {'3', 0x7B}, {'4', 0x7C}, {'5', 0x78},  // the next column count, 5 back to 1
};

constexpr LetterKey kPromptAnswers[] = {{'A', SC_A}, {'C', SC_C}, {'N', SC_N}, {'Y', SC_Y}};

template <size_t N>
uint8_t Lookup(const LetterKey (&table)[N], char ch) {
    for (const LetterKey& k : table) {
        if (k.ch == ch) return k.scan;
    }
    return 0;
}

// The clicked row as on screen; *length is its cell count.
void ReadRow(uint16_t row, char* line, uint16_t* length) {
    *length = ScreenGeometry.Cols;
    if (VioReadCharStr(line, length, row, 0) != NO_ERROR) *length = 0;
}

// Header word: the word's first letter, or for a key legend (F..., and E...
// in locate mode) the letter after its "=". 0 when the click hits nothing.
uint8_t WordScan(const MOUEVENTINFO& event) {
    char line[kMaxCols];
    uint16_t length = 0;
    ReadRow(event.row, line, &length);
    if (event.col >= length) return 0;
    int first = event.col;
    char ch = line[first];
    if (ch != ' ') {
        while (first > 0 && line[first - 1] != ' ') --first;
        ch = line[first];
    }
    if (ch == 'F' || (ch == 'E' && IsSet(LocateMode))) {
        int i = first + 2;
        while (i < length && line[i] != '=') ++i;
        if (i + 1 >= length) return 0;
        ch = line[i + 1];
    }
    // The screen's key table says which key a word stands for; locate mode
    // shows the directory screen's locate words.
    if (!ScreenUp || !ScreenUp->keys) return 0;
    return WordKey(*ScreenUp->keys, ch, IsSet(LocateMode) && !IsSet(FileScreen));
}

bool IndicatorKey(const MOUEVENTINFO& event, KBDKEYINFO* key) {
    char ch = 0;
    uint16_t length = 1;
    if (VioReadCharStr(&ch, &length, event.row, event.col) != NO_ERROR || length != 1) return false;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const uint8_t scan = Lookup(kIndicators, upper);
    if (scan == 0) return false;
    *key = MouseKey(scan, upper == 'S' ? 0 : KBD_ALT, event.time);
    return true;
}

// A click on a prompt's answer row: a bracket stands for the letter beside
// it; the key carries the letter in the case it is shown.
bool PromptKey(const MOUEVENTINFO& event, KBDKEYINFO* key) {
    char line[kMaxCols];
    uint16_t length = 0;
    ReadRow(event.row, line, &length);
    if (event.col >= length) return false;
    char ch = line[event.col];
    if (ch == '[') {
        if (event.col + 1 >= length) return false;
        ch = line[event.col + 1];
    } else if (ch == ']' && event.col > 0) {
        ch = line[event.col - 1];
    }
    const uint8_t scan = Lookup(kPromptAnswers, static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
    if (scan == 0) return false;
    *key = MouseKey(scan, 0, event.time, static_cast<uint8_t>(ch));
    return true;
}

// A terminal draws its own pointer; showing the buffer around it puts back
// what a pointer drawn into the cells would have covered, and leaves the
// pointer's own cell alone.
void ReshowAroundPointer(uint16_t row, uint16_t col) {
    const ScreenGeometryRecord& g = ScreenGeometry;
    const uint32_t offset = (static_cast<uint32_t>(row) * g.Cols + col) * 2;
    if (offset >= g.ScreenBytes) {
        VioShowBuf(0, g.ScreenBytes);
        return;
    }
    if (offset > 0) VioShowBuf(0, offset);
    if (offset + 2 < g.ScreenBytes) VioShowBuf(offset + 2, g.ScreenBytes - offset - 2);
}

// A click that stands for a key leaves a timed box to the key loop, as the
// key itself would; any other click takes the box down before it acts, so
// that what it changes (the light bar, the cursor) is drawn on the page and
// not over the box.
void TakeTimedBoxDown() {
    if (IsSet(MessageShown) && !IsSet(PromptActive)) ClearMessage(0);
}

bool ClickKey(const MOUEVENTINFO& event, KBDKEYINFO* key) {
    const ClickTarget target = ClassifyClick(event.row, event.col);
    switch (target.kind) {
        case ClickTarget::Summary:
            *key = MouseKey(0, 0, event.time);
            return true;
        case ClickTarget::Prompt:
            if (PromptKey(event, key)) return true;
            break;
        case ClickTarget::Miss:
            break;
        case ClickTarget::Nothing:
            TakeTimedBoxDown();
            return false;
        case ClickTarget::PageRepeat:
        case ClickTarget::ArrowPress:
            // The mouse thread runs these while the button is held; a click
            // that reaches this far (the option summary or a prompt went down
            // in between) stands for one key.
            *key = MouseKey(target.scan, 0, event.time);
            return true;
        case ClickTarget::Word:
            if (const uint8_t scan = WordScan(event)) {
                *key = MouseKey(scan, 0, event.time);
                return true;
            }
            break;
        case ClickTarget::Indicator:
            if (IndicatorKey(event, key)) return true;
            break;
        case ClickTarget::FileText:
        case ClickTarget::DirEntry:
            TakeTimedBoxDown();
            return ScreenUp && ScreenUp->areaClick && ScreenUp->areaClick(event, key);
    }
    TakeTimedBoxDown();
    Beep();
    return false;
}

}  // namespace

bool HandleMouseEvent(const MOUEVENTINFO& event, KBDKEYINFO* key) {
    switch (event.fs) {
        case MOUSE_MOTION:
            // A prompt's box stays up, and the prompt's cells stay as drawn.
            if (IsSet(PromptActive)) return false;
            if (IsSet(MessageShown)) ClearMessage(0);
            ReshowAroundPointer(event.row, event.col);
            return false;
        case MOUSE_BN2_DOWN:
            *key = MouseKey(SC_ESC, 0, event.time);
            return true;
        case MOUSE_BN1_DOWN:
            return ClickKey(event, key);
        default:
            return false;
    }
}
