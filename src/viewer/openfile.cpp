// OpenViewFile and CloseViewFile.
#include "viewer/openfile.h"

#include <cstring>

#include "core/messagetext.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/location.h"
#include "platform/files.h"
#include "viewer/cellruns.h"
#include "viewer/fileview.h"
#include "viewer/linecount.h"
#include "viewer/linememo.h"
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
    uint64_t size = status.cbFile;
    HFILE countFrom = -1;
    if (size == 0) {
        // Files of /proc and /sys report no size and still have content,
        // made as they are read: it is read once, to its end, and that copy
        // is what the screen and the count see.
        HFILE copy = -1;
        bool capped = false;
        if (DosReadToMemory(handle, kMaxSizelessBytes, &copy, &size, &capped) == NO_ERROR) {
            DosClose(handle);
            handle = copy;
            if (DosReopenRead(copy, &countFrom) != NO_ERROR) countFrom = -1;
            if (capped) {
                MessageSet("File %s reports no size; only its first %llu bytes are shown", CurrentPath.shortPath,
                           static_cast<unsigned long long>(kMaxSizelessBytes));
            }
        } else {
            size = 0;
            DosSetFilePtr(handle, 0, FILE_BEGIN, nullptr);
        }
    }
    ForgetLines();
    ForgetCellRuns();
    FileView = FileViewRecord{};
    FileView.FileHandle = handle;
    FileView.FileSize = size;
    FileView.LastOffset = size ? size - 1 : 0;
    FileView.open = true;
    // An empty file reads as one NUL byte.
    ViewWindow[0] = '\0';
    StartLineCount(CurrentPath.fullPath, FileView.FileSize, countFrom);
    return 0;
}

void CloseViewFile() {
    CancelLineCount();
    if (!FileView.open) return;
    DosClose(FileView.FileHandle);
    FileView.FileHandle = -1;
    FileView.open = false;
}
