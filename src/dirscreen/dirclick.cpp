// A button-1 click in the listing area: the clicked entry gets the light
// bar; a second click on it within 300 ms stands for Enter.
#include "core/geometry.h"
#include "core/runstate.h"
#include "dirmodel/dirlist.h"
#include "dirscreen/dirscreen.h"
#include "dirscreen/draw.h"
#include "dirscreen/help.h"
#include "dirscreen/locate.h"
#include "input/mouse_target.h"
#include "platform/keydecode.h"
#include "screen/message.h"

namespace {

constexpr uint32_t kDoubleClickMs = 300;

bool haveLastClick = false;
uint32_t lastClickMs = 0;

void NoteClick(uint32_t time) {
    haveLastClick = true;
    lastClickMs = time;
}

}  // namespace

bool DirEntryClick(const MOUEVENTINFO& event, KBDKEYINFO* key) {
    // Any click takes the help page down, as a key does.
    if (DirHelpShown()) {
        *key = MouseKey(0, 0, event.time);
        return true;
    }
    const DirListRecord& d = DirList;
    const ScreenGeometryRecord& g = ScreenGeometry;
    const int32_t width = ShortNameView() ? d.cellWidth : g.Cols + 1;
    const int32_t column = event.col / width;
    // Separators, the empty column right of a three-column layout's last
    // cell, and anything right of the last cell hit no entry.
    if (column >= d.columns || event.col % width == width - 1 || event.row < 2) {
        Beep();
        return false;
    }
    const int32_t p = event.row - 1 + column * g.TextRows;
    const int32_t left = d.count - d.page * d.perPage;
    const int32_t onPage = d.perPage < left ? d.perPage : left;
    if (p > onPage) {
        Beep();
        return false;
    }
    if (IsSet(LocateMode)) NoteLocateKey();
    if (p == d.pagePos) {
        const bool twice = haveLastClick && event.time - lastClickMs < kDoubleClickMs;
        NoteClick(event.time);
        if (!twice) return false;
        *key = MouseKey(SC_ENTER, 0, event.time);
        return true;
    }
    DirList.prevPagePos = d.pagePos;
    DirList.pagePos = p;
    DirList.cursor = d.page * d.perPage + p;
    MoveLightBar();
    NoteClick(event.time);
    return false;
}

void ResetDirClick() {
    haveLastClick = false;
    lastClickMs = 0;
}
