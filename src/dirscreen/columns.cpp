// SetColumns: the column count and the page it puts the current entry on.
#include "core/geometry.h"
#include "core/settings.h"
#include "dirmodel/dirlist.h"
#include "dirscreen/cursor.h"
#include "dirscreen/dirscreen.h"
#include "dirscreen/draw.h"

void SetColumns(int n) {
    DirListRecord& d = DirList;
    Settings.DirColumns = static_cast<int16_t>(n);
    d.columns = ShortNameView() ? n : 1;
    d.cellWidth = ColumnWidth(d.columns);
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
