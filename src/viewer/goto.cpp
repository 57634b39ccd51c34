// Going to a line or an offset, and carrying the position from the hex view
// back to the text view. Each goes the shortest way (from the top, from the
// current position or from the end) in steps of lines or rows; long runs of
// steps are taken through the line index with the same outcome.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "dirmodel/thousands.h"
#include "platform/console.h"
#include "platform/sync.h"
#include "screen/message.h"
#include "viewer/draw.h"
#include "viewer/fileview.h"
#include "viewer/linecount.h"
#include "viewer/lineindex.h"
#include "viewer/moves.h"
#include "viewer/rows.h"

namespace {

constexpr uint16_t kAnswerLength = 11;
// A wait for the count shows its progress after this long, then this often,
// and looks for Esc this often.
constexpr int kProgressFirstMs = 100;
constexpr int kProgressEveryMs = 200;
constexpr uint32_t kPollMs = 10;

void Refuse(const char* text) {
    char message[kMessageSize];
    std::snprintf(message, sizeof message, "%s", text);
    ShowMessage(message, 0, Center | AutoClear);
}

bool Ask(const char* question, char* answer) {
    answer[0] = '\0';
    const auto row = static_cast<uint16_t>(ScreenGeometry.MessageRow + 1);
    return PromptLine(question, answer, row, kAnswerLength, 1) == 0 && answer[0] != '\0';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "+n", "-n" or "n": the sign ('\0' for none) and n; false for any other
// character.
bool LineAnswer(const char* answer, char* sign, uint64_t* n) {
    *sign = answer[0] == '+' || answer[0] == '-' ? answer[0] : '\0';
    *n = 0;
    for (const char* p = answer + (*sign ? 1 : 0); *p; ++p) {
        if (!IsDigit(*p)) return false;
        *n = *n * 10 + static_cast<uint64_t>(*p - '0');
    }
    return true;
}

// The line asked for, against the top line when signed.
uint64_t LineTarget(char sign, uint64_t n) {
    const uint64_t top = FileView.TopLine;
    if (sign == '-') return n >= top ? 0 : top - n;
    if (sign == '+') return top + n;
    return n;
}

// Waits for the final count with its progress in the message box; false
// when Esc stopped the wait (the count goes on behind the screen).
bool WaitForCountOrEsc() {
    using Clock = std::chrono::steady_clock;
    bool shown = false;
    Clock::time_point nextShow = Clock::now() + std::chrono::milliseconds(kProgressFirstMs);
    const uint64_t mark = InputSequence();
    LetLineCountRead();
    while (!CountIsFinal()) {
        if (TakeEscape(mark)) {
            char text[kMessageSize];
            std::snprintf(text, sizeof text, "Go to line stopped, the lines are still being counted");
            ShowMessage(text, 0, Center | AutoClear | ClearText);
            return false;
        }
        if (Clock::now() >= nextShow) {
            char count[kThousandsSize];
            FormatThousands(count, LineCount.load());
            char text[kMessageSize];
            std::snprintf(text, sizeof text, "Counting lines, please wait... %s so far, Esc stops", count);
            ShowMessage(text, 0, Center | ClearText);
            ConsoleFlush();
            shown = true;
            nextShow = Clock::now() + std::chrono::milliseconds(kProgressEveryMs);
        }
        DosSleep(kPollMs);
    }
    WaitForLineCount();
    if (shown) ClearMessage(1);
    return true;
}

// "0x..." (the first character does not count) or decimal digits.
bool OffsetValue(const char* answer, uint64_t* value) {
    uint64_t v = 0;
    if (answer[0] && (answer[1] == 'x' || answer[1] == 'X')) {
        if (HexValue(answer[0]) < 0) return false;
        for (const char* p = answer + 2; *p; ++p) {
            const int d = HexValue(*p);
            if (d < 0) return false;
            v = v * 16 + static_cast<uint64_t>(d);
        }
    } else {
        for (const char* p = answer; *p; ++p) {
            if (!IsDigit(*p)) return false;
            v = v * 10 + static_cast<uint64_t>(*p - '0');
        }
    }
    *value = v;
    return true;
}

// Going to the top line itself: its first row comes to the top when the
// view was inside it (a wrapped line longer than the screen).
void FirstRowOnTop() {
    if (TopRowStart() == FileView.TextTop) return;
    ForgetTopRow();
    DrawTextView();
}

// A line the count has already passed, while it still counts: the nearer
// way from the top line or from the start, as with the final count (the
// way from the end needs the final count).
void GoToCountedLine(uint64_t target) {
    const uint64_t top = FileView.TopLine;
    if (target == top) {
        FirstRowOnTop();
        return;
    }
    if (top != 0 && target < top && top - target <= target - 1) {
        LinesUp(top - target, MoveMode::Quiet);
    } else if (top != 0 && target > top) {
        LinesDown(target - top, MoveMode::Quiet);
    } else {
        GoTop(MoveMode::Silent, true);
        LinesDown(target - 1, MoveMode::Quiet);
    }
    DrawTextView();
}

}  // namespace

void GoToLine(uint64_t line) {
    if (IsSet(HexMode)) {
        GoToOffset(0);
        return;
    }
    char sign = '\0';
    uint64_t n = line;
    if (line == 0) {
        char answer[kAnswerLength + 1];
        if (!Ask("Go to line number>", answer)) return;
        if (!LineAnswer(answer, &sign, &n)) {
            Refuse("Invalid line number entered");
            return;
        }
    }
    // A line the count has passed is gone to at once; beyond it, or from a
    // top line whose number is not known yet, the count is waited for.
    ResolveTopLine();
    if (sign != '\0' && FileView.TopLine == 0 && !WaitForCountOrEsc()) return;
    ResolveTopLine();
    uint64_t target = LineTarget(sign, n);
    if (!CountIsFinal() && target > LineCount.load() && !WaitForCountOrEsc()) return;
    if (!CountIsFinal()) {
        GoToCountedLine(std::max<uint64_t>(target, 1));
        return;
    }
    ResolveTopLine();
    const uint64_t count = LineCount.load();
    target = std::max<uint64_t>(std::min(target, count), 1);
    const uint64_t top = FileView.TopLine;
    if (target == top) {
        FirstRowOnTop();
        return;
    }
    if (target < top) {
        if (top - target > target - 1) {
            GoTop(MoveMode::Quiet, false);
            LinesDown(target - 1, MoveMode::Quiet);
        } else {
            LinesUp(top - target, MoveMode::Quiet);
        }
    } else if (count - target < target - top) {
        GoEnd(MoveMode::Quiet, false);
        LinesUp(count - target, MoveMode::Quiet);
    } else {
        LinesDown(target - top, MoveMode::Quiet);
    }
    DrawTextView();
}

void GoToOffset(uint64_t offset) {
    uint64_t value = offset;
    if (offset == 0) {
        char answer[kAnswerLength + 1];
        if (!Ask("Go to hex (0x) or decimal offset>", answer)) return;
        if (!OffsetValue(answer, &value)) {
            Refuse("Invalid offset entered");
            return;
        }
    }
    const uint64_t last = FileView.LastOffset;
    const uint64_t target = std::min(value, last) & ~uint64_t{15};
    const uint64_t top = FileView.HexTop;
    if (target == top) return;
    if (target < top) {
        if (target > 0 && top - target > target - 1) {
            GoTop(MoveMode::Quiet, false);
            LinesDown(target / 16, MoveMode::Quiet);
        } else {
            LinesUp((top - target) / 16, MoveMode::Quiet);
        }
    } else if (last - target < target - top) {
        GoEnd(MoveMode::Quiet, false);
        LinesUp(last / 16 - target / 16, MoveMode::Quiet);
    } else {
        LinesDown((target - top) / 16, MoveMode::Quiet);
    }
    DrawTextView();
}

void ResyncTextFromHex() {
    ClearBit(HexAlign);
    if (IsSet(HexResync)) return;  // the hex view never moved: the text view stays
    ForgetTopRow();
    const uint64_t target = FileView.HexTop;
    if (target < FileView.LastOffset / 2) {
        // The last line that starts at or before the hex top.
        uint64_t line = 0;
        uint64_t start = 0;
        if (IndexedLineAt(target, &line, &start)) {
            FileView.TextTop = start;
            FileView.TopLine = line;
            return;
        }
        GoTop(MoveMode::Silent, true);
        while (FileView.TextTop <= target) {
            if (LineDown(MoveMode::Silent) != 0) break;
        }
        if (FileView.TextTop > target) LineUp(MoveMode::Silent);
        return;
    }
    // The last line that starts before the hex top, counting from the
    // file's last line end.
    GoEnd(MoveMode::Silent, true);
    if (IndexComplete()) {
        const uint64_t count = LineCount.load();
        uint64_t line = 1;
        uint64_t start = 0;
        if (target > 0 && !IndexedLineAt(target - 1, &line, &start)) line = 0;
        if (line != 0) {
            line = std::max<uint64_t>(std::min(line, std::max<uint64_t>(count, 1)), 1);
            if (IndexedLineStart(line, &start)) {
                FileView.TextTop = start;
                FileView.TopLine = line;
                return;
            }
        }
    }
    while (FileView.TextTop >= target) {
        if (LineUp(MoveMode::Silent) != 0) break;
    }
}
