// The directory screen's help page.
#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/keytable.h"
#include "core/settings.h"
#include "dirscreen/dirscreen.h"
#include "dirscreen/draw.h"
#include "dirscreen/help.h"
#include "platform/console.h"
#include "screen/pageover.h"
#include "screen/textpage.h"

namespace {

// Shows the help page until the next input arrives. The lines are put together once from the
// title, the key table and the mouse texts, then drawn from that stored copy. A flag is up only
// during the wait, for DirHelpShown to report.
constexpr const char* kEndOfText = "%";

constexpr const char* kTitle = "                     KALVO v3.3 - Directory Screen Help";
constexpr const char* kMouseLines[] = {
    "  MOUSE COMMANDS (Left button unless noted)",
    "  Click commands to execute         Double-click entry names to open",
    "  Click switches to toggle          Click up/down arrows to page scroll",
    "  Click entry names to highlight    Click [] prompt to select response",
    "  (Press a key to continue)         Click right button is same as escape",
    kEndOfText,
};

// The title, the keys from the screen's key table, then the mouse.
const std::vector<std::string>& Lines() {
    // Built on first use and kept for the whole run, which the pointers taken in DrawHelp rely on.
    static const std::vector<std::string> lines = HelpPage(kTitle, DirKeys, kMouseLines);
    return lines;
}

bool helpShown = false;

void DrawHelp() {
    std::vector<const char*> texts;
    // By reference: c_str() of a copy would dangle after each pass.
    for (const std::string& line : Lines()) texts.push_back(line.c_str());
    DrawTextPage(texts.data(), texts.size(), 1);
}

}  // namespace

void DirHelpScreen() {
    const PageOver page(DrawHelp);
    DrawHelp();
    helpShown = true;
    WaitForInput();
    helpShown = false;
}

bool DirHelpShown() { return helpShown; }
