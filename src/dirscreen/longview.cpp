// DrawLongView: one entry a row, the optional date, time, attribute and size
// fields first and the whole name last, cut at the row's end.
#include <algorithm>
#include <cstring>

#include "core/celltext.h"
#include "core/geometry.h"
#include "core/settings.h"
#include "dirmodel/dirlist.h"
#include "dirscreen/draw.h"
#include "dirscreen/entry_fields.h"

namespace {

constexpr uint8_t kParentArrow = 0x18;
constexpr uint8_t kDirArrow = 0x19;
constexpr uint8_t kCheckMark = 0xFB;

// Writes into one row, never past its next-to-last column.
struct RowWriter {
    uint16_t row;
    int end;  // first column not written
    int x = 0;
    uint8_t attr;
    void Put(uint8_t ch, uint8_t a) {
        if (x < end) LvbAt(row, static_cast<uint16_t>(x)) = Cell{ch, a};
        ++x;
    }
    void Text(const char* s, int fieldWidth, bool rightAlign = false) {
        PutField([this](uint8_t ch) { Put(ch, attr); }, s, fieldWidth, rightAlign);
    }
    void Blanks(int n) {
        for (int i = 0; i < n; ++i) Put(' ', attr);
    }
};

void DrawRow(const DirEntry* e, uint16_t row, int dirColumns) {
    const uint8_t attr = Settings.TextColor;
    RowWriter w{row, ScreenGeometry.Cols - 1, 0, attr};
    if (!e) {
        w.Blanks(w.end);
        return;
    }
    const bool dir = IsDirectoryEntry(e);
    const bool drive = IsDriveEntry(e);
    if (dirColumns <= 3) w.Put(' ', attr);
    if (drive) {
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
    w.Put(dir ? (IsParentEntry(e) ? kParentArrow : kDirArrow) : ' ', attr);
    if (w.x < w.end) w.x += PutText(&LvbAt(row, static_cast<uint16_t>(w.x)), w.end - w.x, e->name, attr);
    if (w.x < w.end) w.Blanks(w.end - w.x);
}

}  // namespace

void DrawLongView() {
    const ScreenGeometryRecord& g = ScreenGeometry;
    const int dirColumns = Settings.DirColumns;
    const DirEntry* e = DirList.pageTop;
    for (uint16_t row = 2; row < 2 + g.TextRows; ++row) {
        DrawRow(e, row, dirColumns);
        if (e) e = e->next;
    }
}
