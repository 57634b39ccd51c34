// SetColumns: the column count and the page it puts the current entry on.
#include <algorithm>

#include "core/geometry.h"
#include "core/settings.h"
#include "dirmodel/dirlist.h"
#include "dirscreen/cursor.h"
#include "dirscreen/dirscreen.h"
#include "dirscreen/draw.h"

namespace {

// A column fits when its entry does: the separator after the last one may
// fall off the right edge. One column is shown however narrow the screen,
// cut at its edge.
int32_t FittingColumns(int32_t wanted, int32_t cellWidth, int32_t cols) {
    const int32_t fit = cellWidth > 0 ? (cols + 1) / cellWidth : wanted;
    return std::clamp<int32_t>(fit, 1, std::max<int32_t>(wanted, 1));
}

}  // namespace

void SetColumns(int n) {
    DirListRecord& d = DirList;
    Settings.DirColumns = static_cast<int16_t>(n);
    // The detail level stays n on a screen narrower than n columns of it;
    // only the columns that fit whole are laid out and paged.
    d.cellWidth = ColumnWidth(ShortNameView() ? n : 1);
    d.columns = ShortNameView() ? FittingColumns(n, d.cellWidth, ScreenGeometry.Cols) : 1;
    const int32_t perPage = d.columns * ScreenGeometry.TextRows;
    const int32_t newPerPage = perPage > 0 ? perPage : 1;
    const int32_t cursor = d.cursor > 0 ? d.cursor : 1;
    const int32_t page = (cursor - 1) / newPerPage;
    if (page != d.page || newPerPage != d.perPage) {
        d.perPage = newPerPage;
        d.page = page;
        DirEntry* top = EntryAt(page * newPerPage + 1);
        d.pageTop = top ? top : d.head;
        d.pagePos = cursor - page * newPerPage;
    }
}
