// The moves of the file screen: one line, a page, the top and the end, and
// the horizontal scroll. A line step scans for the neighbouring line; when
// that scan runs long (a very long line) and the line count is complete, the
// line index finds the same line start without walking the whole line.
#include "viewer/moves.h"

#include <algorithm>

#include "core/geometry.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "screen/message.h"
#include "viewer/draw.h"
#include "viewer/fileview.h"
#include "viewer/linecount.h"
#include "viewer/lineindex.h"
#include "viewer/linescan.h"
#include "viewer/rows.h"
#include "viewer/window.h"

namespace {

// Bytes one line step looks at before it asks the line index instead.
constexpr uint64_t kStepBudget = uint64_t{1} << 20;
// Runs of steps up to this many are made one by one.
constexpr uint64_t kFewSteps = 64;
// Refused steps in a run ring the bell at most this often.
constexpr uint64_t kMaxRunBeeps = 4;

void Refused(MoveMode mode) {
    if (mode != MoveMode::Silent) BoundaryBeep();
}

void RefusedRun(uint64_t count, MoveMode mode) {
    for (uint64_t i = 0; i < std::min(count, kMaxRunBeeps); ++i) Refused(mode);
}

void Drawn(MoveMode mode) {
    if (mode == MoveMode::Redraw) DrawTextView();
}

uint16_t TabStep() { return std::max<uint16_t>(Settings.TabSize, 1); }

// The line numbers next to line; a number not known (0) stays unknown.
uint64_t LineAfter(uint64_t line) { return line ? line + 1 : 0; }
uint64_t LineBefore(uint64_t line) { return line ? line - 1 : 0; }

// The start of the line after the top line; false when the step is refused.
bool NextTop(uint64_t* next) {
    const bool indexed = IndexComplete() && FileView.TopLine != 0;
    ScanResult r = NextLineStart(FileView.TextTop, next, indexed ? kStepBudget : kNoBudget);
    if (r == ScanResult::OverBudget) {
        const uint64_t k = FileView.TopLine + 1;
        if (k > LineCount.load() + 1) return false;
        uint64_t s = 0;
        if (IndexedLineStart(k, &s)) {
            if (s >= FileView.LastOffset) return false;
            *next = s;
            return true;
        }
        r = NextLineStart(FileView.TextTop, next);
    }
    return r == ScanResult::Found;
}

// The start of the line before the top line; false at the first line.
bool PrevTop(uint64_t* prev) {
    const bool indexed = IndexComplete();
    ScanResult r = PrevLineStart(FileView.TextTop, prev, indexed ? kStepBudget : kNoBudget);
    if (r == ScanResult::OverBudget) {
        if (FileView.TopLine > 1 && IndexedLineStart(FileView.TopLine - 1, prev)) return true;
        r = PrevLineStart(FileView.TextTop, prev);
    }
    return r == ScanResult::Found;
}

// Steps one at a time; once a step is refused every later one would be too.
void StepRun(uint64_t count, MoveMode mode, int (*step)(MoveMode)) {
    for (uint64_t i = 0; i < count; ++i) {
        if (step(MoveMode::Silent) != 0) {
            RefusedRun(count - i, mode);
            return;
        }
    }
}

void SetTop(uint64_t start, uint64_t line) {
    FileView.TextTop = start;
    FileView.TopLine = line;
    ForgetTopRow();
}

// The top, put back after a refused move.
void PutBack(const FileViewRecord& before) {
    FileView.TextTop = before.TextTop;
    FileView.HexTop = before.HexTop;
    FileView.TopLine = before.TopLine;
    FileView.RowTop = before.RowTop;
    FileView.RowTopOf = before.RowTopOf;
}

// Rows are stepped through only in a wrapped text view.
bool ByRows() { return IsSet(LineWrap) && !IsSet(HexMode); }

}  // namespace

int LineDown(MoveMode mode) {
    if (IsSet(HexMode)) {
        ClearBit(HexResync);
        if (FileView.HexTop + 16 > FileView.LastOffset) {
            Refused(mode);
            return 1;
        }
        FileView.HexTop += 16;
    } else {
        uint64_t next = 0;
        if (!NextTop(&next)) {
            Refused(mode);
            return 1;
        }
        SetTop(next, LineAfter(FileView.TopLine));
    }
    Drawn(mode);
    return 0;
}

int LineUp(MoveMode mode) {
    if (IsSet(HexMode)) {
        ClearBit(HexResync);
        if (FileView.HexTop < 16) {
            Refused(mode);
            return 1;
        }
        FileView.HexTop -= 16;
    } else {
        uint64_t prev = 0;
        if (!PrevTop(&prev)) {
            Refused(mode);
            return 1;
        }
        SetTop(prev, LineBefore(FileView.TopLine));
    }
    Drawn(mode);
    return 0;
}

int RowDown(MoveMode mode) {
    if (ByRows() && LongerThanScreen(FileView.TextTop)) {
        uint64_t next = 0;
        if (NextRowStart(TopRowStart(), &next) && next < FileView.LastOffset) {
            SetTopRow(next);
            Drawn(mode);
            return 0;
        }
    }
    return LineDown(mode);
}

int RowUp(MoveMode mode) {
    if (!ByRows()) return LineUp(mode);
    const uint64_t row = TopRowStart();
    if (row > FileView.TextTop) {
        SetTopRow(PrevRowStart(FileView.TextTop, row));
        Drawn(mode);
        return 0;
    }
    if (LineUp(MoveMode::Silent) != 0) {
        Refused(mode);
        return 1;
    }
    // Into a line longer than the screen: its last row comes to the top.
    if (LongerThanScreen(FileView.TextTop)) SetTopRow(LastRowStart(FileView.TextTop));
    Drawn(mode);
    return 0;
}

int PageUp(MoveMode mode) {
    bool moved = false;
    for (uint16_t i = 0; i < ScreenGeometry.TextRows; ++i) {
        if (RowUp(MoveMode::Quiet) != 0) break;
        moved = true;
    }
    if (!moved) return 1;
    Drawn(mode);
    return 0;
}

int PageDown(MoveMode mode) {
    const FileViewRecord before = FileView;
    for (uint16_t i = 0; i < ScreenGeometry.TextRows; ++i) {
        // All or nothing: near the end a page down does not move at all.
        if (RowDown(mode == MoveMode::Silent ? MoveMode::Silent : MoveMode::Quiet) != 0) {
            PutBack(before);
            return 1;
        }
    }
    Drawn(mode);
    return 0;
}

int ScrollLeft(MoveMode mode) {
    if (IsSet(HexMode)) {
        Beep();
        return 1;
    }
    if (FileView.LeftColumn == 0) {
        Refused(mode);
        return 1;
    }
    const uint16_t step = TabStep();
    FileView.LeftColumn = FileView.LeftColumn > step ? FileView.LeftColumn - step : 0;
    Drawn(mode);
    return 0;
}

int ScrollRight(MoveMode mode) {
    if (IsSet(HexMode)) {
        Beep();
        return 1;
    }
    const uint16_t step = TabStep();
    if (IsSet(LineWrap) || FileView.LeftColumn > ~uint64_t{0} - step) {
        Refused(mode);
        return 1;
    }
    FileView.LeftColumn += step;
    Drawn(mode);
    return 0;
}

int ScrollHome(MoveMode mode) {
    if (IsSet(HexMode)) {
        Beep();
        return 1;
    }
    if (FileView.LeftColumn == 0) {
        Refused(mode);
        return 1;
    }
    FileView.LeftColumn = 0;
    Drawn(mode);
    return 0;
}

int GoTop(MoveMode mode, bool force) {
    const bool hex = IsSet(HexMode);
    if (hex) ClearBit(HexResync);
    const bool atTop = hex ? FileView.HexTop == 0 : TopRowStart() == 0;
    if (atTop && !force) {
        Refused(mode);
        return 1;
    }
    SetTop(0, 1);
    FileView.HexTop = 0;
    MakeResident(0);
    Drawn(mode);
    return 0;
}

int GoEnd(MoveMode mode, bool force) {
    // The last line is found back from the end of the file; its number is
    // known once the count is final (the footer shows it when it is).
    const FileViewRecord before = FileView;
    const uint64_t rowBefore = TopRowStart();
    const bool hex = IsSet(HexMode);
    MakeEndResident();
    SetTop(LastLineStart(), CountIsFinal() ? LineCount.load() + 1 : 0);
    FileView.HexTop = FileView.LastOffset & ~uint64_t{15};
    bool stepRefused = false;
    if (mode == MoveMode::Redraw) {
        // The file's last row goes to the bottom row.
        if (ByRows() && LongerThanScreen(FileView.TextTop)) SetTopRow(LastRowStart(FileView.TextTop));
        for (uint16_t i = 1; i < ScreenGeometry.TextRows; ++i) {
            if (RowUp(MoveMode::Silent) != 0) {
                stepRefused = true;
                break;
            }
        }
    } else if (!hex) {
        stepRefused = LineUp(MoveMode::Silent) != 0;
    }
    if (!force) {
        const bool unchanged = hex ? FileView.HexTop == before.HexTop : TopRowStart() == rowBefore;
        if (stepRefused || unchanged) {
            PutBack(before);
            ClearBit(HexResync);
            Refused(mode);
            return 1;
        }
    }
    Drawn(mode);
    return 0;
}

void LinesDown(uint64_t count, MoveMode mode) {
    if (count == 0) return;
    if (IsSet(HexMode)) {
        ClearBit(HexResync);
        const uint64_t last = FileView.LastOffset;
        const uint64_t room = FileView.HexTop + 16 <= last ? (last - FileView.HexTop) / 16 : 0;
        const uint64_t steps = std::min(count, room);
        FileView.HexTop += 16 * steps;
        RefusedRun(count - steps, mode);
        return;
    }
    const uint64_t top = FileView.TopLine;
    // Lines the count has passed are found through the index, complete or not.
    if (count > kFewSteps && top != 0 && (IndexComplete() || count <= LineCount.load() - std::min(top, LineCount.load()))) {
        const uint64_t target = count > ~uint64_t{0} - top ? ~uint64_t{0} : top + count;
        // Only the last two lines can start too late for the top (on the
        // last byte or past it); every line before them is reached.
        uint64_t line = std::min(target, LineCount.load() + 1);
        for (int tries = 0; tries < 3 && line > top; ++tries, --line) {
            uint64_t start = 0;
            if (!IndexedLineStart(line, &start)) break;
            if (start < FileView.LastOffset) {
                SetTop(start, line);
                RefusedRun(target - line, mode);
                return;
            }
        }
    }
    StepRun(count, mode, LineDown);
}

void LinesUp(uint64_t count, MoveMode mode) {
    if (count == 0) return;
    if (IsSet(HexMode)) {
        ClearBit(HexResync);
        const uint64_t steps = std::min(count, FileView.HexTop / 16);
        FileView.HexTop -= 16 * steps;
        RefusedRun(count - steps, mode);
        return;
    }
    const uint64_t top = FileView.TopLine;
    const uint64_t line = top > count ? top - count : 1;
    if (count > kFewSteps && top != 0 && (IndexComplete() || line <= LineCount.load())) {
        uint64_t start = 0;
        if (IndexedLineStart(line, &start)) {
            SetTop(start, line);
            RefusedRun(count - (top - line), mode);
            return;
        }
    }
    StepRun(count, mode, LineUp);
}
