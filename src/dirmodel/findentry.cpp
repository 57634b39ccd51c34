// FindFirstEntry and FindNextEntry.
#include "dirmodel/findentry.h"

#include "core/messagetext.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/pathtext.h"
#include "platform/files.h"

// Both searches ask for one record per call and hand the system's code back unchanged. Running out
// of files is the normal end of a search, so it leaves no message; other failures are worded by
// the two functions below.
APIRET FindFirstEntry(const char* spec, HDIR* hdir, FILEFINDBUF3* buf, uint32_t attr) {
    uint32_t count = 1;
    APIRET rc = DosFindFirst(spec, hdir, attr | FILE_HIDDEN | FILE_SYSTEM, buf, 284, &count, FIL_STANDARD);
    if (rc != NO_ERROR && rc != ERROR_NO_MORE_FILES) FindFirstFailed(spec, rc);
    return rc;
}

APIRET FindNextEntry(HDIR hdir, FILEFINDBUF3* buf) {
    uint32_t count = 1;
    APIRET rc = DosFindNext(hdir, buf, 286, &count);
    if (rc != NO_ERROR && rc != ERROR_NO_MORE_FILES) FindNextFailed(rc);
    return rc;
}

// The filespec is abbreviated first to fit the message. MessageSet must come before OsErrorText,
// which works on the text already in MessageText.
void FindFirstFailed(const char* spec, APIRET rc) {
    char shortSpec[kShortPathSize];
    AbbreviatePath(spec, shortSpec, nullptr);
    MessageSet("DosFindFirst error on filespec %s, ", shortSpec);
    OsErrorText(rc, MessageText, "DosFindFirst", 2);
}

void FindNextFailed(APIRET rc) {
    MessageSet("DosFindNext error, ");
    OsErrorText(rc, MessageText, "DosFindNext", 2);
}
