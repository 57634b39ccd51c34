// The directory screen's frame: row colours, the header texts of both
// variants and the indicators.
#include <algorithm>
#include <cstring>

#include "core/geometry.h"
#include "core/glyphs.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "core/text.h"
#include "dirscreen/draw.h"
#include "dirscreen/locate.h"
#include "platform/console.h"
#include "screen/header.h"

namespace {


// Pads a header text to the row, as far as the buffer holds.
void PadHeader(char* text) {
    const size_t width = std::min<size_t>(ScreenGeometry.Cols, kHeaderSize - 1);
    PadRight(text, width, ' ');
}

// The page-up arrow in the last column of row 1.
void PutUpArrow(char* text) {
    if (ScreenGeometry.Cols <= kHeaderSize - 1) text[ScreenGeometry.Cols - 1] = kUpArrow;
}

void BuildHeaderTexts() {
    std::strcpy(DirHeader[0], "Arc aTtr Copy Del Edit eXec mKdir Move sPec Ren Sort tOuch        Opts:");
    PadHeader(DirHeader[0]);
    std::strcpy(DirHeader[1], "F1=Help F2=LocStart F10=Bye");
    PadHeader(DirHeader[1]);
    PutUpArrow(DirHeader[1]);

    LocateHeader[0][0] = '\0';
    PadRight(LocateHeader[0], 66, ' ');
    std::strcat(LocateHeader[0], "Opts:");
    PadHeader(LocateHeader[0]);
    // The key legends give way to the locate field on a narrow screen.
    const size_t field = LocateColumn() - 1;
    std::strcpy(LocateHeader[1], "F2=LocEnd F3=Resrch ESC=ClearStr");
    if (std::strlen(LocateHeader[1]) > field) LocateHeader[1][field] = '\0';
    PadRight(LocateHeader[1], field, ' ');
    std::strcat(LocateHeader[1], "><");
    PadHeader(LocateHeader[1]);
    PutUpArrow(LocateHeader[1]);
}

}  // namespace

bool ShortNameView() { return !IsSet(LinuxView) && (IsSet(FatDrive) || IsSet(IfsView)); }

void DrawDirHeaderRows() {
    DrawHeaderRow(0);
    DrawHeaderRow(1);
    const ScreenGeometryRecord& g = ScreenGeometry;
    // A row wider than the header buffers still gets its arrow.
    if (g.Cols > kHeaderSize - 1) {
        const Cell arrow{kUpArrow, Settings.BorderColor};
        VioWrtNCell(&arrow, 1, 1, g.LastCol);
    }
    if (IsSet(LocateMode)) ShowLocateText();
}

void DrawDirFrame() {
    const ScreenGeometryRecord& g = ScreenGeometry;
    VIOCURSORINFO cursor;
    VioGetCurType(&cursor);
    cursor.attr = 0xFFFF;
    VioSetCurType(&cursor);

    const uint8_t border = Settings.BorderColor;
    const uint8_t text = Settings.TextColor;
    const uint32_t cols = g.Cols;
    VioWrtNAttr(&border, static_cast<uint16_t>(std::min<uint32_t>(2 * cols, 0xFFFF)), 0, 0);
    const char blank = ' ';
    for (uint16_t row = 2; row <= g.FooterRow && row < g.Rows; ++row) VioWrtNChar(&blank, g.Cols, row, 0);
    for (uint16_t row = 2; row < g.FooterRow; ++row) VioWrtNAttr(&text, g.Cols, row, 0);
    for (uint16_t row = g.FooterRow; row < g.Rows; ++row) VioWrtNAttr(&border, g.Cols, row, 0);

    BuildHeaderTexts();
    UpdateIndicators();
    DrawDirHeaderRows();
}
