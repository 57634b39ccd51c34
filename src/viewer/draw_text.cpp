// The text view: the file from TextTop, line by line, with wrapping or
// horizontal scroll and tab expansion, written as characters into the cell
// buffer (the colours stay as the frame set them) and shown in one go.
#include <algorithm>

#include "core/geometry.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "viewer/draw.h"
#include "viewer/draw_status.h"
#include "viewer/fileview.h"
#include "viewer/linecount.h"
#include "viewer/lineends.h"
#include "viewer/lineindex.h"
#include "viewer/moves.h"
#include "viewer/window.h"

namespace {

constexpr uint8_t kTab = 9;
// Bytes the rest of a cut line is scanned for its end before the line index
// is asked where the next line starts.
constexpr uint64_t kSkipBudget = uint64_t{1} << 20;

enum class Skip { Reached, LineEnd, FileEnd };

// Passes the first columns of a line; stops early at a line end (left at
// *pos) or at the end of the file.
Skip SkipColumns(uint64_t* pos, uint64_t columns, bool expand, uint16_t tab) {
    uint64_t col = 0;
    uint64_t p = *pos;
    const uint64_t last = FileView.LastOffset;
    while (col < columns) {
        if (p > last) {
            *pos = p;
            return Skip::FileEnd;
        }
        uint32_t len = 0;
        const uint8_t* span = ForwardSpan(p, &len);
        uint32_t i = 0;
        for (; i < len && col < columns; ++i) {
            const uint8_t b = span[i];
            if (IsLineEndByte(b)) {
                *pos = p + i;
                return Skip::LineEnd;
            }
            col = b == kTab && expand ? (col / tab + 1) * tab : col + 1;
        }
        p += i;
    }
    *pos = p;
    return p > last ? Skip::FileEnd : Skip::Reached;
}

// Past the line end at pos (CR LF as one).
uint64_t PastLineEnd(uint64_t pos) {
    if (ByteAt(pos) == kCR && pos < FileView.LastOffset && ByteAt(pos + 1) == kLF) return pos + 2;
    return pos + 1;
}

// The start of the line after the one that holds pos (line number line),
// or LastOffset + 1 when there is none.
uint64_t NextLineFrom(uint64_t pos, uint64_t line) {
    const uint64_t last = FileView.LastOffset;
    uint64_t scanned = 0;
    const bool indexed = IndexComplete();
    while (pos <= last) {
        uint32_t len = 0;
        const uint8_t* span = ForwardSpan(pos, &len);
        const size_t i = FindLineEndByte(span, len);
        if (i < len) return PastLineEnd(pos + i);
        pos += len;
        scanned += len;
        if (indexed && scanned > kSkipBudget) {
            uint64_t start = 0;
            if (line + 1 > LineCount.load() + 1) return last + 1;
            if (IndexedLineStart(line + 1, &start)) return start;
        }
    }
    return last + 1;
}

}  // namespace

void DrawTextView() {
    if (IsSet(HexMode)) {
        DrawHexView();
        return;
    }
    if (IsSet(HexAlign)) ResyncTextFromHex();

    const ScreenGeometryRecord& g = ScreenGeometry;
    const uint16_t width = g.LastCol;
    const uint16_t rows = g.TextRows;
    const uint16_t tab = std::max<uint16_t>(Settings.TabSize, 1);
    const bool expand = IsSet(ExpandTabs);
    const bool wrap = IsSet(LineWrap);
    const uint64_t last = FileView.LastOffset;
    const uint64_t left = FileView.LeftColumn;

    uint64_t pos = FileView.TextTop;
    uint64_t line = FileView.TopLine;  // the line on this row when lines are cut
    uint16_t row = 0;
    uint16_t c = 0;
    bool lineStart = true;

    auto cell = [&](uint16_t col) -> Cell& { return LvbAt(static_cast<uint16_t>(2 + row), col); };
    auto endRow = [&] {
        for (; c < width; ++c) cell(c).ch = ' ';
        ++row;
        c = 0;
    };

    while (row < rows && pos <= last) {
        if (lineStart && c == 0 && left > 0) {
            const Skip s = SkipColumns(&pos, left, expand, tab);
            if (s == Skip::FileEnd) break;
            if (s == Skip::LineEnd) {
                // The line ends in the part scrolled away: its row stays blank.
                pos = PastLineEnd(pos);
                endRow();
                ++line;
                continue;
            }
        }
        lineStart = false;
        const uint8_t b = ByteAt(pos);
        if (IsLineEndByte(b)) {
            pos = PastLineEnd(pos);
            endRow();
            lineStart = true;
            ++line;
            continue;
        }
        ++pos;
        if (b == kTab && expand) {
            const auto stop = static_cast<uint16_t>(std::min<uint32_t>((c / tab + 1u) * tab, width));
            for (; c < stop; ++c) cell(c).ch = ' ';
        } else {
            cell(c++).ch = b;
        }
        if (c < width) continue;
        // The row is full.
        if (wrap) {
            ++row;
            c = 0;
            continue;
        }
        pos = NextLineFrom(pos, line);
        ++row;
        c = 0;
        lineStart = true;
        ++line;
    }
    // After the file's last byte the area is blank.
    while (row < rows) endRow();

    WriteTextStatus();
    DrawScrollBar(true);
    WriteBottomRow();
    ShowRows(2, static_cast<uint16_t>(g.Rows - 1));
    ShowFrameMessage();
}
