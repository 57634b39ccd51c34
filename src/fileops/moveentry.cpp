// MoveAction: an entry moved into a target directory, which may be created on
// the way. A target that cannot be used stops a whole batch.
#include <string>

#include "core/runstate.h"
#include "dirmodel/location.h"
#include "fileops/entryops.h"
#include "fileops/opdialog.h"
#include "fileops/workprogress.h"
#include "platform/files.h"
#include "screen/message.h"

int MoveAction(const OpCall& call) {
    const char* answer = call.answer->text;
    std::string target;
    if (!AbsoluteTarget(answer, &target)) {
        MessageSet("Unable move %s to %s, ", Short(call.name).c_str(), Short(answer).c_str());
        AppendWords(ERROR_FILENAME_EXCED_RANGE, "DosMove");
        return OpStop;
    }
    const std::string shortTarget = Short(target.c_str());
    const int kind = QueryPathKind(target.c_str(), nullptr);
    MessageText[0] = '\0';  // the probe's own failure is no error
    if (kind == PathIsFile) {
        MessageSet("Move target is a file, not a directory.  Cannot move.");
        return OpStop;
    }
    if (kind == PathError) {
        if (!AskYes("Target directory " + shortTarget + " does not exist. Create? ([y]/[N])")) return OpStop;
        const APIRET rc = DosCreateDir(target.c_str(), nullptr);
        if (rc != NO_ERROR) {
            // Shown at once in both forms.
            MessageSet("Unable to create %s, ", shortTarget.c_str());
            AppendWords(rc, "DosCreateDir");
            ShowMessage(MessageText, 0, Center | AutoClear | ClearText);
            return OpStop;
        }
        SetBit(DirModified);  // the new directory may be one of those on show
    }

    std::string destination = target;
    if (destination.empty() || destination.back() != '\\') destination += '\\';
    destination += call.name;
    CopyWork work;
    BeginCopyWork(&work, "Moving", Short(call.name), shortTarget);
    const APIRET rc = DosMove(call.path, destination.c_str(), &work.hook);
    if (rc == ERROR_INTERRUPT) {
        // A move between file systems stopped half-way is undone whole.
        MessageSet("Move of %s stopped, nothing moved", Short(call.name).c_str());
        return OpInterrupted;
    }
    if (rc != NO_ERROR) {
        MessageSet("Unable move %s to %s, ", Short(call.name).c_str(), shortTarget.c_str());
        AppendWords(rc, "DosMove");
        return OpFailed;
    }
    return OpDone;
}
