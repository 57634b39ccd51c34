// RenameEntry: a new name for the current entry, in the same directory.
#include <string>

#include "core/runstate.h"
#include "dirmodel/dirlist.h"
#include "fileops/entryops.h"
#include "fileops/opdialog.h"
#include "platform/files.h"
#include "screen/message.h"

namespace {

// The first character that has no place in a plain name decides the text.
// "/" separates directories on the host as "\" does in KALVO's paths, so it
// moves just as well.
const char* NameFault(const char* name) {
    for (const char* p = name; *p; ++p) {
        if (*p == '*' || *p == '?') return "New name may not contain wildcards";
        if (*p == ':' || *p == '\\' || *p == '/') return "Use Move to move to different directory";
    }
    return nullptr;
}

}  // namespace

int RenameEntry(DirEntry* entry) {
    if (!entry) return OpFailed;
    if (IsRefusedEntry(entry)) {
        ShowText("Current entry cannot be renamed", 0, Center | AutoClear);
        return OpFailed;
    }
    const char* name = entry->name;
    std::string oldName;
    CallName(name, &oldName);  // the guard lets only names that can be reached through
    char newName[kAnswerSize];
    if (!AskText("Rename " + Short(name) + " to >", newName, 255)) return OpFailed;
    if (const char* fault = NameFault(newName)) {
        ShowText(fault, 0, Center | AutoClear);
        return OpFailed;
    }
    const APIRET rc = DosMove(oldName.c_str(), newName);
    if (rc != NO_ERROR) {
        MessageSet("Unable rename %s to %s, ", Short(name).c_str(), Short(newName).c_str());
        AppendWords(rc, "DosMove");
        ShowMessage(MessageText, 0, Center | AutoClear | ClearText);
        return OpFailed;
    }
    ShowSuccess("Rename successful");
    SetBit(DirModified);
    return OpDone;
}
