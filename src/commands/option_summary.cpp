// The option summary screen: every option in one page, shown until a key or
// a click, then the caller's next screen.
#include "commands/option_summary.h"

#include <algorithm>
#include <cstring>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "platform/console.h"
#include "screen/pageover.h"
#include "screen/textpage.h"

namespace {

// One line per row from the top; "%" ends the page and blanks every row
// below it.
constexpr const char* kLines[] = {
    "  \xEC KALVO v3.3 - A Fullscreen Directory/File Viewing Program for Linux \xEC",
    "",
    "           Syntax:  kalvo [options] [--] [path | file...]  (wildcards valid)",
    "  OPTIONS",
    "  /1bf    Border b/f colors (0-F)       /Mn     Mouse-per-second rate (1-1000)",
    "  /2bf    Text b/f colors (0-F)         /Pn     Msg clear pause seconds (0-9)",
    "  /3bf    Marked text b/f colors (0-F)  /S[+-]  Case sensitive search",
    "  /B[+-]  Beep mode                     /Tn     Tab & LR scroll size (1-8)",
    "  /Dn     Number of dir columns (1-5)   /V[c,]r Number of video cols,rows",
    "  /F[+-]  8.3 view on IFS (non-FAT)     /W[+-]  Line wrap",
    "  /H[+-]  Dot entries shown (. key)     /Yn     Locate mode seconds (0-9);",
    "  /I[+-]  Directory history             /Z[+-]  Locate mode case sensitivity",
    "  /L[+-]  Loop directory menu",
    "  /N[+-]  Names coloured by LS_COLORS   /U[+-]  Linux view (ls -l) of entries",
    "  /An     Archive list file action - K=keep, D=delete, P=prompt",
    "",
    "  /Cext~pgm[~op1~optn~]  ext  = Arc extension, pgm = Arc pgm, opts = Arc options",
    "                         default pgms: unzip, tar, arj, lha, zoo, arc",
    "  /Efile[~op1~optn~]     Text editor and opts, default $VISUAL, $EDITOR or vi",
    "  /K[k|K][f|F][e|E][s|S][d|D][t|T][a|A]  Directory menu sort keys",
    "  /Xn      Execute program type     - 0, 1, 2 or 8; programs run in this",
    "                                      terminal, KALVO waiting or not",
    "  Any option may also be set in the KALVOFLAGS environment variable.",
    "",
    "  (Press a key to continue)",
    "%",
};
constexpr size_t kLineCount = sizeof kLines / sizeof kLines[0];

void DrawSummary() {
    DrawTextPage(kLines, kLineCount, 3);
}

}  // namespace

void OptionSummary(void (*followUp)()) {
    // A line count may go on meanwhile: what it draws waits while
    // UsageShown is set, and the page drawn after these shows the count.
    SetBit(UsageShown);
    {
        const PageOver page(DrawSummary);
        DrawSummary();
        WaitForInput();  // releases ScreenBusy while it waits
    }
    if (followUp) followUp();
    ClearBit(UsageShown);
}
