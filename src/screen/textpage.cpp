// Writing a page of text lines over the whole screen.
#include "screen/textpage.h"

#include <cstring>

#include "core/celltext.h"
#include "core/geometry.h"
#include "core/settings.h"
#include "platform/console.h"

// Passes every screen row to WriteText, blank ones included, so nothing of the earlier page is
// left, and shows the result once at the end.
void DrawTextPage(const char* const* lines, size_t count, uint16_t borderRows) {
    const ScreenGeometryRecord& g = ScreenGeometry;
    bool ended = false;
    for (uint16_t r = 0; r < g.Rows; ++r) {
        const uint8_t attr = r < borderRows ? Settings.BorderColor : Settings.TextColor;
        const char* line = "";
        if (!ended && r < count) {
            // Once set, ended stays set, so entries after the "%" are never read.
            ended = std::strcmp(lines[r], "%") == 0;
            if (!ended) line = lines[r];
        }
        WriteText(r, 0, g.Cols, line, attr, true);
    }
    ShowScreen();
}
