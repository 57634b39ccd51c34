// DrawFatView: the 8.3 layout, one to five columns of fixed-width cells with
// base name, mark, extension and, the fewer the columns, the more fields.
#include <algorithm>
#include <cstring>

#include "core/celltext.h"
#include "core/geometry.h"
#include "core/glyphs.h"
#include "core/settings.h"
#include "dirmodel/dirlist.h"
#include "dirscreen/cellwriter.h"
#include "dirscreen/draw.h"
#include "dirscreen/entry_fields.h"
#include "dirscreen/typecolors.h"
#include "dirmodel/entrytype.h"
#include "platform/console.h"

namespace {

// Draws the listing as a grid of equal cells, filled down each column from the list at
// DirList.pageTop. BuildCell composes one entry in a local array, which the drawing functions copy
// to the screen buffer through LvbAt: DrawFatView for the whole page, DrawFatCell for one
// position. Both must choose width and separator alike, or a cell redrawn alone would differ from
// its neighbours.
constexpr int kCellMax = 64;

// One entry's cell (or a blank one for none) of width cells.
void BuildCell(const DirEntry* e, int dirColumns, bool separator, Cell* cells, int width) {
    const uint8_t attr = Settings.TextColor;
    for (int i = 0; i < width; ++i) cells[i] = Cell{' ', attr};
    if (e) {
        // The writer ends at width - 1, which keeps the last cell for the separator.
        CellWriter w{cells, width - 1, 0, attr};
        const bool dir = IsDirectoryEntry(e);
        const bool drive = IsDriveEntry(e);
        if (dir) w.Put(IsParentEntry(e) ? kUpArrow : kDownArrow, attr);
        std::string_view base, ext;
        ShortNameParts(e->name, &base, &ext);
        const uint8_t nameAttr = NameAttr(e, attr);
        w.Name(base, 8, nameAttr);
        if (e->marked & 1)
            w.Put(kCheckMark, static_cast<uint8_t>(attr | 0x80));
        else
            w.Put(' ', attr);
        w.Name(ext, 3, nameAttr);
        const int markCell = w.x;
        // Name, mark and extension take 8 + 1 + 3 cells and a directory's arrow one more, so "
        // <dir>" is 6 wide against 7 for a size: both end after 19 cells.
        if (dirColumns <= 4) {
            if (drive) {
                w.Text("  <drv>", 7);
            } else if (dir) {
                w.Text(" <dir>", 6);
            } else {
                char size[24];
                SizeText(e->find.cbFile, size, sizeof size);
                w.Text(size, 7, true);
            }
        }
        if (!drive) {
            char field[24];
            if (dirColumns <= 3) {
                // With this blank in front, "123199" fills 7 cells at three columns and "12-31-99"
                // fills 9 at one or two.
                field[0] = ' ';
                DateText(e->find.fdateLastWrite, dirColumns <= 2, field + 1, sizeof field - 1);
                w.Text(field, dirColumns == 3 ? 7 : 9);
            }
            if (dirColumns <= 2) {
                TimeText(e->find.ftimeLastWrite, field, sizeof field);
                w.Text(field, 7);
            }
            if (dirColumns == 1) {
                AttrText(e->find.attrFile, field, sizeof field);
                w.Text(field, 6);
            }
        }
        // The cell after the extension is blank in every column count: a
        // size keeps a blank in front of it, and "<dir>" too.
        const char mark = TypeMark(TypeOf(e));
        // Set after the fields, which would otherwise overwrite it.
        if (mark && markCell < w.end) cells[markCell] = Cell{static_cast<uint8_t>(mark), attr};
    }
    if (separator) cells[width - 1] = Cell{kColumnSeparator, attr};
}

}  // namespace

void DrawFatCell(int32_t pagePos) {
    const ScreenGeometryRecord& g = ScreenGeometry;
    const DirListRecord& d = DirList;
    const int dirColumns = Settings.DirColumns;
    // BuildCell writes up to cells[width - 1], so the width must stay within the array.
    const int width = std::clamp(static_cast<int>(d.cellWidth), 1, kCellMax);
    const DirEntry* e = d.pageTop;
    // A position past the last entry leaves e null and draws a blank cell.
    for (int32_t i = 1; i < pagePos && e; ++i) e = e->next;
    // Positions count from 1: with 20 text rows, position 23 is column 1, row 2 + 22 % 20 = 4.
    // TextRows must not be 0; PaintCell checks that before calling.
    const int32_t column = (pagePos - 1) / g.TextRows;
    const int left = static_cast<int>(column) * width;
    const auto row = static_cast<uint16_t>(2 + (pagePos - 1) % g.TextRows);
    Cell cells[kCellMax];
    BuildCell(e, dirColumns, !(dirColumns == 3 && column == 2), cells, width);
    for (int i = 0; i < width && left + i < g.Cols; ++i) LvbAt(row, static_cast<uint16_t>(left + i)) = cells[i];
}

void DrawFatView() {
    const ScreenGeometryRecord& g = ScreenGeometry;
    const DirListRecord& d = DirList;
    const int dirColumns = Settings.DirColumns;
    const int width = std::clamp(static_cast<int>(d.cellWidth), 1, kCellMax);
    const DirEntry* e = d.pageTop;
    Cell cells[kCellMax];
    for (int c = 0; c < d.columns; ++c) {
        const int left = c * width;
        const bool separator = !(dirColumns == 3 && c == 2);
        for (uint16_t row = 2; row < 2 + g.TextRows; ++row) {
            BuildCell(e, dirColumns, separator, cells, width);
            // The list runs on from the foot of one column to the top of the next; once it ends,
            // the remaining cells are drawn blank over the old ones.
            if (e) e = e->next;
            for (int i = 0; i < width && left + i < g.Cols; ++i) LvbAt(row, static_cast<uint16_t>(left + i)) = cells[i];
        }
    }
    if (dirColumns == 1) {
        // Nothing of a wider layout may stay right of the one cell.
        const int from = d.columns * width;
        if (from < g.Cols) {
            const Cell blank{' ', Settings.TextColor};
            for (uint16_t row = 2; row < 2 + g.TextRows; ++row)
                VioWrtNCell(&blank, static_cast<uint16_t>(g.Cols - from), row, static_cast<uint16_t>(from));
        }
    }
}
