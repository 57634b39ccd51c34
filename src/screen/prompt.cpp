// The prompt line: asks a question in the message box and edits the answer
// at its end only, one key at a time.
#include <algorithm>
#include <string>

#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "platform/console.h"
#include "core/geometry.h"
#include "screen/message.h"

namespace {

// A question too long to leave any room for the answer is shortened to
// leave this much (or the whole answer when that is shorter).
constexpr int kMinField = 10;

void SetCursorShown(bool shown) {
    VIOCURSORINFO cursor;
    VioGetCurType(&cursor);
    cursor.attr = shown ? 0 : 0xFFFF;
    VioSetCurType(&cursor);
}

// The question as shown: whole when the field keeps at least one column;
// else its middle gives way to "...", so that its subject at the front and
// the choices at the end both stay readable.
std::string ShownQuestion(const char* question, int lastCol, uint16_t maxLength) {
    std::string q(question);
    const int length = static_cast<int>(q.size());
    if (lastCol - (length + 3) >= 1) return q;
    const int field = std::clamp<int>(maxLength, 1, kMinField);
    const int room = std::max(lastCol - 3 - field, 0);
    if (length <= room) return q;
    if (room < 7) return q.substr(0, room);
    const int head = (room - 3) / 2;
    const int tail = room - 3 - head;
    return q.substr(0, head) + "..." + q.substr(length - tail);
}

void WriteMarked(const char* text, int count, uint16_t row, int col) {
    if (count <= 0) return;
    const uint8_t attr = Settings.MarkColor;
    VioWrtCharStrAtt(text, static_cast<uint16_t>(count), row, static_cast<uint16_t>(col), &attr);
}

void PlaceCursor(uint16_t row, int col) { VioSetCurPos(row, static_cast<uint16_t>(std::max(col, 0))); }

// The question being answered and where its answer stands on screen.
struct Prompt {
    const char* question = nullptr;
    char* answer = nullptr;
    uint16_t maxLength = 0;
    int rowBelowBox = 0;  // the answer's row counted from the box's top
    uint16_t row = 0;
    int start = 0;   // first column of the field
    int last = 0;    // last column the cursor may reach
    int width = 0;
    int length = 0;
    int offset = 0;  // characters scrolled out at the left
    int cursor = 0;
};
Prompt* asked = nullptr;

// Draws the box with the question at the current size and the answer typed
// so far in its field, its end in view.
void Layout(Prompt& p) {
    p.row = static_cast<uint16_t>(ScreenGeometry.MessageRow + p.rowBelowBox);
    p.last = MessageBoxRight() - 1;
    std::string shown = ShownQuestion(p.question, p.last, p.maxLength);
    p.start = static_cast<int>(ShowMessage(shown.data(), 0, 0)) + 3;
    p.width = p.last - p.start;
    if (p.width < 1) {  // a screen too narrow for any field: one cell past the edge
        p.width = 1;
        p.last = p.start + 1;
    }
    p.offset = std::max(p.length - p.width, 0);
    WriteMarked(p.answer + p.offset, p.length - p.offset, p.row, p.start);
    p.cursor = p.start + p.length - p.offset;
    PlaceCursor(p.row, p.cursor);
}

}  // namespace

void RedrawPrompt() {
    if (!asked) return;
    Layout(*asked);
    SetCursorShown(true);  // the box hides it
}

int PromptLine(const char* question, char* answer, uint16_t row, uint16_t maxLength, int requireEnter) {
    Prompt p;
    p.question = question;
    p.answer = answer;
    p.maxLength = maxLength;
    p.rowBelowBox = row - ScreenGeometry.MessageRow;
    answer[0] = '\0';
    Layout(p);
    SetCursorShown(true);
    SetBit(PromptActive);
    asked = &p;

    int result = 0;
    int refusedBytes = 0;  // the rest of a character refused for want of room
    for (;;) {
        WaitForInput();
        const KBDKEYINFO key = KeyEvent;
        const bool extended = key.fbStatus & KBD_EXTENDED;
        // Every key reporting the Left scan code erases, also the keypad 4.
        const bool erase = key.chScan == 0x4B || (key.chScan == 0x0E && !extended);
        if (!erase && extended) {
            Beep();
            continue;
        }
        if (!erase && (key.chScan == 0x1C || key.chScan == 0xE0)) {
            answer[p.length] = '\0';
            result = 0;
            break;
        }
        if (!erase && key.chScan == 0x01) {
            answer[0] = '\0';
            result = 1;
            break;
        }
        if (erase) {
            if (p.length == 0) {
                BoundaryBeep();
            } else if (p.offset > 0) {
                --p.offset;
                answer[--p.length] = '\0';
                WriteMarked(answer + p.offset, p.width, p.row, p.start);
            } else {
                --p.cursor;
                answer[--p.length] = '\0';
                const Cell blank{U' ', Settings.BorderColor};
                VioWrtNCell(&blank, 1, p.row, static_cast<uint16_t>(p.cursor));
                PlaceCursor(p.row, p.cursor);
            }
            continue;
        }
        // A UTF-8 character comes one byte a key: it is taken whole or
        // refused whole, never cut at the answer's end.
        const auto byte = static_cast<uint8_t>(key.chChar);
        if (refusedBytes > 0 && (byte & 0xC0) == 0x80) {
            --refusedBytes;
            continue;
        }
        refusedBytes = 0;
        const int need = byte >= 0xF0 && byte <= 0xF4 ? 4 : byte >= 0xE0 && byte < 0xF0 ? 3 : byte >= 0xC2 && byte < 0xE0 ? 2 : 1;
        if (p.length + need > maxLength) {
            // The answer is full: the key is refused audibly.
            BoundaryBeep();
            refusedBytes = need - 1;
            continue;
        }
        if (p.cursor >= p.last) {
            ++p.offset;
            WriteMarked(answer + p.offset, p.width - 1, p.row, p.start);
            --p.cursor;
        }
        const char ch = static_cast<char>(key.chChar);
        WriteMarked(&ch, 1, p.row, p.cursor);
        ++p.cursor;
        answer[p.length++] = ch;
        answer[p.length] = '\0';
        PlaceCursor(p.row, p.cursor);
        if (!requireEnter && p.length == maxLength) {
            result = 0;
            break;
        }
    }

    asked = nullptr;
    ClearBit(PromptActive);
    SetCursorShown(false);
    ClearMessage(0);
    return result;
}
