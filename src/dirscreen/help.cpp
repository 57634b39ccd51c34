// The directory screen's help page.
#include <algorithm>
#include <cstring>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/settings.h"
#include "dirscreen/draw.h"
#include "dirscreen/help.h"
#include "platform/console.h"
#include "screen/pageover.h"
#include "screen/textpage.h"

namespace {

constexpr const char* kEndOfText = "%";

constexpr const char* kLines[] = {
    "                     KALVO v3.3 - Directory Screen Help",
    "",
    "  Arrows    Move entry lightbar           S       Sort directory menu",
    "  Pgup/pgdn Go to prev/next page          T       Change entry's attributes",
    "  Home/end  Go to first/last entry        X       Execute entry",
    "  Enter     View file or enter directory  Ins     Mark entry",
    "  Esc       Prev dir or clear locate str  Del     Unmark entry",
    "  F1        Help                          a-Ins   Mark all entries",
    "  F2        Enter/exit entry locate mode  a-Del   Unmark all entries",
    "  F10       End program                   Space   Toggle mark of entry and move",
    "  A         List archive file entry       a-Space Toggle mark of all entries",
    "  1-5 (alt) Number of directory columns   a-A     Change archive list action",
    "  C         Copy entry (to LPTn to print) a-B     Beep on/off",
    "  D         Delete entry                  a-C     Locate mode case sense on/off",
    "  E         Edit entry                    a-F     8.3 view on IFS (non-FAT) too",
    "  K         Make new directory            a-I     Directory history on/off",
    "  M         Move entry                    a-L     Loop dir list on/off",
    "  R         Rename entry                  a-O     Shell ($SHELL), exit returns",
    "  O         Touch entry                   a-R     Re-read directory",
    "  P         New file, dir or wildcard     a-V     Change video mode",
    "  MOUSE COMMANDS (Left button unless noted)",
    "  Click commands to execute         Double-click entry names to open",
    "  Click switches to toggle          Click up/down arrows to page scroll",
    "  Click entry names to highlight    Click [] prompt to select response",
    "                                    Click right button is same as escape",
    "  (Press a key to continue)",
    "",
    kEndOfText,
};
constexpr size_t kLineCount = sizeof kLines / sizeof kLines[0];

bool helpShown = false;

void DrawHelp() { DrawTextPage(kLines, kLineCount, 1); }

}  // namespace

void DirHelpScreen() {
    const PageOver page(DrawHelp);
    DrawHelp();
    helpShown = true;
    WaitForInput();
    helpShown = false;
}

bool DirHelpShown() { return helpShown; }
