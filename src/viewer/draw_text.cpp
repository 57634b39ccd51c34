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
#include "viewer/linememo.h"
#include "viewer/linescan.h"
#include "viewer/moves.h"
#include "viewer/rows.h"
#include "viewer/textunits.h"
#include "viewer/window.h"

namespace {

// Bytes the rest of a cut line is scanned for its end before the line index,
// when complete, is asked where the next line starts.
constexpr uint64_t kSkipBudget = uint64_t{1} << 20;

enum class Skip { Reached, LineEnd, FileEnd };

// Passes the first columns of the line that starts at lineStart, counted in
// cells (a tab to the next stop when tabs expand), from where the last walk
// over it got to; stops early at a line end (left at *pos) or at the end of
// the file. *reached gets the column where the shown part begins: past
// columns when a wide character or a tab crosses the left edge. A long walk
// leaves marks to start from next time.
Skip SkipColumns(uint64_t lineStart, uint64_t* pos, uint64_t columns, bool expand, uint16_t tab, uint64_t* reached) {
    const ColumnMark from = MarkAtColumn(lineStart, columns);
    uint64_t col = from.col;
    uint64_t p = from.pos;
    uint64_t nextMark = p + kColumnMarkEvery;
    const uint64_t last = FileView.LastOffset;
    while (col < columns) {
        if (p > last) {
            *pos = p;
            *reached = col;
            return Skip::FileEnd;
        }
        if (p >= nextMark) {
            RememberColumn(lineStart, ColumnMark{p, col});
            nextMark = p + kColumnMarkEvery;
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
            // A unit beyond ASCII, or at the span's end, may reach into the
            // next block: it is taken whole.
            const ColumnStep step = ColumnStepAt(p + i, span + i, len - i, col, expand, tab);
            col += step.cells;
            i += step.bytes;
        }
        p += i;
    }
    *pos = p;
    *reached = col;
    if (p > last) return Skip::FileEnd;
    RememberColumn(lineStart, ColumnMark{p, col});
    return Skip::Reached;
}

// Past the line end at pos (CR LF as one).
uint64_t PastLineEnd(uint64_t pos) {
    if (ByteAt(pos) == kCR && pos < FileView.LastOffset && ByteAt(pos + 1) == kLF) return pos + 2;
    return pos + 1;
}

// The start of the line after the one that starts at lineStart (line number
// line, 0 when not known), looking from pos on; LastOffset + 1 when there is
// none. Where a long line ends is remembered.
uint64_t NextLineFrom(uint64_t lineStart, uint64_t pos, uint64_t line) {
    const uint64_t end = FileView.LastOffset + 1;
    uint64_t next = 0;
    if (RememberedNextLine(lineStart, &next)) return next;
    uint64_t at = 0;
    if (FindLineEnd(pos, pos + kSkipBudget, &at)) {
        next = PastLineEnd(at);
    } else if (line != 0 && IndexComplete() && pos + kSkipBudget < end && IndexedLineStart(line + 1, &next)) {
        // The count has been past this line: its mark is nearer than the line's end.
    } else {
        next = FindLineEnd(pos + kSkipBudget, end, &at) ? PastLineEnd(at) : end;
    }
    if (next >= lineStart + kMemoFrom) RememberNextLine(lineStart, next);
    return next;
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

    uint64_t lineStart = FileView.TextTop;
    uint64_t pos = TopRowStart();  // a row inside the top line when wrapped through
    uint64_t line = FileView.TopLine;  // the line on this row when lines are cut, 0 when not known
    uint16_t row = 0;
    uint16_t c = 0;
    bool atLineStart = pos == lineStart;

    auto cell = [&](uint16_t col) -> Cell& { return LvbAt(static_cast<uint16_t>(2 + row), col); };
    auto endRow = [&] {
        for (; c < width; ++c) cell(c).ch = ' ';
        ++row;
        c = 0;
    };

    while (row < rows && pos <= last) {
        if (atLineStart && c == 0 && left > 0) {
            uint64_t reached = 0;
            const Skip s = SkipColumns(lineStart, &pos, left, expand, tab, &reached);
            if (s == Skip::FileEnd) break;
            if (s == Skip::LineEnd) {
                // The line ends in the part scrolled away: its row stays blank.
                pos = PastLineEnd(pos);
                lineStart = pos;
                endRow();
                if (line) ++line;
                continue;
            }
            // The cells of a character cut by the left edge stay blank, so
            // every column shows what stands in it.
            for (; c < reached - left && c < width; ++c) cell(c).ch = ' ';
        }
        atLineStart = false;
        uint32_t len = 0;
        const uint8_t* span = ForwardSpan(pos, &len);
        const uint8_t b = span[0];
        if (IsLineEndByte(b)) {
            pos = PastLineEnd(pos);
            lineStart = pos;
            endRow();
            atLineStart = true;
            if (line) ++line;
            continue;
        }
        if (b == kTab && expand) {
            ++pos;
            const auto stop = static_cast<uint16_t>(std::min<uint32_t>((c / tab + 1u) * tab, width));
            for (; c < stop; ++c) cell(c).ch = ' ';
        } else if (b >= 0x20 && b < 0x7F && len > 1 && span[1] < 0x80) {
            // Printable ASCII with no mark after it: the byte is its own
            // cell code (a control is a stand-in).
            ++pos;
            cell(c++).ch = b;
        } else {
            TextUnit unit = FileUnitAt(pos, span, len);
            // An empty file reads as one NUL, which is no byte of the file:
            // its cell is a blank, not a stand-in.
            if (FileView.FileSize == 0) unit.code = 0;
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
        pos = NextLineFrom(lineStart, pos, line);
        lineStart = pos;
        ++row;
        c = 0;
        atLineStart = true;
        if (line) ++line;
    }
    // After the file's last byte the area is blank.
    while (row < rows) endRow();

    WriteTextStatus();
    DrawScrollBar(true);
    WriteBottomRow();
    ShowRows(2, static_cast<uint16_t>(g.Rows - 1));
    ShowFrameMessage();
}
