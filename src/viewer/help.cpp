// The file screen's help page, the second page after the option summary.
#include <algorithm>
#include <cstring>

#include "core/celltext.h"
#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/settings.h"
#include "platform/console.h"
#include "screen/pageover.h"
#include "viewer/draw.h"

namespace {

// One line per screen row; "%" ends the page and blanks every row below it.
constexpr const char* kHelpLines[] = {
    "                        KALVO v3.3 - File Screen Help",
    "",
    "  Arrows    Up/down/right/left            G    Go to line number or offset",
    "  a-left    Go to column 1                P    New file, dir or wildcard",
    "  Pgup/pgdn Full screen up/down           Q    Quit to next wildcard file",
    "  Home/end  Top/bottom of file            a-B  Beep on/off",
    "  Esc/Enter Exit file                     a-C  Search case sense on/off",
    "  F1        Help                          a-H  Hex display on/off",
    "  F2        Search for text string        a-O  Shell ($SHELL), exit returns",
    "  F3        Search for text string again  a-T  Tabs on/off",
    "  F10       End program                   a-V  Change video mode",
    "  /         Case-sensitive search         a-W  Line wrapping on/off",
    "  \\         Case-insensitive search ",
    "",
    "  MOUSE COMMANDS (Left button unless noted)",
    "",
    "  Click commands to execute         Click scroll bar arrows to line scroll",
    "  Click switches to toggle          Click scroll bar to page scroll",
    "  Click text to place cursor        Double-click scroll bar arrows to go top/end",
    "                                    Click right button is same as escape",
    "",
    "  (Press a key to continue)",
    "",
    "%",
};
constexpr size_t kHelpCount = sizeof kHelpLines / sizeof kHelpLines[0];

void DrawHelp() {
    const ScreenGeometryRecord& g = ScreenGeometry;
    bool ended = false;
    for (uint16_t r = 0; r < g.Rows; ++r) {
        const char* line = "";
        if (!ended && r < kHelpCount) {
            ended = std::strcmp(kHelpLines[r], "%") == 0;
            if (!ended) line = kHelpLines[r];
        }
        // A line wider than the screen is cut at the row's end.
        WriteText(r, 0, g.Cols, line, r == 0 ? Settings.BorderColor : Settings.TextColor, true);
    }
    ShowScreen();
}

}  // namespace

void FileHelpScreen() {
    const PageOver page(DrawHelp);
    DrawHelp();
    WaitForInput();
}
