// The Sort command: a new key string from the user, checked, kept and used;
// and the sort of the list on show with its messages.
#include <cstring>

#include "commands/sort.h"
#include "core/geometry.h"
#include "core/screenup.h"
#include "core/settings.h"
#include "dirmodel/pathtext.h"
#include "dirmodel/sort.h"
#include "screen/message.h"

namespace {

// Texts over 63 characters are cut to fit the box buffer. Without SortAutoClear the message is
// shown without AutoClear.
void ShowSortMessage(const char* text, int flags) {
    char box[64];
    strncpy(box, text, sizeof box - 1);
    box[sizeof box - 1] = '\0';
    ShowMessage(box, 0, static_cast<uint16_t>(Center | ((flags & SortAutoClear) ? AutoClear : 0)));
}

}  // namespace

void SortShownList(const char* keys, int flags) {
    // Decided before any message, so the wait text appears only when a sort really follows;
    // SortNone returns silently even with SortShowMessages.
    switch (SortNeeded(keys)) {
        case SortNone:
            return;
        case SortSingle:
            if (flags & SortShowMessages) ShowSortMessage("Nothing to sort", flags);
            return;
        case SortMany:
            break;
    }
    if (flags & SortShowMessages) ShowSortMessage("Sorting entries, please wait...", flags);
    SortDirList(keys);
    // The sort changes only the list, so the page is drawn afterwards, and only if a screen is up
    // that has a redrawArea.
    if ((flags & SortRedraw) && ScreenUp && ScreenUp->redrawArea) ScreenUp->redrawArea();
}

void SortCommand() {
    char answer[sizeof Settings.SortKeys + 8] = {};
    // A nonzero result leaves both the stored keys and the list as they were.
    if (PromptLine("Sort by: Kind Fname Ext Size Date Time Attr lowcase=asc,upcase=des>", answer,
                   static_cast<uint16_t>(ScreenGeometry.MessageRow + 1), sizeof Settings.SortKeys - 1, 1) != 0)
        return;
    // The whole answer is checked before anything is stored, so one bad letter keeps the old keys.
    for (const char* p = answer; *p; ++p) {
        if (kSortKeyLetters.find(*p) == std::string_view::npos) {
            MessageSet("Invalid character '%c' in sort key string \"%s\"", *p, answer);
            ShowMessage(MessageText, 0, Center | AutoClear | ClearText);
            return;
        }
    }
    CopyText(Settings.SortKeys, sizeof Settings.SortKeys, answer);
    // An empty answer passes the loop and replaces the stored keys, but starts no sort.
    if (!Settings.SortKeys[0]) return;
    SortShownList(Settings.SortKeys, SortShowMessages | SortAutoClear | SortRedraw);
}
