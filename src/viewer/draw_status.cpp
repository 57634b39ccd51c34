// The footer row (position, column or percentage, file name) and the bottom
// row (disk space and file size) of the file screen.
#include "viewer/draw_status.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "core/celltext.h"
#include "core/geometry.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/diskspace.h"
#include "dirmodel/thousands.h"
#include "platform/console.h"
#include "viewer/draw.h"
#include "viewer/fileview.h"
#include "viewer/linecount.h"

std::string StatusText;
std::string BottomText;

namespace {

// Width of the position and column part of the footer when it was last
// written whole; a partial rewrite of another width would tear the file name.
size_t writtenWidth = 0;

void PadTo(std::string& s, size_t width) {
    if (s.size() < width) s.resize(width, ' ');
}

// Pads to width, or when the text already fills it, adds one blank so that
// the next field never runs into it.
void PadField(std::string& s, size_t width) { PadTo(s, s.size() < width ? width : s.size() + 1); }

// ASCII characters into the cell buffer (shown by the caller); with attr
// the cells take that colour too.
void PutChars(uint16_t row, const std::string& text, size_t length, const uint8_t* attr, uint16_t from = 0) {
    const uint16_t cols = ScreenGeometry.Cols;
    for (size_t c = 0; c < length && from + c < cols; ++c) {
        Cell& cell = LvbAt(row, static_cast<uint16_t>(from + c));
        cell.ch = static_cast<uint8_t>(text[c]);
        if (attr) cell.attr = *attr;
    }
}

// UTF-8 text from column from to the row's end, blanks after it.
void PutName(uint16_t row, uint16_t from, const char* text, const uint8_t* attr) {
    const uint16_t cols = ScreenGeometry.Cols;
    if (from >= cols) return;
    Cell cells[kMaxCols];
    const int width = cols - from;
    const int used = PutText(cells, width, text, attr ? *attr : 0);
    for (int c = 0; c < width; ++c) {
        Cell& cell = LvbAt(row, static_cast<uint16_t>(from + c));
        cell.ch = c < used ? cells[c].ch : U' ';
        if (attr) cell.attr = *attr;
    }
}

void WriteStatus(const std::string& prefix, bool keepRowColour) {
    const ScreenGeometryRecord& g = ScreenGeometry;
    StatusText = prefix;
    const bool whole = IsSet(ViewStatusRedraw) || prefix.size() != writtenWidth;
    if (whole) {
        StatusText += "File: ";
        const uint8_t* attr = keepRowColour ? nullptr : &Settings.BorderColor;
        PutChars(g.FooterRow, StatusText, StatusText.size(), attr);
        PutName(g.FooterRow, static_cast<uint16_t>(std::min<size_t>(StatusText.size(), g.Cols)), CurrentPath.longPath,
                attr);
        StatusText += CurrentPath.longPath;
        writtenWidth = prefix.size();
        ClearBit(ViewStatusRedraw);
        return;
    }
    PutChars(g.FooterRow, StatusText, prefix.size(), &Settings.BorderColor);
}

}  // namespace

std::string TextPosition() {
    char text[64];
    ResolveTopLine();
    if (FileView.TopLine == 0) {
        // Reached without counting (End before the count was final).
        std::snprintf(text, sizeof text, "?");
    } else if (CountIsFinal()) {
        std::snprintf(text, sizeof text, "%" PRIu64 " of %" PRIu64, FileView.TopLine, LineCount.load());
    } else {
        std::snprintf(text, sizeof text, "%" PRIu64, FileView.TopLine);
    }
    std::string s = text;
    PadField(s, kPositionWidth);
    return s;
}

void WriteTextStatus() {
    std::string prefix = TextPosition();
    const size_t positionWidth = prefix.size();
    char column[32];
    std::snprintf(column, sizeof column, "%" PRIu64, FileView.LeftColumn + 1);
    prefix += column;
    PadField(prefix, positionWidth + (kStatusWidth - kPositionWidth));
    WriteStatus(prefix, true);
}

void WriteHexStatus() {
    uint64_t percent = 100;
    const uint64_t last = FileView.LastOffset;
    if (last != 0) {
        __extension__ using Wide = unsigned __int128;
        const Wide p = static_cast<Wide>(FileView.HexTop) * 100 / last + 1;
        percent = p > 100 ? 100 : static_cast<uint64_t>(p);
    }
    char text[32];
    std::snprintf(text, sizeof text, "  %" PRIu64 "%%", percent);
    std::string prefix = text;
    PadField(prefix, kStatusWidth);
    WriteStatus(prefix, false);
}

void WriteBottomRow() {
    if (!BottomText.empty()) return;
    const ScreenGeometryRecord& g = ScreenGeometry;
    char space[kSpaceLineSize];
    BuildSpaceLine(space);
    char size[kThousandsSize];
    FormatThousands(size, FileView.FileSize);
    BottomText = space;
    BottomText += "  file ";
    BottomText += size;
    PadTo(BottomText, g.Cols);
    PutChars(static_cast<uint16_t>(g.Rows - 1), BottomText, g.Cols, &Settings.BorderColor);
}

void ForgetStatusWidth() { writtenWidth = 0; }

void DrawCountFooter() {
    WriteTextStatus();
    ShowRows(ScreenGeometry.FooterRow, ScreenGeometry.FooterRow);
}
