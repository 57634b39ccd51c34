// CopyAction: a file or a whole subdirectory copied to a typed target (a new
// name, an existing directory to copy into, or a printer device).
#include <cstring>
#include <string>
#include <vector>

#include "core/runstate.h"
#include "dirmodel/location.h"
#include "fileops/entryops.h"
#include "fileops/opdialog.h"
#include "fileops/workprogress.h"
#include "platform/files.h"
#include "screen/message.h"

namespace {

// A target naming an existing directory receives the entry under its own
// name, as cp does: a file copied to a directory lands in it, and marked
// entries copied to one directory each keep their own place there instead of
// replacing or merging into each other.
std::string Destination(const char* name, const char* target) {
    FILESTATUS3 status;
    const int kind = QueryPathKind(target, &status);
    MessageText[0] = '\0';  // a target that does not exist yet is no error
    if (kind != PathIsDir) return target;
    std::string dest = target;
    const char last = dest.back();
    if (last != '\\' && last != '/' && last != ':') dest += '\\';
    return dest + name;
}

}  // namespace

int CopyAction(const OpCall& call) {
    const char* target = call.answer->text;
    const bool subdirectory = (call.attr & FILE_DIRECTORY) != 0;
    const std::string shortName = Short(call.name);
    const std::string shortTarget = Short(target);
    MessageSet("Copying %s%s to %s, please wait ...", subdirectory ? "subdirectory " : "file ",
               shortName.c_str(), shortTarget.c_str());
    ShowMessage(MessageText, 0, Center);
    MessageText[0] = '\0';

    const std::string dest = Destination(call.name, target);
    CopyWork work;
    BeginCopyWork(&work, "Copying", shortName, shortTarget);
    // A tree copy goes on past what it cannot copy and says what that was.
    std::vector<std::string> failed;
    work.hook.failed = &failed;
    work.hook.source = call.seen;
    const APIRET rc = DosCopy(call.path, dest.c_str(), DCPY_EXISTING, &work.hook);
    if (rc == ERROR_INTERRUPT) {
        // What a stopped file copy wrote is gone again; a tree keeps the
        // files that were complete, and the listing is read again.
        if (!work.last.tree) {
            MessageSet("Copy of %s stopped, nothing copied", shortName.c_str());
        } else {
            MessageSet("Copy of %s stopped after %s", shortName.c_str(),
                       Counted(work.last.filesDone, "file", "files").c_str());
            SetBit(DirModified);
        }
        return OpInterrupted;
    }
    if (rc != NO_ERROR && !failed.empty()) {
        MessageSet("%s", FailureList(failed, "copied").c_str());
        return OpPartial;
    }
    if (rc == ERROR_SOURCE_CHANGED) {
        // The copy holds what the source held as it was read (a log cut
        // short meanwhile gives what was there); the user is told, since it
        // may not be what they meant to copy.
        MessageSet(subdirectory ? "Copy done, but files in %s changed while copied"
                                : "Copy done, but %s changed while copied",
                   shortName.c_str());
        return OpPartial;
    }
    if (rc != NO_ERROR) {
        MessageSet("Unable copy %s to %s, ", shortName.c_str(), shortTarget.c_str());
        AppendWords(rc, "DosCopy");
        // Part of the tree may have been copied.
        return subdirectory ? OpPartial : OpFailed;
    }
    return OpDone;
}
