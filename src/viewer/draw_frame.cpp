// The file screen's frame: header rows, the emptied area, the scroll bar.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/geometry.h"
#include "core/glyphs.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "core/text.h"
#include "input/mouse.h"
#include "platform/console.h"
#include "screen/header.h"
#include "screen/message.h"
#include "viewer/draw.h"
#include "viewer/draw_status.h"
#include "viewer/fileview.h"
#include "viewer/linecount.h"

namespace {

constexpr uint8_t kThumbColor = 0x7F;
constexpr uint16_t kFirstTrackRow = 3;

bool messageAfterArea = false;

void PutGlyph(char glyph, uint8_t attr, uint16_t row) {
    Cell& cell = LvbAt(row, ScreenGeometry.LastCol);
    cell.ch = static_cast<uint8_t>(glyph);
    cell.attr = attr;
}

void HideCursor() {
    VIOCURSORINFO cursor;
    VioGetCurType(&cursor);
    cursor.attr = 0xFFFF;
    VioSetCurType(&cursor);
}

// Header text of a row: the words, then blanks up to the width (as far as
// the buffer reaches; the row is blanked to its end when drawn).
void SetHeader(char* text, const char* words) {
    std::snprintf(text, kHeaderSize, "%s", words);
    const size_t width = std::min<size_t>(ScreenGeometry.Cols, kHeaderSize - 1);
    PadRight(text, width, ' ');
}

// The arrows, the track and the thumb at the top of it, into the cell buffer.
void PaintScrollBar() {
    const ScreenGeometryRecord& g = ScreenGeometry;
    const uint8_t border = Settings.BorderColor;
    PutGlyph(kUpArrow, border, 2);
    for (uint16_t r = kFirstTrackRow; r <= g.TextRows; ++r) PutGlyph(kScrollTrack, border, r);
    PutGlyph(kDownArrow, border, static_cast<uint16_t>(g.TextRows + 1));
    if (g.TextRows >= kFirstTrackRow) PutGlyph(kScrollThumb, kThumbColor, kFirstTrackRow);
    ThumbRow.store(kFirstTrackRow);
}

}  // namespace

void DrawViewerFrame() {
    const ScreenGeometryRecord& g = ScreenGeometry;
    HideCursor();
    // The whole frame goes into the cell buffer and is shown at once.
    for (uint16_t r = 0; r < g.Rows; ++r) {
        for (uint16_t c = 0; c < g.Cols; ++c) {
            Cell& cell = LvbAt(r, c);
            if (r >= 2) cell.ch = ' ';
            if (r < 2 || r == g.FooterRow) cell.attr = Settings.BorderColor;
            if (r >= 2 && r < 2 + g.TextRows) cell.attr = Settings.TextColor;
        }
    }
    SetBit(ViewStatusRedraw);
    ForgetStatusWidth();

    char row0[kHeaderSize];
    std::snprintf(row0, sizeof row0, "%s", "Goto sPec Quit \\ /");
    PadRight(row0, 66, ' ');
    std::strcat(row0, "Opts:");
    SetHeader(FileHeader[0], row0);
    SetHeader(FileHeader[1], "F1=Help F2=Srch F3=Resrch F10=Bye");

    UpdateIndicators();
    PaintScrollBar();
    ShowScreen();
    DrawHeaderRow(0);
    DrawHeaderRow(1);
    // The text or hex area is drawn next and would cover the box at once:
    // a waiting message is shown once that area is on screen.
    messageAfterArea = MessageText[0] != '\0';
    BottomText.clear();
}

void ShowFrameMessage() {
    if (!messageAfterArea) return;
    messageAfterArea = false;
    ShowMessage(MessageText, 0, Center | AutoClear | ClearText);
}

void DrawScrollBar(bool update) {
    const ScreenGeometryRecord& g = ScreenGeometry;
    if (!update) {
        PaintScrollBar();
        ShowRows(2, static_cast<uint16_t>(g.TextRows + 1));
        return;
    }
    const uint16_t lastTrack = g.TextRows;  // the track runs from row 3 to row TextRows
    if (lastTrack < kFirstTrackRow || !CountIsFinal()) return;
    uint64_t pos = 0;
    uint64_t total = 0;
    if (IsSet(HexMode)) {
        pos = FileView.HexTop;
        total = FileView.LastOffset;
    } else {
        ResolveTopLine();
        pos = FileView.TopLine ? FileView.TopLine - 1 : 0;
        total = LineCount.load();
    }
    if (total == 0) total = 1;
    const float ratio = static_cast<float>(total) / static_cast<float>(g.TextRows - 2);
    const float at = static_cast<float>(pos) / ratio;
    uint16_t row = lastTrack;
    if (at < static_cast<float>(lastTrack - kFirstTrackRow)) row = static_cast<uint16_t>(kFirstTrackRow + static_cast<uint16_t>(at));
    const uint16_t old = ThumbRow.load();
    if (row == old) return;
    uint16_t first = row;
    uint16_t last = row;
    if (old >= kFirstTrackRow && old <= lastTrack) {
        PutGlyph(kScrollTrack, Settings.BorderColor, old);
        first = std::min(first, old);
        last = std::max(last, old);
    }
    PutGlyph(kScrollThumb, kThumbColor, row);
    ThumbRow.store(row);
    ShowRows(first, last);
}
