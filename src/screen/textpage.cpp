// Writing a page of text lines over the whole screen.
#include "screen/textpage.h"

#include <algorithm>
#include <cstring>

#include "core/geometry.h"
#include "core/settings.h"
#include "platform/console.h"

void DrawTextPage(const char* const* lines, size_t count, uint16_t borderRows) {
    const ScreenGeometryRecord& g = ScreenGeometry;
    char row[kMaxCols];
    bool ended = false;
    for (uint16_t r = 0; r < g.Rows; ++r) {
        const uint8_t attr = r < borderRows ? Settings.BorderColor : Settings.TextColor;
        VioWrtNAttr(&attr, g.Cols, r, 0);
        const char* line = "";
        if (!ended && r < count) {
            ended = std::strcmp(lines[r], "%") == 0;
            if (!ended) line = lines[r];
        }
        const size_t length = std::min<size_t>(std::strlen(line), g.Cols);
        std::memset(row, ' ', g.Cols);
        std::memcpy(row, line, length);
        VioWrtCharStr(row, g.Cols, r, 0);
    }
    ShowScreen();
}
