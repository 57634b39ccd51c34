// The row layout of the wrapped text view, measured without drawing: a row
// takes characters until its cells are full, a tab (when expanded) filling
// up to its stop, a wide character that would straddle its last cell
// opening the next row, and a line end ends it. Long walks over a line leave row marks
// so that the next walk starts near where it is needed.
#include "viewer/rows.h"

#include <algorithm>

#include "core/geometry.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "viewer/fileview.h"
#include "viewer/lineends.h"
#include "viewer/linememo.h"
#include "viewer/textunits.h"
#include "viewer/window.h"

namespace {

constexpr uint8_t kTab = 9;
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
            const uint8_t b = span[i];
            if (IsLineEndByte(b)) return false;
            if (b == kTab && expand) {
                c = std::min((c / tab + 1) * tab, width);
                ++i;
            } else if (b < 0x80 && i + 1 < len && span[i + 1] < 0x80) {
                ++c;
                ++i;
            } else {
                const TextUnit unit = FileUnitAt(pos + i, span + i, len - i, false);
                if (unit.cells == 2 && c > 0 && c + 1 == width) {
                    // A wide character that would straddle the row's end
                    // opens the next row.
                    *next = pos + i;
                    return true;
                }
                c += unit.cells;
                i += unit.bytes;
            }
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
    uint64_t prev = RowBefore(lineStart, rowStart);
    uint64_t marked = prev;
    uint64_t n = 0;
    while (NextRowStart(prev, &n) && n < rowStart) {
        prev = n;
        if (prev - marked >= kColumnMarkEvery) {
            RememberRow(lineStart, prev);
            marked = prev;
        }
    }
    RememberRow(lineStart, prev);
    return prev;
}

uint64_t LastRowStart(uint64_t lineStart) { return PrevRowStart(lineStart, kNoRow); }

bool LongerThanScreen(uint64_t lineStart) {
    uint64_t row = lineStart;
    for (uint16_t i = 0; i < ScreenGeometry.TextRows; ++i) {
        if (!NextRowStart(row, &row)) return false;
    }
    return true;
}
