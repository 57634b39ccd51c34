// The process-wide ScreenGeometry and the Lvb pointer.
#include "core/geometry.h"

#include "platform/console.h"

ScreenGeometryRecord ScreenGeometry;
Cell* Lvb = nullptr;
uint32_t LvbLength = 0;

void SetGeometry(uint16_t cols, uint16_t rows) {
    ScreenGeometryRecord& g = ScreenGeometry;
    g.Rows = rows;
    g.Cols = cols;
    g.TextRows = static_cast<uint16_t>(rows > 4 ? rows - 4 : 0);
    g.LastCol = static_cast<uint16_t>(cols - 1);
    g.FooterRow = static_cast<uint16_t>(rows > 2 ? rows - 2 : 0);
    g.MessageRow = static_cast<uint16_t>(rows >= 2 ? rows / 2 - 1 : 0);
    g.ScreenBytes = static_cast<uint32_t>(rows) * cols * 2;
}

void AttachLvb() { VioGetBuf(&Lvb, &LvbLength); }

void ShowRows(uint16_t first, uint16_t last) {
    const uint32_t rowBytes = static_cast<uint32_t>(ScreenGeometry.Cols) * 2;
    VioShowBuf(first * rowBytes, (last - first + 1u) * rowBytes);
}

void ShowScreen() { VioShowBuf(0, ScreenGeometry.ScreenBytes); }
