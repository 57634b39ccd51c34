// DrawLinuxRow: the Linux view's row, the fields of ls -l with sizes as -h
// gives them and long-iso stamps, then the mark and arrow cells and the name.
#include <string>

#include "core/geometry.h"

#include "core/glyphs.h"
#include "core/settings.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/entrytype.h"
#include "dirscreen/entry_fields.h"
#include "dirscreen/namecell.h"
#include "platform/dirscan.h"
#include "platform/owners.h"

namespace {

constexpr int kNameWidth = 8;  // owner and group, cut as the row must stay short

}  // namespace

// Fixed field widths keep the rows aligned: the mode starts in column 1, owner in 12, group in 21,
// size in 30, stamp in 36, mark in 53, arrow in 54 and the name in 55. A null entry blanks the
// row, wiping what was drawn there before.
void DrawLinuxRow(const DirEntry* e, uint16_t row) {
    const uint8_t attr = Settings.TextColor;
    CellWriter w{&LvbAt(row, 0), ScreenGeometry.Cols - 1, 0, attr};
    if (!e) {
        w.Blanks(w.end);
        return;
    }
    const bool drive = IsDriveEntry(e);
    const bool dir = IsDirectoryEntry(e);
    w.Put(' ', attr);
    if (drive) {
        // Stands in for mode, owner and group with their gaps, 10+1+8+1+8+1 = 29 cells, so "<drv>"
        // lands in the size column. A width changed in the other branch must change here too.
        w.Blanks(10 + 1 + kNameWidth + 1 + kNameWidth + 1);
        w.Text("<drv>", 5, true);
        w.Blanks(1 + 16);
    } else {
        char field[32];
        ModeText(e->find.mode, field);
        w.Text(field, 10);
        w.Put(' ', attr);
        w.Text(OwnerName(e->find.uid), kNameWidth);
        w.Put(' ', attr);
        w.Text(GroupName(e->find.gid), kNameWidth);
        w.Put(' ', attr);
        // A directory entry that is a link gets its size here, yet still an arrow below, which
        // depends on dir alone.
        if (dir && e->find.link == NotLink)
            w.Text("<dir>", 5, true);
        else {
            HumanSizeText(e->find.cbFile, field, sizeof field);
            w.Text(field, 5, true);
        }
        w.Put(' ', attr);
        LongIsoText(e->find.fdateLastWrite, e->find.ftimeLastWrite, field, sizeof field);
        w.Text(field, 16);
    }
    w.Put(' ', attr);
    if (e->marked & 1)
        w.Put(kCheckMark, static_cast<uint8_t>(attr | 0x80));
    else
        w.Put(' ', attr);
    const int arrowCell = w.x;
    w.Put(dir ? (IsParentEntry(e) ? kUpArrow : kDownArrow) : ' ', attr);
    NameWithMark(w, e, arrowCell);
    // The target takes only the cells the name left over; when none are left, the link is not even
    // read.
    if (e->find.link != NotLink && w.x < w.end) {
        char target[4096];
        const std::string where = std::string(CurrentPath.drive) + CurrentPath.dir;
        if (ReadLinkText(where.c_str(), e->name, target, sizeof target)) {
            w.Text(" -> ", 4);
            if (w.x < w.end) w.x += PutText(w.cells + w.x, w.end - w.x, target, attr);
        }
    }
    if (w.x < w.end) w.Blanks(w.end - w.x);
}
