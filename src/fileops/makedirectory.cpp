// MakeDirectory: a new directory, named relative to the current one or with
// a drive and path of its own.
#include <string>

#include "core/runstate.h"
#include "fileops/entryops.h"
#include "fileops/opdialog.h"
#include "platform/files.h"
#include "screen/message.h"

int MakeDirectory() {
    char answer[kAnswerSize];
    if (!AskText("Create directory name>", answer, 256)) return OpFailed;
    std::string name;
    APIRET rc = AbsoluteTarget(answer, &name) ? DosCreateDir(name.c_str(), nullptr) : ERROR_FILENAME_EXCED_RANGE;
    if (name.empty()) name = answer;
    if (rc != NO_ERROR) {
        MessageSet("Unable to create %s, ", Short(name.c_str()).c_str());
        AppendWords(rc, "DosCreateDir");
        ShowMessage(MessageText, 0, Center | AutoClear | ClearText);
        return OpFailed;
    }
    ShowSuccess("Create directory successful");
    SetBit(DirModified);
    return OpDone;
}
