// The Sort command: a new key string from the user, checked, kept and used.
#include "app/settings.h"
#include "dirmodel/pathtext.h"
#include "dirmodel/sort.h"
#include "screen/geometry.h"
#include "screen/message.h"

// Asks for a key string, checks every character, then stores it in Settings and sorts by it. A
// cancelled prompt or an invalid character returns before the copy, so the old keys stay in force.
void SortCommand() {
    char answer[sizeof Settings.SortKeys + 8] = {};
    if (PromptLine("Sort by: Kind Fname Ext Size Date Time Attr lowcase=asc,upcase=des>", answer,
                   static_cast<uint16_t>(ScreenGeometry.MessageRow + 1), sizeof Settings.SortKeys - 1, 1) != 0)
        return;
    for (const char* p = answer; *p; ++p) {
        if (kSortKeyLetters.find(*p) == std::string_view::npos) {
            MessageSet("Invalid character '%c' in sort key string \"%s\"", *p, answer);
            ShowMessage(MessageText, 0, Center | AutoClear | ClearText);
            return;
        }
    }
    CopyText(Settings.SortKeys, sizeof Settings.SortKeys, answer);
    // An empty answer has already replaced the stored keys here; the list just keeps its present
    // order.
    if (!Settings.SortKeys[0]) return;
    SortDirList(Settings.SortKeys, SortShowMessages | SortAutoClear | SortRedraw);
}
