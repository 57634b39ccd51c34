// Writing path information back: the whole record, or a few attribute bits
// of it.
#include "core/messagetext.h"
#include "core/runstate.h"
#include "dirmodel/location.h"
#include "fileops/entryops.h"
#include "fileops/opdialog.h"
#include "platform/files.h"

APIRET WritePathInfo(const char* path, const FILESTATUS3* record) {
    const APIRET rc = DosSetPathInfo(path, FIL_STANDARD, record, sizeof *record, 0);
    if (rc != NO_ERROR) {
        // The text ends in a comma because AppendWords completes it; MessageSet has to come first,
        // as it starts the text anew.
        MessageSet("Unable to set file attributes for %s, ", Short(path).c_str());
        AppendWords(rc, "DosSetPathInfo");
    }
    return rc;
}

int SetAttributeBits(const char* path, uint32_t mask, bool set) {
    FILESTATUS3 status;
    // The record is read first because it is written back whole: starting from the current one
    // keeps the entry's other fields as they are.
    if (QueryPathKind(path, &status) == PathError) return 1;
    if (set)
        status.attrFile |= mask;
    else
        status.attrFile &= ~mask;
    // The directory bit tells what the entry is and cannot be set, so it is taken out whether it
    // came from the record or from mask.
    status.attrFile &= ~static_cast<uint32_t>(FILE_DIRECTORY);
    return WritePathInfo(path, &status) == NO_ERROR ? 0 : 1;
}
