// The text view: the file from TextTop, line by line, with wrapping or
// horizontal scroll and tab expansion, written as characters into the cell
// buffer (the colours stay as the frame set them) and shown in one go.
// Columns count cells: a wide character takes two, a mark none.
#include <algorithm>

#include "core/geometry.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "platform/cellchar.h"
#include "viewer/draw.h"
#include "viewer/draw_status.h"
#include "viewer/fileview.h"
#include "viewer/linecount.h"
#include "viewer/lineends.h"
#include "viewer/lineindex.h"
#include "viewer/moves.h"
#include "viewer/textunits.h"
#include "viewer/window.h"

namespace {

constexpr uint8_t kTab = 9;
// Bytes the rest of a cut line is scanned for its end before the line index
// is asked where the next line starts.
constexpr uint64_t kSkipBudget = uint64_t{1} << 20;

enum class Skip { Reached, LineEnd, FileEnd };

// Passes the first columns of a line, counted in cells (a tab to the next
// stop when tabs expand); stops early at a line end (left at *pos) or at the
// end of the file. *reached gets the column where the shown part begins:
// past columns when a wide character or a tab crosses the left edge.
Skip SkipColumns(uint64_t* pos, uint64_t columns, bool expand, uint16_t tab, uint64_t* reached) {
    uint64_t col = 0;
    uint64_t p = *pos;
    const uint64_t last = FileView.LastOffset;
    while (col < columns) {
        if (p > last) {
            *pos = p;
            *reached = col;
            return Skip::FileEnd;
        }
        uint32_t len = 0;
        const uint8_t* span = ForwardSpan(p, &len);
        uint32_t i = 0;
        while (i < len && col < columns) {
            const uint8_t b = span[i];
            if (IsLineEndByte(b)) {
                *pos = p + i;
                *reached = col;
                return Skip::LineEnd;
            }
            if (b == kTab && expand) {
                col = (col / tab + 1) * tab;
                ++i;
            } else if (b < 0x80 && i + 1 < len && span[i + 1] < 0x80) {
                ++col;
                ++i;
            } else {
                // Beyond ASCII, or at the span's end: the whole unit, which
                // may reach into the next block.
                const TextUnit unit = FileUnitAt(p + i, span + i, len - i, false);
                col += unit.cells;
                i += unit.bytes;
            }
        }
        p += i;
    }
    *pos = p;
    *reached = col;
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
            uint64_t reached = 0;
            const Skip s = SkipColumns(&pos, left, expand, tab, &reached);
            if (s == Skip::FileEnd) break;
            if (s == Skip::LineEnd) {
                // The line ends in the part scrolled away: its row stays blank.
                pos = PastLineEnd(pos);
                endRow();
                ++line;
                continue;
            }
            // The cells of a character cut by the left edge stay blank, so
            // every column shows what stands in it.
            for (; c < reached - left && c < width; ++c) cell(c).ch = ' ';
        }
        lineStart = false;
        uint32_t len = 0;
        const uint8_t* span = ForwardSpan(pos, &len);
        const uint8_t b = span[0];
        if (IsLineEndByte(b)) {
            pos = PastLineEnd(pos);
            endRow();
            lineStart = true;
            ++line;
            continue;
        }
        if (b == kTab && expand) {
            ++pos;
            const auto stop = static_cast<uint16_t>(std::min<uint32_t>((c / tab + 1u) * tab, width));
            for (; c < stop; ++c) cell(c).ch = ' ';
        } else if (b < 0x80 && len > 1 && span[1] < 0x80) {
            // ASCII with no mark after it: the byte is its own cell code.
            ++pos;
            cell(c++).ch = b;
        } else {
            const TextUnit unit = FileUnitAt(pos, span, len);
            if (unit.cells == 2 && c + 1 == width) {
                // A wide character never straddles the row's end: the last
                // cell stays blank, and with wrapping the character opens the
                // next row (unless it could never fit in one).
                cell(c++).ch = kCutWide;
                if (!wrap || c == 1) pos += unit.bytes;
            } else {
                pos += unit.bytes;
                if (unit.cells == 2) {
                    cell(c++).ch = unit.code;
                    cell(c++).ch = kWideTail;
                } else if (unit.cells == 1) {
                    cell(c++).ch = unit.code;
                }
            }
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
