// MoveLightBar: the cell left is drawn again (its name takes its colour
// back) and the cell reached takes the bar's attribute, so a move within a
// page costs two cells.
#include <algorithm>

#include "core/geometry.h"
#include "core/glyphs.h"
#include "core/settings.h"
#include "dirmodel/dirlist.h"
#include "dirscreen/draw.h"
#include "platform/console.h"

namespace {

void PaintCell(int32_t pagePos, uint8_t attr) {
    const ScreenGeometryRecord& g = ScreenGeometry;
    const DirListRecord& d = DirList;
    // A position left over from another layout has no cell on this page.
    if (g.TextRows == 0 || pagePos < 1 || pagePos > d.perPage) return;
    const int64_t width = ShortNameView() ? d.cellWidth : g.Cols + 1;
    const int64_t column = (pagePos - 1) / g.TextRows;
    const auto row = static_cast<uint16_t>(2 + (pagePos - 1) % g.TextRows);
    const int64_t left = column * width;
    if (left >= g.Cols) return;
    const auto shown = static_cast<uint16_t>(std::min<int64_t>(width, g.Cols - left));
    const auto painted = static_cast<uint16_t>(std::min<int64_t>(width - 1, shown));
    if (attr == Settings.TextColor && pagePos <= d.count - d.page * d.perPage) {
        // The entry's own cells, with the colours of its name.
        if (ShortNameView())
            DrawFatCell(pagePos);
        else
            DrawLongRow(pagePos);
    } else {
        for (uint16_t i = 0; i < painted; ++i) {
            Cell& cell = LvbAt(row, static_cast<uint16_t>(left + i));
            cell.attr = cell.ch == kCheckMark ? static_cast<uint8_t>(attr | 0x80) : attr;
        }
    }
    VioShowBuf((static_cast<uint32_t>(row) * g.Cols + static_cast<uint32_t>(left)) * 2, shown * 2u);
}

}  // namespace

void MoveLightBar() {
    PaintCell(DirList.prevPagePos, Settings.TextColor);
    PaintCell(DirList.pagePos, Settings.MarkColor);
}
