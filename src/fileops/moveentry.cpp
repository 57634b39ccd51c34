// MoveEntry: an entry moved into a target directory, which may be created on
// the way. A target that cannot be used stops a whole batch.
#include <cstring>
#include <string>

#include "core/runstate.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/location.h"
#include "fileops/entryops.h"
#include "fileops/opdialog.h"
#include "fileops/workprogress.h"
#include "platform/files.h"
#include "screen/message.h"

namespace {

int Move(const char* name, const char* answer, bool batch) {
    std::string source;
    if (!CallName(name, &source)) {
        RefuseEntry("Current entry cannot be moved", batch);
        return OpFailed;
    }
    std::string target;
    if (!AbsoluteTarget(answer, &target)) {
        MessageSet("Unable move %s to %s, ", Short(name).c_str(), Short(answer).c_str());
        AppendWords(ERROR_FILENAME_EXCED_RANGE, "DosMove");
        ReportFailure(batch);
        return OpStop;
    }
    const std::string shortTarget = Short(target.c_str());
    const int kind = QueryPathKind(target.c_str(), nullptr);
    MessageText[0] = '\0';  // the probe's own failure is no error
    if (kind == PathIsFile) {
        MessageSet("Move target is a file, not a directory.  Cannot move.");
        ReportFailure(batch);
        return OpStop;
    }
    if (kind == PathError) {
        if (!AskYes("Target directory " + shortTarget + " does not exist. Create? ([y]/[N])")) return OpStop;
        const APIRET rc = DosCreateDir(target.c_str(), nullptr);
        if (rc != NO_ERROR) {
            MessageSet("Unable to create %s, ", shortTarget.c_str());
            AppendWords(rc, "DosCreateDir");
            ShowMessage(MessageText, 0, Center | AutoClear | ClearText);
            return OpStop;
        }
        SetBit(DirModified);  // the new directory may be one of those on show
    }

    std::string destination = target;
    if (destination.empty() || destination.back() != '\\') destination += '\\';
    destination += name;
    CopyWork work;
    BeginCopyWork(&work, "Moving", Short(name), shortTarget);
    const APIRET rc = DosMove(source.c_str(), destination.c_str(), &work.hook);
    if (rc == ERROR_INTERRUPT) {
        // A move between file systems stopped half-way is undone whole.
        MessageSet("Move of %s stopped, nothing moved", Short(name).c_str());
        ReportFailure(batch);
        return batch ? OpInterrupted : OpFailed;
    }
    if (rc != NO_ERROR) {
        MessageSet("Unable move %s to %s, ", Short(name).c_str(), shortTarget.c_str());
        AppendWords(rc, "DosMove");
        ReportFailure(batch);
        return OpFailed;
    }
    if (!batch) ShowSuccess("Move successful");
    SetBit(DirModified);
    return OpDone;
}

}  // namespace

int MoveEntry(DirEntry* entry) {
    if (!entry) return OpFailed;
    if (IsRefusedEntry(entry)) {
        ShowText("Current entry cannot be moved", 0, Center | ClearText);
        return OpFailed;
    }
    const char* name = entry->find.achName;
    char answer[kAnswerSize];
    if (!AskText("Move " + Short(name) + " to target dir >", answer, 255)) return OpFailed;
    return Move(name, answer, false);
}

int MoveEntry(const char* name, const char* target) { return Move(name, target, true); }
