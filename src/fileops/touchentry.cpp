// TouchEntry: a file's last-write date and time set from "yymmddhhmm" (as
// many leading pairs as given) or, with nothing typed, to now.
#include <cstring>
#include <string>

#include "core/geometry.h"
#include "core/runstate.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/location.h"
#include "fileops/entryops.h"
#include "fileops/opdialog.h"
#include "fileops/touchstamp.h"
#include "platform/datetime.h"
#include "screen/message.h"

namespace {

int Refuse(bool batch) {
    MessageSet("Current entry cannot be touched");
    ReportFailure(batch);
    return OpFailed;
}

int Touch(const char* name, const char* touch, const DATETIME& now, uint32_t attr, bool batch) {
    std::string path;
    if ((attr & FILE_DIRECTORY) || !CallName(name, &path)) return Refuse(batch);
    FILESTATUS3 status;
    if (QueryPathKind(path.c_str(), &status) == PathError) {
        ReportFailure(batch);
        return OpFailed;
    }
    const size_t length = std::strlen(touch);
    if (length % 2 != 0) {
        ShowText("Invalid date/time info entered", 0, Center | AutoClear);
        return OpStop;
    }
    if (length == 0)
        StampFromDateTime(now, &status.fdateLastWrite, &status.ftimeLastWrite);
    else
        ApplyTouchPairs(touch, &status.fdateLastWrite, &status.ftimeLastWrite);
    if (WritePathInfo(path.c_str(), &status) != NO_ERROR) {
        ReportFailure(batch);
        return OpFailed;
    }
    if (!batch) ShowSuccess("Touch successful");
    SetBit(DirModified);
    return OpDone;
}

}  // namespace

int TouchEntry(DirEntry* entry) {
    if (!entry) return OpFailed;
    // Every directory, ".." among them, every drive entry, and names that
    // cannot be reached.
    const char* name = entry->name;
    std::string path;
    if (IsDirectoryEntry(entry) || IsDriveEntry(entry) || !CallName(name, &path)) return Refuse(false);
    char touch[kAnswerSize];
    const uint16_t row = static_cast<uint16_t>(ScreenGeometry.MessageRow + 1);
    const std::string question = "Touch " + Short(name) + " to (yymmddhhmm), Enter for current >";
    if (PromptLine(question.c_str(), touch, row, 10, 1) != 0) return OpFailed;
    DATETIME now;
    if (touch[0] == '\0') DosGetDateTime(&now);
    return Touch(name, touch, now, entry->find.attrFile, false);
}

int TouchEntry(const char* name, const char* touch, const DATETIME& now, uint32_t attr) {
    return Touch(name, touch, now, attr, true);
}
