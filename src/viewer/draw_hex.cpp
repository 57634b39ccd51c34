// The hex view: 16 bytes a row, as the row's offset, the bytes in hex and
// the bytes as characters between two "*". Offsets take six digits, or as
// many as the file's largest offset needs; rows of files beyond 4 GiB move
// their bytes right to make room, taking the two blanks before the first
// "*" once the row would pass its 79 columns.
#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "core/geometry.h"
#include "core/runstate.h"
#include "viewer/draw.h"
#include "viewer/draw_status.h"
#include "viewer/fileview.h"
#include "viewer/window.h"

namespace {

constexpr int kStandardBytesColumn = 9;
constexpr int kGap = 2;  // blanks between the hex bytes and the first "*"

const char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

int HexOffsetDigits() {
    const uint64_t lastRow = FileView.LastOffset & ~uint64_t{15};
    int digits = 1;
    for (uint64_t v = lastRow >> 4; v != 0; v >>= 4) ++digits;
    return std::max(digits, 6);
}

int HexBytesColumn() { return std::max(kStandardBytesColumn, HexOffsetDigits() + 1); }

void DrawHexView() {
    if (IsSet(HexAlign)) {
        FileView.HexTop = (FileView.TextTop + 15) & ~uint64_t{15};
        ClearBit(HexAlign);
    }
    const ScreenGeometryRecord& g = ScreenGeometry;
    const int width = g.LastCol;  // columns 0 to LastCol - 1; the scroll bar is never written
    const int digits = HexOffsetDigits();
    const int bytesAt = HexBytesColumn();
    const int shift = bytesAt - kStandardBytesColumn;
    const int gap = std::max(0, kGap - std::max(0, shift - kGap));
    const int firstStar = bytesAt + 48 + gap;
    const uint64_t last = FileView.LastOffset;

    char line[128];
    for (uint16_t r = 0; r < g.TextRows; ++r) {
        const uint64_t offset = FileView.HexTop + 16 * static_cast<uint64_t>(r);
        const auto screenRow = static_cast<uint16_t>(2 + r);
        int used = 0;
        if (offset <= last && offset >= FileView.HexTop) {
            uint32_t present = 0;
            const uint8_t* bytes = ForwardSpan(offset, &present);
            present = std::min<uint32_t>(present, 16);
            std::fill(std::begin(line), std::end(line), ' ');
            std::snprintf(line, sizeof line, "%0*" PRIX64, digits, offset);
            line[digits] = ' ';
            for (uint32_t k = 0; k < present; ++k) {
                line[bytesAt + 3 * k] = kHexDigits[bytes[k] >> 4];
                line[bytesAt + 3 * k + 1] = kHexDigits[bytes[k] & 15];
            }
            line[bytesAt + 3 * 7 + 2] = present > 7 ? '-' : ' ';
            line[firstStar] = '*';
            line[firstStar + 17] = '*';
            used = firstStar + 18;
            for (int c = 0; c < width; ++c) {
                Cell& cell = LvbAt(screenRow, static_cast<uint16_t>(c));
                if (c > firstStar && c <= firstStar + static_cast<int>(present)) {
                    cell.ch = bytes[c - firstStar - 1];
                } else {
                    cell.ch = c < used ? static_cast<uint8_t>(line[c]) : ' ';
                }
            }
        } else {
            for (int c = 0; c < width; ++c) LvbAt(screenRow, static_cast<uint16_t>(c)).ch = ' ';
        }
    }

    WriteHexStatus();
    DrawScrollBar(true);
    WriteBottomRow();
    ShowRows(2, static_cast<uint16_t>(g.Rows - 1));
    ShowFrameMessage();
}
