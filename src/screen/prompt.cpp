// The prompt line: asks a question in the message box and edits the answer
// at its end only, one key at a time.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "core/celltext.h"
#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "core/utf8text.h"
#include "platform/console.h"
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
    const int length = TextCells(q);
    if (lastCol - (length + 3) >= 1) return q;
    const int field = std::clamp<int>(maxLength, 1, kMinField);
    const int room = std::max(lastCol - 3 - field, 0);
    if (length <= room) return q;
    if (room < 7) return q.substr(0, FitCells(q, room));
    const int head = (room - 3) / 2;
    const int tail = room - 3 - head;
    return q.substr(0, FitCells(q, head)) + "..." + q.substr(TailStart(q, tail));
}

// The answer's field from start to last: the end of the answer that fits in
// width cells in the mark colour, the box colour after it. Returns the
// column after the answer.
int DrawAnswer(std::string_view answer, uint16_t row, int start, int last, int width) {
    const int count = last - start + 1;
    if (count <= 0) return start;
    Cell cells[kMaxCols];
    for (int i = 0; i < count; ++i) cells[i] = Cell{' ', Settings.BorderColor};
    const int used = PutText(cells, width, answer.substr(TailStart(answer, width)), Settings.MarkColor);
    VioWrtCellStr(cells, static_cast<uint16_t>(count * 2), row, static_cast<uint16_t>(start));
    return start + used;
}

void PlaceCursor(uint16_t row, int col) { VioSetCurPos(row, static_cast<uint16_t>(std::max(col, 0))); }

// The question being answered and where its answer stands on screen.
struct Prompt {
    const char* question = nullptr;
    char* answer = nullptr;
    uint16_t maxLength = 0;
    int rowBelowBox = 0;  // the answer's row counted from the box's top
    uint16_t row = 0;
    int start = 0;    // first column of the field
    int last = 0;     // last column the cursor may reach
    int width = 0;
    size_t length = 0;  // bytes of the answer
};
Prompt* asked = nullptr;

// The answer typed so far in its field, its end in view, the cursor after it.
void ShowAnswer(const Prompt& p) {
    PlaceCursor(p.row, DrawAnswer(std::string_view(p.answer, p.length), p.row, p.start, p.last, p.width));
}

// Draws the box with the question at the current size and the answer.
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
    ShowAnswer(p);
}

}  // namespace

void RedrawPrompt() {
    if (!asked) return;
    Layout(*asked);
    SetCursorShown(true);  // the box hides it
}

int PromptLine(const char* question, char* answer, uint16_t row, uint16_t maxLength, int requireEnter,
               const PromptRecall* recall) {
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

    // Up and Down step through the earlier answers; past the newest the
    // text typed before the first step comes back.
    const size_t recalled = recall ? recall->count : 0;
    size_t shownItem = recalled;
    std::string draft;
    int result = 0;
    for (;;) {
        WaitForInput();
        const KBDKEYINFO key = KeyEvent;
        // The wheel means nothing here, and says nothing either.
        if (key.source == KEY_WHEEL) continue;
        if (key.source == KEY_PASTED) {
            // A paste is text: its characters go in as typed, its line ends
            // and other controls end and erase nothing. A one-key question
            // is a choice, never answered by a paste; an answer that is full
            // takes nothing more of it.
            if (!requireEnter || (IsTextKey(key) && p.length >= maxLength)) {
                DropPaste();
                if (requireEnter) BoundaryBeep(); else Beep();
                continue;
            }
            if (!IsTextKey(key)) continue;
        }
        const bool extended = key.fbStatus & KBD_EXTENDED;
        if (extended && (key.chScan == 0x48 || key.chScan == 0x50) && recalled > 0) {
            const bool up = key.chScan == 0x48;
            if (up ? shownItem == 0 : shownItem == recalled) {
                BoundaryBeep();
                continue;
            }
            if (shownItem == recalled) draft.assign(answer, p.length);
            shownItem = up ? shownItem - 1 : shownItem + 1;
            const std::string& text = shownItem == recalled ? draft : recall->items[shownItem];
            // Cut at a whole character should an earlier answer be longer.
            p.length = text.size() <= maxLength ? text.size() : LastCharStart(std::string_view(text.data(), maxLength + 1));
            std::memcpy(answer, text.data(), p.length);
            answer[p.length] = '\0';
            ShowAnswer(p);
            continue;
        }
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
                continue;
            }
            // One whole character goes.
            p.length = LastCharStart(std::string_view(answer, p.length));
            answer[p.length] = '\0';
        } else {
            // Control characters would end up in names, where they are
            // trouble for every program that shows them.
            if (!IsTextKey(key)) {
                Beep();
                continue;
            }
            char typed[4];
            size_t n = 0;
            if (key.uchar != 0)
                n = EncodeUtf8(key.uchar, typed);
            else
                typed[n++] = static_cast<char>(key.chChar);
            // The limit counts bytes: a character that would not fit whole
            // is refused audibly.
            if (n == 0 || p.length + n > maxLength) {
                BoundaryBeep();
                continue;
            }
            std::memcpy(answer + p.length, typed, n);
            p.length += n;
            answer[p.length] = '\0';
        }
        ShowAnswer(p);
        if (!erase && !requireEnter && p.length == maxLength) {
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
