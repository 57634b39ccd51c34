// OpenViewFile and CloseViewFile.
#include "viewer/openfile.h"

#include <cstring>

#include "core/messagetext.h"
#include "dirmodel/currentpath.h"
#include "platform/files.h"
#include "platform/viewopen.h"
#include "viewer/cellruns.h"
#include "viewer/filewait.h"
#include "viewer/fileview.h"
#include "viewer/linecount.h"
#include "viewer/linememo.h"
#include "viewer/view_window.h"

// Opens the file at CurrentPath for the viewer and closes it again, with FileView as the shared
// record of the file on screen. A refused open sets a message and returns 1 before FileView is
// touched; a successful one fills the record, then starts the line count. Closing cancels that
// count first, then gives up the handle.
FileViewRecord FileView;

namespace {

// "Unable to open file NAME, " and why: what the name is when it is no
// file, else the error's words.
void OpenRefused(APIRET rc, FileKind kind) {
    MessageSet("Unable to open file %s, ", CurrentPath.shortPath);
    const char* what = nullptr;
    // Only a denied access is explained by the kind of file; other errors and other kinds leave
    // what null and get the error's words.
    if (rc == ERROR_ACCESS_DENIED) {
        switch (kind) {
            case FileKind::NamedPipe: what = "it is a named pipe"; break;
            case FileKind::Socket: what = "it is a socket"; break;
            case FileKind::Device: what = "it is a device"; break;
            default: break;
        }
    }
    if (what) {
        MessageAppend("%s", what);
    } else {
        OsErrorText(rc, MessageText, "DosOpen", 2);
    }
}

}  // namespace

int OpenViewFile() {
    if (AllocViewWindow() != 0) return 1;
    ViewOpen opened;
    BeginOpenWait();
    const APIRET rc = DosOpenView(CurrentPath.fullPath, kMaxSizelessBytes, &opened, OpenWait());
    EndOpenWait();
    if (rc == ERROR_INTERRUPT && OpenWaitStopped()) {
        MessageSet("Reading %s stopped; the file is not opened", CurrentPath.shortPath);
        return 1;
    }
    // Tested before the general refusal, so that a failed read is not worded as a failed open.
    if (rc != NO_ERROR && opened.readError != NO_ERROR) {
        MessageSet("Unable to read %s, ", CurrentPath.shortPath);
        OsErrorText(rc, MessageText, "DosRead", 2);
        return 1;
    }
    if (rc != NO_ERROR) {
        OpenRefused(rc, opened.kind);
        return 1;
    }
    HFILE countFrom = -1;
    if (opened.whole) {
        // What was read is what the screen and the count see: files of /proc
        // and /sys make their content as they are read.
        if (DosReopenRead(opened.handle, &countFrom) != NO_ERROR) countFrom = -1;
        // Here rc is NO_ERROR, so this message is only a notice: the open goes on with the bytes
        // that were read.
        if (opened.readError != NO_ERROR) {
            MessageSet("Unable to read %s past byte %llu, ", CurrentPath.shortPath,
                       static_cast<unsigned long long>(opened.size));
            OsErrorText(opened.readError, MessageText, "DosRead", 2);
        } else if (opened.capped) {
            MessageSet("File %s reports no size; only its first %llu bytes are shown", CurrentPath.shortPath,
                       static_cast<unsigned long long>(kMaxSizelessBytes));
        }
    }
    // The memo finds lines by start offset alone, so marks left from another file would answer for
    // this one.
    ForgetLines();
    ForgetCellRuns();
    FileView = FileViewRecord{};
    FileView.FileHandle = opened.handle;
    FileView.FileSize = opened.size;
    // Sizes 0 and 1 both give 0 here; FileSize tells them apart.
    FileView.LastOffset = opened.size ? opened.size - 1 : 0;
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
