// DrawLongView: one entry a row, the optional date, time, attribute and size
// fields first and the whole name last, cut at the row's end.
#include <algorithm>
#include <cstring>

#include "core/celltext.h"
#include "core/geometry.h"
#include "core/glyphs.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "dirmodel/dirlist.h"
#include "dirscreen/cellwriter.h"
#include "dirscreen/draw.h"
#include "dirscreen/entry_fields.h"
#include "dirscreen/namecell.h"
#include "dirscreen/typecolors.h"

namespace {

// A higher dirColumns shows fewer fields: 1 has date, time, attributes and size, 2 drops the
// attributes, 3 the time as well, 4 keeps only the size, and 5 leaves just the mark, arrow and
// name.
void DrawRow(const DirEntry* e, uint16_t row, int dirColumns) {
    if (IsSet(LinuxView)) {
        DrawLinuxRow(e, row);
        return;
    }
    const uint8_t attr = Settings.TextColor;
    // The row, never past its next-to-last column.
    CellWriter w{&LvbAt(row, 0), ScreenGeometry.Cols - 1, 0, attr};
    if (!e) {
        w.Blanks(w.end);
        return;
    }
    const bool dir = IsDirectoryEntry(e);
    const bool drive = IsDriveEntry(e);
    if (dirColumns <= 3) w.Put(' ', attr);
    if (drive) {
        // Blanks as wide as the fields a drive lacks, indexed by dirColumns: 8+7+6 = 21 for 1, 8+7
        // = 15 for 2, 6 for 3, none from 4 on. These must follow the widths in the other branch;
        // the clamp keeps the index inside the table.
        static const int kDriveGap[] = {0, 21, 15, 6, 0, 0};
        w.Blanks(kDriveGap[std::clamp(dirColumns, 1, 5)]);
    } else {
        char field[24];
        if (dirColumns <= 3) {
            DateText(e->find.fdateLastWrite, dirColumns <= 2, field, sizeof field);
            w.Text(field, dirColumns == 3 ? 6 : 8);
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
    if (dirColumns <= 4) {
        if (drive) {
            w.Text(" <drv> ", 7);
        } else if (dir) {
            w.Text(" <dir> ", 7);
        } else {
            char size[24];
            SizeText(e->find.cbFile, size, sizeof size);
            w.Text(size, 7, true);
        }
    }
    w.Put(' ', attr);
    if (e->marked & 1)
        w.Put(kCheckMark, static_cast<uint8_t>(attr | 0x80));
    else
        w.Put(' ', attr);
    // Remembered because NameWithMark may put the type mark over the arrow once the name is drawn.
    const int arrowCell = w.x;
    w.Put(dir ? (IsParentEntry(e) ? kUpArrow : kDownArrow) : ' ', attr);
    NameWithMark(w, e, arrowCell);
    if (w.x < w.end) w.Blanks(w.end - w.x);
}

}  // namespace

void DrawLongView() {
    const ScreenGeometryRecord& g = ScreenGeometry;
    const int dirColumns = Settings.DirColumns;
    const DirEntry* e = DirList.pageTop;
    // Runs over all text rows even after the list ends: e then stays null and DrawRow blanks the
    // rest.
    for (uint16_t row = 2; row < 2 + g.TextRows; ++row) {
        DrawRow(e, row, dirColumns);
        if (e) e = e->next;
    }
}

// pagePos counts from 1, so position 1 is screen row 2. A position past the last entry leaves e
// null and blanks that row.
void DrawLongRow(int32_t pagePos) {
    const DirEntry* e = DirList.pageTop;
    for (int32_t i = 1; i < pagePos && e; ++i) e = e->next;
    DrawRow(e, static_cast<uint16_t>(2 + pagePos - 1), Settings.DirColumns);
}
