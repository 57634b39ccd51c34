// The file screen's help page, the second page after the option summary.
#include <string>
#include <vector>

#include "core/celltext.h"
#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/keytable.h"
#include "core/settings.h"
#include "platform/console.h"
#include "screen/pageover.h"
#include "viewer/draw.h"
#include "viewer/viewer.h"

namespace {

constexpr const char* kTitle = "                        KALVO v3.3 - File Screen Help";
constexpr const char* kMouseLines[] = {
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

// One line per screen row, "%" ending the page: the title, the keys from the
// screen's key table, then the mouse.
const std::vector<std::string>& HelpLines() {
    static const std::vector<std::string> lines = HelpPage(kTitle, FileKeys, kMouseLines);
    return lines;
}

void DrawHelp() {
    const ScreenGeometryRecord& g = ScreenGeometry;
    const std::vector<std::string>& lines = HelpLines();
    bool ended = false;
    for (uint16_t r = 0; r < g.Rows; ++r) {
        const char* line = "";
        if (!ended && r < lines.size()) {
            ended = lines[r] == "%";
            if (!ended) line = lines[r].c_str();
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
