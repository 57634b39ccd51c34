// DeleteTree: empties a directory with everything below it, entering each
// subdirectory and coming back up with "..", and shows where it is in the
// message box. A symbolic link is removed as the link it is and never
// entered, so nothing outside the tree is touched.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/celltext.h"
#include "core/geometry.h"
#include "dirmodel/findentry.h"
#include "dirmodel/location.h"
#include "fileops/entryops.h"
#include "fileops/opdialog.h"
#include "platform/console.h"
#include "platform/files.h"
#include "screen/message.h"

namespace {

// In the box's own colour, never past its right bar; blanks after the text
// up to pad cells clear a longer text written there before.
void WriteInBox(const char* text, uint16_t col, int pad = 0) {
    const uint16_t right = MessageBoxRight();
    if (col >= right) return;
    const auto row = static_cast<uint16_t>(ScreenGeometry.MessageRow + 1);
    const int room = right - col;
    const uint8_t attr = LvbAt(row, col).attr;
    Cell cells[kMaxCols];
    int used = PutText(cells, room, text, attr);
    const int end = std::max(used, std::min(pad, room));
    while (used < end) cells[used++] = Cell{' ', attr};
    if (end > 0) VioWrtCellStr(cells, static_cast<uint16_t>(end * 2), row, col);
}

struct Progress {
    char text[kMessageSize];
    void Write() const { WriteInBox(text, 8, 40); }
};

// A failure inside the walk: shown for a second, then the progress again.
void ShowStepFailure(const Progress& progress) {
    ShowMessage(MessageText, 2, Center | ClearText);
    progress.Write();
}

void DeleteFile(const char* name, const Progress& progress) {
    MessageSet("Deleting file %s", Short(name).c_str());
    WriteInBox(MessageText, 45, 27);
    MessageText[0] = '\0';
    // Removing a name changes nothing of the file itself, and the file may
    // live on elsewhere through another link (a hard link to a read-only
    // file outside the tree): its attributes stay as they are.
    const APIRET rc = DosDelete(name);
    if (rc != NO_ERROR) {
        MessageSet("Unable delete %s, ", Short(name).c_str());
        AppendWords(rc, "DosDelete");
        ShowStepFailure(progress);
    }
}

// 0, or 1 when the walk below lost its way back (nothing more may go).
int DeleteSubdirectory(const char* name, uint32_t attr, const Progress& progress) {
    // On the host a directory without write permission keeps its entries;
    // the user asked for the whole tree to go.
    if ((attr & FILE_READONLY) && SetAttributeBits(name, FILE_READONLY, false) != 0)
        ShowStepFailure(progress);
    if (DeleteTree(name) != 0) return 1;
    progress.Write();
    const APIRET rc = DosDeleteDir(name);
    if (rc != NO_ERROR) {
        MessageSet("Unable remove %s, ", name);
        AppendWords(rc, "DosDeleteDir");
        ShowStepFailure(progress);
    }
    return 0;
}

// A name that KALVO's paths would read as another entry's (CallName) is
// left where it is, and so is the directory that holds it.
void SkipUnreachable(const char* name, uint32_t attr, const Progress& progress) {
    if (attr & FILE_DIRECTORY) {
        MessageSet("Unable remove %s, ", name);
        AppendWords(ERROR_INVALID_NAME, "DosDeleteDir");
    } else {
        MessageSet("Unable delete %s, ", Short(name).c_str());
        AppendWords(ERROR_INVALID_NAME, "DosDelete");
    }
    ShowStepFailure(progress);
}

bool IsDotOrParent(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

}  // namespace

int DeleteTree(const char* dir) {
    Progress progress;
    std::snprintf(progress.text, sizeof progress.text, "Processing directory %s", Short(dir).c_str());
    progress.Write();

    if (EnterTreeDir(dir) != 0) {
        ShowMessage(MessageText, 3, Center | ClearText);
        return 0;  // still where it started
    }

    int lost = 0;
    HDIR hdir = HDIR_CREATE;
    FILEFINDBUF3 buf;
    APIRET rc = FindFirstEntry("*.*", &hdir, &buf, FILE_DIRECTORY | FILE_HIDDEN | FILE_SYSTEM);
    if (rc == NO_ERROR) {
        do {
            const char* name = buf.achName;
            std::string path;
            const bool entry = !IsDotOrParent(name);
            if (entry && !CallName(name, &path)) {
                SkipUnreachable(name, buf.attrFile, progress);
            } else if (entry) {
                const bool link = IsSymbolicLink(path.c_str());
                if ((buf.attrFile & FILE_DIRECTORY) && !link) {
                    lost = DeleteSubdirectory(path.c_str(), buf.attrFile, progress);
                    if (lost) break;
                } else {
                    DeleteFile(path.c_str(), progress);
                }
            }
            rc = FindNextEntry(hdir, &buf);
        } while (rc == NO_ERROR);
        DosFindClose(hdir);
    }
    if (lost) return 1;
    if (rc != NO_ERROR && rc != ERROR_NO_MORE_FILES) ShowMessage(MessageText, 3, Center | ClearText);

    if (EnterTreeDir("..") != 0) {
        ShowMessage(MessageText, 3, Center | ClearText);
        return 1;
    }
    return 0;
}
