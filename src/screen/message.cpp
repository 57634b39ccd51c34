// The message box in the middle of the screen and its timed clearing.
#include "screen/message.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/celltext.h"
#include "core/geometry.h"
#include "core/glyphs.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/screenup.h"
#include "core/settings.h"
#include "platform/console.h"
#include "platform/sync.h"

EventSem& MessageTimer = *new EventSem;
uint16_t HitColumn = 0;
uint16_t HitLength = 0;
HitMark HitMarks[kMaxHitMarks];
uint16_t HitMarkCount = 0;

void ClearHitMarks() {
    for (uint16_t i = 0; i < HitMarkCount; ++i) {
        VioWrtNAttr(&Settings.TextColor, HitMarks[i].len, HitMarks[i].row, HitMarks[i].col);
    }
    HitMarkCount = 0;
    if (HitLength != 0) VioWrtNAttr(&Settings.TextColor, HitLength, 2, HitColumn);
    HitLength = 0;
}

void ForgetHitMarks() {
    HitMarkCount = 0;
    HitLength = 0;
}

namespace {

constexpr uint16_t kBoxLeft = 1;
constexpr uint16_t kBoxRight = 78;

// Never destroyed, as its thread waits on it to the end.
OneShotTimer& clearClock = *new OneShotTimer;
// When the running timer is due (NowMs). A timer stopped after it had
// already fired may still get its clearing queued; this tells such a stale
// clearing from the one of the box now up.
std::atomic<uint32_t> clearDueMs{0};

// The text of the box last shown, so that it can be drawn again at another
// size while it is up.
void DrawBoxRow(uint16_t row, char left, const char* inner, uint16_t innerWidth, char right);
void DrawTextRow(uint16_t row, const char* text, uint16_t width, bool center);

char boxText[kMessageSize] = "";
uint32_t shownCount = 0;
bool boxCentered = false;

// Draws the box with boxText in it at the current size.
void DrawBox() {
    const uint16_t right = MessageBoxRight();
    if (right < kBoxLeft + 1) return;
    const uint16_t width = static_cast<uint16_t>(right - kBoxLeft - 1);
    char rule[kBoxRight];
    std::memset(rule, kBoxHorizontal, width);
    const uint16_t top = ScreenGeometry.MessageRow;
    DrawBoxRow(top, kBoxTopLeft, rule, width, kBoxTopRight);
    DrawTextRow(static_cast<uint16_t>(top + 1), boxText, width, boxCentered);
    DrawBoxRow(static_cast<uint16_t>(top + 2), kBoxBottomLeft, rule, width, kBoxBottomRight);
}

void HideCursor() {
    VIOCURSORINFO cursor;
    VioGetCurType(&cursor);
    cursor.attr = 0xFFFF;
    VioSetCurType(&cursor);
}

// One box row: left corner or bar, the inner cells, right corner or bar.
void DrawBoxRow(uint16_t row, char left, const char* inner, uint16_t innerWidth, char right) {
    char line[kBoxRight + 2];
    line[0] = left;
    std::memcpy(line + 1, inner, innerWidth);
    line[innerWidth + 1] = right;
    const uint8_t attr = Settings.BorderColor;
    VioWrtCharStrAtt(line, static_cast<uint16_t>(innerWidth + 2), row, kBoxLeft, &attr);
}

// The text row: bars at both ends, the text cut at width cells (never
// inside a character), padded after it or centred (an odd blank at the end).
void DrawTextRow(uint16_t row, const char* text, uint16_t width, bool center) {
    const uint8_t attr = Settings.BorderColor;
    Cell line[kBoxRight + 2];
    for (int i = 0; i <= width + 1; ++i) line[i] = Cell{' ', attr};
    line[0].ch = kBoxVertical;
    line[width + 1].ch = kBoxVertical;
    int cells = 0;
    const size_t bytes = FitCells(text, width, &cells);
    const int front = center ? (width - cells) / 2 : 0;
    PutText(line + 1 + front, width - front, std::string_view(text, bytes), attr);
    VioWrtCellStr(line, static_cast<uint16_t>((width + 2) * 2), row, kBoxLeft);
}

// Runs on the main thread when the clear timer has run out.
void ClearTimedBox() {
    if (!IsSet(MessageShown)) return;
    if (static_cast<int32_t>(NowMs() - clearDueMs.load()) < 0) return;
    if (IsSet(FileScreen)) ClearHitMarks();
    ClearMessage(0);
}

}  // namespace

uint16_t MessageBoxRight() {
    const uint16_t cols = ScreenGeometry.Cols;
    return cols > kBoxRight ? kBoxRight : static_cast<uint16_t>(cols > 0 ? cols - 1 : 0);
}

uint32_t MessagesShown() { return shownCount; }

size_t ShowMessage(char* text, uint32_t pause, uint16_t flags) {
    HideCursor();
    if (text[0] == '\0') return 0;
    if (IsSet(MessageShown)) ClearMessage(1);
    ++shownCount;

    const int length = TextCells(text);
    std::memcpy(boxText, text, std::min(std::strlen(text) + 1, sizeof boxText));
    boxText[sizeof boxText - 1] = '\0';
    boxCentered = flags & Center;
    DrawBox();

    if (flags & AutoClear) {
        SetBit(MessageShown);
        if (Settings.MessagePauseMs != 0) {
            DosStopTimer(clearClock);
            clearDueMs.store(NowMs() + Settings.MessagePauseMs);
            DosAsyncTimer(clearClock, Settings.MessagePauseMs, MessageTimer);
        }
    }
    if (flags & ClearText) text[0] = '\0';
    if (IsSet(MessagePause)) pause = 2;
    if (pause != 0) {
        ConsoleFlush();
        DosSleep(pause * 500);
    }
    return static_cast<size_t>(length);
}

void UpdateMessageText(const char* text) {
    std::memcpy(boxText, text, std::min(std::strlen(text) + 1, sizeof boxText));
    boxText[sizeof boxText - 1] = '\0';
    boxCentered = true;
    DrawBox();  // three rows: also where no box was up (a move asks nothing before it)
}

void UpdateMessageFooter(const char* text) {
    const uint16_t right = MessageBoxRight();
    if (right < kBoxLeft + 1) return;
    const uint16_t width = static_cast<uint16_t>(right - kBoxLeft - 1);
    const uint8_t attr = Settings.BorderColor;
    Cell line[kBoxRight + 2];
    for (int i = 0; i <= width + 1; ++i) line[i] = Cell{kBoxHorizontal, attr};
    line[0].ch = kBoxBottomLeft;
    line[width + 1].ch = kBoxBottomRight;
    int cells = 0;
    const size_t bytes = FitCells(text, width, &cells);
    PutText(line + 1 + (width - cells) / 2, width - (width - cells) / 2, std::string_view(text, bytes), attr);
    VioWrtCellStr(line, static_cast<uint16_t>((width + 2) * 2), static_cast<uint16_t>(ScreenGeometry.MessageRow + 2),
                  kBoxLeft);
}

void RedrawMessageBox() {
    if (IsSet(MessageShown) || IsSet(PromptActive)) DrawBox();
}

void RedrawBoxAndPrompt() {
    if (IsSet(PromptActive)) {
        RedrawPrompt();
    } else {
        RedrawMessageBox();
    }
}

void ClearMessage(int noRedraw) {
    DosStopTimer(clearClock);
    ClearBit(MessageShown);
    if (noRedraw) return;
    // What is up now is drawn again in full: every cell the box covered at
    // whatever size, under whatever page is up (a help page or the option
    // summary may have come over the screen the box was shown on).
    if (ScreenUp && ScreenUp->redrawPage) {
        ScreenUp->redrawPage();
        return;
    }
    if (IsSet(FileScreen)) {
        const uint16_t right = MessageBoxRight();
        if (right >= kBoxLeft) {
            const uint8_t attr = Settings.TextColor;
            const uint16_t width = static_cast<uint16_t>(right - kBoxLeft + 1);
            for (uint16_t r = 0; r < 3; ++r) {
                VioWrtNAttr(&attr, width, static_cast<uint16_t>(ScreenGeometry.MessageRow + r), kBoxLeft);
            }
        }
    }
    if (ScreenUp && ScreenUp->redrawArea) ScreenUp->redrawArea();
}

// The clearing itself is handed to the main thread, which draws everything;
// the event is reset right after each wake-up so that a timer that runs out
// again while the clearing waits in the queue is not lost.
void ClearMessageThread() {
    DosResetEventSem(MessageTimer);
    for (;;) {
        DosWaitEventSem(MessageTimer, SEM_INDEFINITE_WAIT);
        DosResetEventSem(MessageTimer);
        PostScreenTask(ClearTimedBox);
    }
}

void ResetMessages() {
    DosStopTimer(clearClock);
    DosResetEventSem(MessageTimer);
    clearDueMs.store(0);
    MessageText[0] = '\0';
    ClearBit(MessageShown);
    HitColumn = 0;
    ForgetHitMarks();
}
