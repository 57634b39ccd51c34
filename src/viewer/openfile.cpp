// OpenViewFile and CloseViewFile.
#include "viewer/openfile.h"

#include <cstring>

#include "core/messagetext.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/location.h"
#include "platform/files.h"
#include "viewer/fileview.h"
#include "viewer/linecount.h"
#include "viewer/view_window.h"

FileViewRecord FileView;

int OpenViewFile() {
    if (AllocViewWindow() != 0) return 1;
    HFILE handle = -1;
    uint64_t ignored = 0;
    const APIRET rc = DosOpenRead(CurrentPath.fullPath, &handle, &ignored);
    if (rc != NO_ERROR) {
        MessageSet("Unable to open file %s, ", CurrentPath.shortPath);
        OsErrorText(rc, MessageText, "DosOpen", 2);
        return 1;
    }
    FILESTATUS3 status;
    if (QueryPathKind(CurrentPath.fullPath, &status) == PathError) {
        DosClose(handle);
        return 1;
    }
    FileView = FileViewRecord{};
    FileView.FileHandle = handle;
    FileView.FileSize = status.cbFile;
    FileView.LastOffset = status.cbFile ? status.cbFile - 1 : 0;
    FileView.open = true;
    // An empty file reads as one NUL byte.
    ViewWindow[0] = '\0';
    StartLineCount(CurrentPath.fullPath, FileView.FileSize);
    return 0;
}

void CloseViewFile() {
    CancelLineCount();
    if (!FileView.open) return;
    DosClose(FileView.FileHandle);
    FileView.FileHandle = -1;
    FileView.open = false;
}
