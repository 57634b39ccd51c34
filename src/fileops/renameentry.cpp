// RenameAction: a new name for the entry, in the same directory.
#include <string>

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

int RenameAction(const OpCall& call) {
    const char* newName = call.answer->text;
    if (const char* fault = NameFault(newName)) {
        ShowText(fault, 0, Center | AutoClear);
        return OpFailed;
    }
    const APIRET rc = DosMove(call.path, newName);
    if (rc != NO_ERROR) {
        MessageSet("Unable rename %s to %s, ", Short(call.name).c_str(), Short(newName).c_str());
        AppendWords(rc, "DosMove");
        return OpFailed;
    }
    return OpDone;
}
