// NameWithMark: the name cells of the one-entry-a-row views.
#include "dirscreen/namecell.h"

#include "core/celltext.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/entrytype.h"
#include "dirscreen/typecolors.h"

void NameWithMark(CellWriter& w, const DirEntry* e, int arrowCell) {
    if (w.x >= w.end) return;
    const int room = w.end - w.x;
    const int used = PutText(w.cells + w.x, room, e->name, NameAttr(e, w.attr));
    const char mark = TypeMark(TypeOf(e));
    // True only if the name was not cut and a cell is left for the mark: a 20-cell name needs room
    // for 21. Otherwise the mark replaces the arrow, or is dropped when arrowCell is out of range.
    const bool whole = used < room && TextCells(e->name) == used;
    w.x += used;
    if (!mark) return;
    if (whole)
        w.Put(static_cast<uint8_t>(mark), w.attr);
    else if (arrowCell >= 0 && arrowCell < w.end)
        w.cells[arrowCell] = Cell{static_cast<uint8_t>(mark), w.attr};
}
