// The row layout of the wrapped text view, measured without drawing: a row
// takes characters until its cells are full, a tab (when expanded) filling
// up to its stop, a wide character that would straddle its last cell
// opening the next row, and a line end ends it. Rows over runs of one-cell
// bytes are counted off by arithmetic; long walks over a line leave row
// marks so that the next walk starts near where it is needed, and can be
// stopped with Esc.
#include "viewer/rows.h"

#include <algorithm>
#include <vector>

#include "core/geometry.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "viewer/cellruns.h"
#include "viewer/fileview.h"
#include "viewer/keywork.h"
#include "viewer/lineends.h"
#include "viewer/linememo.h"
#include "viewer/textunits.h"
#include "viewer/window.h"

namespace {

constexpr uint64_t kNoRow = ~uint64_t{0};

}  // namespace

uint64_t TopRowStart() {
    if (!IsSet(LineWrap) || IsSet(HexMode) || FileView.RowTopOf != FileView.TextTop) return FileView.TextTop;
    return FileView.RowTop;
}

void SetTopRow(uint64_t rowStart) {
    FileView.RowTop = rowStart;
    FileView.RowTopOf = FileView.TextTop;
}

void ForgetTopRow() { FileView.RowTopOf = kNoRow; }

bool NextRowStart(uint64_t rowStart, uint64_t* next) {
    const uint32_t width = ScreenGeometry.LastCol;
    const uint32_t tab = std::max<uint16_t>(Settings.TabSize, 1);
    const bool expand = IsSet(ExpandTabs);
    const uint64_t last = FileView.LastOffset;
    uint64_t pos = rowStart;
    uint32_t c = 0;
    while (pos <= last) {
        uint32_t len = 0;
        const uint8_t* span = ForwardSpan(pos, &len);
        uint32_t i = 0;
        while (i < len) {
            if (IsLineEndByte(span[i])) return false;
            const ColumnStep step = ColumnStepAt(pos + i, span + i, len - i, c, expand, tab);
            if (step.wide && c > 0 && c + 1 == width) {
                // A wide character that would straddle the row's end opens
                // the next row.
                *next = pos + i;
                return true;
            }
            c = static_cast<uint32_t>(std::min<uint64_t>(c + step.cells, width));
            i += step.bytes;
            if (c < width) continue;
            const uint64_t n = pos + i;
            // A full row followed by the line's end is its last row.
            if (n > last || IsLineEndByte(ByteAt(n))) return false;
            *next = n;
            return true;
        }
        pos += i;
    }
    return false;
}

uint64_t PrevRowStart(uint64_t lineStart, uint64_t rowStart) {
    const uint64_t width = ScreenGeometry.LastCol;
    const uint64_t last = FileView.LastOffset;
    uint64_t lineEnd = rowStart;
    if (rowStart == kNoRow && !RememberedNextLine(lineStart, &lineEnd)) lineEnd = last + 1;
    const RunProgress progress{&RowLayoutWork, lineStart, std::min(lineEnd, last + 1) - lineStart};
    // The rows found last are remembered too, so that the steps back from
    // the row found (End's page, PgUp) need no walk.
    std::vector<uint64_t> recent(ScreenGeometry.TextRows + 1u, lineStart);
    size_t next = 0;
    uint64_t row = RowBefore(lineStart, rowStart);
    uint64_t marked = row;
    for (uint32_t steps = 1;; ++steps) {
        if (width > 0) {
            // Rows wholly inside a run of one-cell bytes are width bytes
            // each; a row that reaches the line's end exactly is its last.
            const uint64_t end = OneCellRunEnd(row, rowStart, progress);
            uint64_t to = row + (end - row) / width * width;
            if (to > row && to == end && (to > last || to >= rowStart || IsLineEndByte(ByteAt(to)))) to -= width;
            if (to > row) {
                recent[next++ % recent.size()] = to - width;
                row = to;
            }
        }
        if (row - marked >= kColumnMarkEvery) {
            RememberRow(lineStart, row);
            marked = row;
        }
        recent[next++ % recent.size()] = row;
        uint64_t n = 0;
        if (!NextRowStart(row, &n) || n >= rowStart) break;
        row = n;
        if (steps % 64 == 0) KeyWorkPoll(RowLayoutWork, row - lineStart, progress.total);
    }
    for (uint64_t r : recent) RememberRow(lineStart, r);
    return row;
}

uint64_t LastRowStart(uint64_t lineStart) { return PrevRowStart(lineStart, kNoRow); }

bool LongerThanScreen(uint64_t lineStart) {
    uint64_t row = lineStart;
    for (uint16_t i = 0; i < ScreenGeometry.TextRows; ++i) {
        if (!NextRowStart(row, &row)) return false;
    }
    return true;
}
