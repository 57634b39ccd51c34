// The eight light-bar moves, with wrap-around at the ends of the list when
// LoopMenu is on and the boundary beep otherwise.
#include "dirscreen/cursor.h"

#include "core/geometry.h"
#include "core/runstate.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/entryinfo.h"
#include "dirscreen/draw.h"
#include "screen/message.h"

namespace {

// The moves share this record and keep an order: pageTop and page first, then SetPagePos, which
// derives cursor from page, then DrawDirPage if the page changed, and MoveLightBar last.
DirListRecord& d = DirList;

// Stops at the last entry when fewer than n follow, so the result is null only for a null e.
DirEntry* Advance(DirEntry* e, int32_t n) {
    while (e && n-- > 0 && e->next) e = e->next;
    return e;
}

DirEntry* Back(DirEntry* e, int32_t n) {
    while (e && n-- > 0 && e->prev) e = e->prev;
    return e;
}

int32_t TopIndex() { return d.pageTop ? d.pageTop->index : 1; }

// Keeps the old position in prevPagePos, where MoveLightBar takes the bar off. With page 2,
// perPage 40 and pagePos 20 the cursor becomes 100.
void SetPagePos(int32_t pagePos) {
    d.prevPagePos = d.pagePos;
    d.pagePos = pagePos;
    d.cursor = d.page * d.perPage + d.pagePos;
}

void WrapOr(void (*move)()) {
    if (IsSet(LoopMenu))
        move();
    else
        BoundaryBeep();
}

// At least 1, because CursorRight divides by it.
int32_t TextRows() { return ScreenGeometry.TextRows > 0 ? ScreenGeometry.TextRows : 1; }

}  // namespace

// Relies on index rising along the list: the walk ends at the first entry not below the one
// wanted.
DirEntry* EntryAt(int32_t index) {
    DirEntry* e = DirList.head;
    while (e && e->index < index) e = e->next;
    return e && e->index == index ? e : nullptr;
}

// Starts at pageTop to spare the walk from head; null when no entry has the cursor's index.
DirEntry* CurrentEntry() {
    DirEntry* e = DirList.pageTop ? DirList.pageTop : DirList.head;
    while (e && e->index < DirList.cursor) e = e->next;
    if (!e || e->index != DirList.cursor) return nullptr;
    // The commands read the entry's fields.
    SettleEntry(e);
    return e;
}

void CursorHome() {
    if (d.count == 0) return;
    if (TopIndex() == 1 && d.pagePos == 1) {
        BoundaryBeep();
        return;
    }
    // Must be read before page is reset below.
    const bool pageChanged = d.page != 0;
    d.pageTop = d.head;
    d.page = 0;
    SetPagePos(1);
    if (pageChanged) DrawDirPage();
    MoveLightBar();
}

void CursorEnd() {
    if (d.count == 0) return;
    if (TopIndex() + d.pagePos - 1 == d.count) {
        BoundaryBeep();
        return;
    }
    const int32_t oldPage = d.page;
    // Steps by whole pages while another one begins inside the list. With 100 entries and 40 per
    // page the top goes 1, 41, 81, and pagePos becomes 100 - 80 = 20.
    while (d.pageTop && TopIndex() + d.perPage <= d.count) {
        d.pageTop = Advance(d.pageTop, d.perPage);
        ++d.page;
    }
    SetPagePos(d.count - d.page * d.perPage);
    if (d.page != oldPage) DrawDirPage();
    MoveLightBar();
}

void CursorPageUp() {
    if (d.count == 0) return;
    if (TopIndex() - d.perPage >= 1) {
        d.pageTop = Back(d.pageTop, d.perPage);
        --d.page;
        SetPagePos(1);
        DrawDirPage();
        MoveLightBar();
    } else if (d.cursor == 1) {
        WrapOr(CursorEnd);
    } else {
        CursorHome();
    }
}

void CursorPageDown() {
    if (d.count == 0) return;
    // True for a partly filled next page too; on the last page the bar goes to the last entry
    // first and wraps only from there.
    if (TopIndex() + d.perPage <= d.count) {
        d.pageTop = Advance(d.pageTop, d.perPage);
        ++d.page;
        SetPagePos(1);
        DrawDirPage();
        MoveLightBar();
    } else if (d.cursor == d.count) {
        WrapOr(CursorHome);
    } else {
        CursorEnd();
    }
}

void CursorUp() {
    if (d.count == 0) return;
    if (d.cursor == 1) {
        WrapOr(CursorEnd);
        return;
    }
    if (d.pagePos == 1) {
        d.pageTop = Back(d.pageTop, d.perPage);
        --d.page;
        // The page before is always full, so its last position holds an entry.
        SetPagePos(d.perPage);
        DrawDirPage();
    } else {
        SetPagePos(d.pagePos - 1);
    }
    MoveLightBar();
}

void CursorDown() {
    if (d.count == 0) return;
    if (d.cursor == d.count) {
        WrapOr(CursorHome);
        return;
    }
    if (d.pagePos == d.perPage) {
        d.pageTop = Advance(d.pageTop, d.perPage);
        ++d.page;
        SetPagePos(1);
        DrawDirPage();
    } else {
        SetPagePos(d.pagePos + 1);
    }
    MoveLightBar();
}

void CursorLeft() {
    // Entries run down each column, so the neighbour to the left is TextRows positions back; from
    // the first column the bar moves up one entry instead.
    const int32_t p = d.pagePos - TextRows();
    if (p < 1) {
        CursorUp();
        return;
    }
    SetPagePos(p);
    MoveLightBar();
}

void CursorRight() {
    const int32_t rows = TextRows();
    const int32_t p = d.pagePos + rows;
    if (d.page * d.perPage + p <= d.count && p <= d.perPage) {
        SetPagePos(p);
        MoveLightBar();
        return;
    }
    // Columns count from 0. With 20 rows, 50 entries and 60 per page, cursor 35 is in column 1 and
    // the last entry in column 2; position 55 is empty, so the bar lands on 50.
    const bool lastFilledColumn = (d.cursor - 1) / rows >= (d.count - 1) / rows;
    const bool lastPageColumn = (d.pagePos - 1) / rows >= d.columns - 1;
    if (lastFilledColumn || lastPageColumn) {
        CursorDown();
        return;
    }
    // A remainder of 0 means that the last page is full.
    const int32_t last = d.count % d.perPage;
    SetPagePos(last != 0 ? last : d.perPage);
    MoveLightBar();
}
