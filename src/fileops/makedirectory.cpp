// MakeDirectoryAction: a new directory, named relative to the current one or with
// a drive and path of its own.
#include <string>

#include "fileops/entryops.h"
#include "fileops/opdialog.h"
#include "platform/files.h"
#include "core/messagetext.h"

int MakeDirectoryAction(const OpCall& call) {
    const char* answer = call.answer->text;
    std::string name;
    APIRET rc = AbsoluteTarget(answer, &name) ? DosCreateDir(name.c_str(), nullptr) : ERROR_FILENAME_EXCED_RANGE;
    if (name.empty()) name = answer;
    if (rc != NO_ERROR) {
        MessageSet("Unable to create %s, ", Short(name.c_str()).c_str());
        AppendWords(rc, "DosCreateDir");
        return OpFailed;
    }
    return OpDone;
}
