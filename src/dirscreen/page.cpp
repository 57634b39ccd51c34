// DrawDirPage: the listing of the page on show, the status row with the page
// number, file-system kind and directory, and the space row.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/celltext.h"
#include "core/geometry.h"
#include "core/glyphs.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "core/text.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/diskspace.h"
#include "dirmodel/entryinfo.h"
#include "dirmodel/thousands.h"
#include "dirscreen/draw.h"
#include "platform/cellchar.h"
#include "platform/console.h"
#include "screen/message.h"

namespace {


// Writes text as a footer row: cut or padded to all columns but the last,
// which holds last.
void WriteFooterRow(const char* text, uint16_t row, char last) {
    const uint16_t cols = ScreenGeometry.Cols;
    WriteText(row, 0, cols - 1, text, Settings.BorderColor, true);
    LvbAt(row, static_cast<uint16_t>(cols - 1)) = Cell{static_cast<uint8_t>(last), Settings.BorderColor};
}

// Pads text to the column where its next field starts; a text that
// already reaches it gets one blank, so that fields never touch.
void PadField(char* text, size_t column) {
    if (std::strlen(text) >= column) {
        std::strcat(text, " ");
    } else {
        PadRight(text, column, ' ');
    }
}

void DrawStatusRow() {
    const DirListRecord& d = DirList;
    const int32_t perPage = d.perPage > 0 ? d.perPage : 1;
    const int32_t pages = d.count / perPage + (d.count % perPage ? 1 : 0);
    char text[kLongPathSize + 80];
    std::snprintf(text, sizeof text, "Page: %d of %d", static_cast<int>(d.page + 1), static_cast<int>(pages));
    PadField(text, 17);
    std::strcat(text, IsSet(FatDrive) ? "FAT" : "IFS");
    PadField(text, 22);
    std::strcat(text, "Dir : ");
    std::strcat(text, CurrentPath.longPath);
    WriteFooterRow(text, ScreenGeometry.FooterRow, kDownArrow);
    // The dot entries left out are said at the row's end, over the path's
    // end when the row is too narrow for both: the user must know the list
    // is not the whole directory.
    if (d.hiddenCount > 0) {
        char note[40];
        std::snprintf(note, sizeof note, " %d hidden ", static_cast<int>(d.hiddenCount));
        const size_t length = std::strlen(note);
        const uint16_t cols = ScreenGeometry.Cols;
        if (cols > length + 1) {
            const auto at = static_cast<uint16_t>(cols - 1 - length);
            const uint16_t row = ScreenGeometry.FooterRow;
            // A wide character cut in two loses its left half too.
            if (at > 0 && LvbAt(row, at).ch == kWideTail) LvbAt(row, at - 1).ch = ' ';
            WriteText(row, at, static_cast<uint16_t>(length), note, Settings.BorderColor, true);
        }
    }
}

// While the sizes of a large directory are still being read, "..." stands
// for its file total (DrawDirTotals puts the figure in once all are in).
void DrawSpaceRow() {
    char text[kSpaceLineSize + kThousandsSize + 16];
    BuildSpaceLine(text);
    char total[kThousandsSize] = "...";
    if (EntriesSettled()) FormatThousands(total, TotalFileBytes());
    std::strcat(text, "   dir ");
    std::strcat(text, total);
    WriteFooterRow(text, static_cast<uint16_t>(ScreenGeometry.Rows - 1), ' ');
}

}  // namespace

void DrawDirTotals() {
    const ScreenGeometryRecord& g = ScreenGeometry;
    if (g.Rows < 4 || g.Cols < 2) return;
    DrawSpaceRow();
    const uint32_t rowBytes = 2u * g.Cols;
    VioShowBuf(rowBytes * (g.Rows - 1u), rowBytes);
}

void DrawDirPage() {
    const ScreenGeometryRecord& g = ScreenGeometry;
    if (g.Rows < 4 || g.Cols < 2) return;
    SettleEntries(DirList.pageTop, DirList.perPage);
    if (ShortNameView())
        DrawFatView();
    else
        DrawLongView();
    RefreshPathAbbreviations();
    DrawStatusRow();
    DrawSpaceRow();
    const uint32_t rowBytes = 2u * g.Cols;
    VioShowBuf(rowBytes, g.ScreenBytes - rowBytes);
    if (MessageText[0] != '\0') ShowMessage(MessageText, 0, Center | AutoClear | ClearText);
}
