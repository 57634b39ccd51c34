// The process-wide ScreenGeometry and the Lvb pointer.
#include "core/geometry.h"

#include <atomic>

#include "platform/console.h"

ScreenGeometryRecord ScreenGeometry;
Cell* Lvb = nullptr;
uint32_t LvbLength = 0;

namespace {

// Columns in the high half, rows in the low: one word, so a reader never
// sees the columns of one size with the rows of another.
std::atomic<uint32_t> publishedSize{(80u << 16) | 25u};

// Field by field, so that the race detector sees every write to the shared
// record.
void Fill(ScreenGeometryRecord& g, uint16_t cols, uint16_t rows) {
    g.Rows = rows;
    g.Cols = cols;
    g.TextRows = static_cast<uint16_t>(rows > 4 ? rows - 4 : 0);
    g.LastCol = static_cast<uint16_t>(cols - 1);
    g.FooterRow = static_cast<uint16_t>(rows > 2 ? rows - 2 : 0);
    g.MessageRow = static_cast<uint16_t>(rows >= 2 ? rows / 2 - 1 : 0);
    g.ScreenBytes = static_cast<uint32_t>(rows) * cols * 2;
}

}  // namespace

void SetGeometry(uint16_t cols, uint16_t rows) {
    Fill(ScreenGeometry, cols, rows);
    publishedSize.store((static_cast<uint32_t>(cols) << 16) | rows);
}

ScreenGeometryRecord GeometrySnapshot() {
    const uint32_t size = publishedSize.load();
    ScreenGeometryRecord g;
    Fill(g, static_cast<uint16_t>(size >> 16), static_cast<uint16_t>(size & 0xFFFF));
    return g;
}

void AttachLvb() { VioGetBuf(&Lvb, &LvbLength); }

void ShowRows(uint16_t first, uint16_t last) {
    const uint32_t rowBytes = static_cast<uint32_t>(ScreenGeometry.Cols) * 2;
    VioShowBuf(first * rowBytes, (last - first + 1u) * rowBytes);
}

void ShowScreen() { VioShowBuf(0, ScreenGeometry.ScreenBytes); }
