// DeleteTree: empties a directory with everything below it, entering each
// subdirectory and coming back up with "..", and shows where it is in the
// message box (and how many entries are gone, in its bottom rule). Esc
// stops it between two entries. A symbolic link is removed as the link it is and never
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
#include "fileops/workprogress.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/sync.h"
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

// The whole walk: entries removed so far, and when that count was shown in
// the box's bottom rule.
struct Walk {
    uint64_t removed = 0;
    uint32_t shownMs = 0;

    void Removed() {
        ++removed;
        const uint32_t now = NowMs();
        if (now - shownMs < Work.showEveryMs) return;
        shownMs = now;
        UpdateMessageFooter((" " + Counted(removed, "entry", "entries") + " deleted ").c_str());
    }
};

enum WalkResult { WalkDone = 0, WalkLost = 1, WalkStopped = 2 };

int EmptyTree(const char* dir, Walk* walk);

// A failure inside the walk: shown for a second, then the progress again.
void ShowStepFailure(const Progress& progress) {
    ShowMessage(MessageText, 2, Center | ClearText);
    progress.Write();
}

void DeleteFile(const char* name, const Progress& progress, Walk* walk) {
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
        return;
    }
    walk->Removed();
}

// WalkDone, WalkLost when the walk below lost its way back (nothing more
// may go), WalkStopped when the user stopped it below (the subdirectory
// stays with what is left in it).
int DeleteSubdirectory(const char* name, uint32_t attr, const Progress& progress, Walk* walk) {
    // On the host a directory without write permission keeps its entries;
    // the user asked for the whole tree to go.
    if ((attr & FILE_READONLY) && SetAttributeBits(name, FILE_READONLY, false) != 0)
        ShowStepFailure(progress);
    const int below = EmptyTree(name, walk);
    if (below != WalkDone) return below;
    progress.Write();
    const APIRET rc = DosDeleteDir(name);
    if (rc != NO_ERROR) {
        MessageSet("Unable remove %s, ", name);
        AppendWords(rc, "DosDeleteDir");
        ShowStepFailure(progress);
        return WalkDone;
    }
    walk->Removed();
    return WalkDone;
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

namespace {

int EmptyTree(const char* dir, Walk* walk) {
    Progress progress;
    std::snprintf(progress.text, sizeof progress.text, "Processing directory %s", Short(dir).c_str());
    progress.Write();

    if (EnterTreeDir(dir) != 0) {
        ShowMessage(MessageText, 3, Center | ClearText);
        return 0;  // still where it started
    }

    int result = WalkDone;
    HDIR hdir = HDIR_CREATE;
    FILEFINDBUF3 buf;
    APIRET rc = FindFirstEntry("*.*", &hdir, &buf, FILE_DIRECTORY | FILE_HIDDEN | FILE_SYSTEM);
    if (rc == NO_ERROR) {
        do {
            const char* name = buf.achName;
            std::string path;
            const bool entry = !IsDotOrParent(name);
            // Esc stops the walk between two entries, never inside one.
            if (entry && StopRequested()) {
                result = WalkStopped;
                break;
            }
            if (entry && !CallName(name, &path)) {
                SkipUnreachable(name, buf.attrFile, progress);
            } else if (entry) {
                const bool link = IsSymbolicLink(path.c_str());
                if ((buf.attrFile & FILE_DIRECTORY) && !link) {
                    result = DeleteSubdirectory(path.c_str(), buf.attrFile, progress, walk);
                    if (result != WalkDone) break;
                } else {
                    DeleteFile(path.c_str(), progress, walk);
                }
            }
            rc = FindNextEntry(hdir, &buf);
        } while (rc == NO_ERROR);
        DosFindClose(hdir);
    }
    if (result == WalkLost) return WalkLost;
    if (result == WalkDone && rc != NO_ERROR && rc != ERROR_NO_MORE_FILES)
        ShowMessage(MessageText, 3, Center | ClearText);

    if (EnterTreeDir("..") != 0) {
        ShowMessage(MessageText, 3, Center | ClearText);
        return WalkLost;
    }
    return result;
}

}  // namespace

int DeleteTree(const char* dir, uint64_t* removed) {
    Walk walk;
    walk.shownMs = NowMs();
    const int result = EmptyTree(dir, &walk);
    if (removed) *removed = walk.removed;
    return result;
}
