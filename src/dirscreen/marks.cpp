// Marks for the batch commands: every entry but ".." and the drives can be
// marked; markedCount follows the marks.
#include "dirscreen/marks.h"

#include "dirmodel/dirlist.h"
#include "dirscreen/cursor.h"
#include "dirscreen/draw.h"
#include "dirscreen/entry_fields.h"
#include "screen/message.h"

namespace {

bool Markable(const DirEntry* e) { return !IsParentEntry(e) && !IsDriveEntry(e); }

// The count moves only when the mark really changes, so marking an entry twice counts it once.
void Apply(DirEntry* e, int mode) {
    const bool was = e->marked & 1;
    const bool now = mode == Mark ? true : mode == Unmark ? false : !was;
    if (now == was) return;
    // Only bit 0 is the mark; the other bits of the field are kept.
    e->marked = static_cast<uint8_t>(now ? (e->marked | 1) : (e->marked & ~1));
    DirList.markedCount += now ? 1 : -1;
}

}  // namespace

int MarkEntry(int mode, bool redraw, DirEntry* entry) {
    DirEntry* e = entry ? entry : CurrentEntry();
    if (!e || !Markable(e)) {
        char text[] = "Current entry cannot be marked";
        ShowMessage(text, 0, Center | AutoClear | ClearText);
        return 1;
    }
    Apply(e, mode);
    if (redraw) {
        DrawDirPage();
        MoveLightBar();
    }
    return 0;
}

void MarkAll(int mode) {
    // Mark and Unmark count afresh from zero in the loop, while a toggle needs the old count,
    // since Apply adjusts it entry by entry: with 5 markable entries and 2 marked, it goes from 2
    // to 3.
    if (mode != ToggleMark) DirList.markedCount = 0;
    for (DirEntry* e = DirList.head; e; e = e->next) {
        if (!Markable(e)) continue;
        if (mode == ToggleMark) {
            Apply(e, mode);
        } else {
            e->marked = static_cast<uint8_t>(mode == Mark ? (e->marked | 1) : (e->marked & ~1));
            if (mode == Mark) ++DirList.markedCount;
        }
    }
    DrawDirPage();
    MoveLightBar();
}
