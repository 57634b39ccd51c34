// RunDirScreen: reads the current directory, draws it and runs its key loop,
// reading again whenever a command changed the directory or went elsewhere.
#include <cstring>
#include <string>

#include "core/keyevent.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/screens.h"
#include "core/screenup.h"
#include "core/settings.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/entryinfo.h"
#include "dirmodel/history.h"
#include "dirmodel/location.h"
#include "dirmodel/paths.h"
#include "dirscreen/dirscreen.h"
#include "dirscreen/draw.h"
#include "platform/console.h"
#include "screen/message.h"

namespace {

void RedrawPage() {
    DrawDirPage();
    MoveLightBar();
}

// The whole screen at the current size (the columns and the page follow a
// size that changed since they were laid out), with the box or question
// that is up over it.
void RedrawScreen() {
    SetColumns(Settings.DirColumns);
    RefreshPathAbbreviations();
    DrawDirFrame();
    DrawDirPage();
    MoveLightBar();
    RedrawBoxAndPrompt();
}

// What the layers below reach while this screen is up.
ScreenRecord dirScreen{RedrawPage, DrawDirFrame, DirEntryClick, nullptr, nullptr, RedrawScreen, &DirKeys};

void Attach() { PutScreenUp(&dirScreen); }

// The file total of a large directory, once the last of its entries is read.
void ShowSettledTotals() {
    if (ScreenUp == &dirScreen && EntriesSettled()) DrawDirTotals();
}

void EntriesRead() { PostScreenTask(ShowSettledTotals); }

// A large directory's first page is out before the rest of its entries are
// read, in the background, so that the work never delays it.
void ReadRestInBackground() {
    if (EntriesSettled()) return;
    ConsoleFlush();
    StartEntryInfo(EntriesRead);
}

void Detach() { TakeScreenDown(&dirScreen); }

bool KeepsList() {
    return !IsSet(HistoryJump) && !IsSet(DirChanged) && !IsSet(DirModified) && !IsSet(FileListMode) &&
           IsSet(DirScreen) && !IsSet(Quit);
}

// The directory on show is gone or cannot be read (removed or renamed by
// another program, or searchable but not readable): the nearest parent that
// can be entered takes its place, with the reason left for the page to
// show. 1 when there is nowhere to go.
int LeaveUnreadableDir() {
    std::string dir = std::string(CurrentPath.drive) + CurrentPath.dir;
    while (dir.size() > 3) {
        const size_t cut = dir.find_last_of('\\');
        if (cut == std::string::npos || cut < 2) break;
        dir.resize(cut > 2 ? cut : 3);
        char reason[kMessageSize];
        std::memcpy(reason, MessageText, sizeof reason);
        const int rc = ChangeDir(dir.c_str());
        std::memcpy(MessageText, reason, sizeof reason);
        if (rc == 0) {
            ResetCurrentPath();
            ResolvePath(CurrentPath.fullPath, CurrentPath.drive, CurrentPath.dir, CurrentPath.fname,
                        CurrentPath.ext);
            RefreshPathAbbreviations();
            DirList.cursor = 1;
            DirList.keepName[0] = '\0';
            SetBit(DirChanged);
            return 0;
        }
    }
    return 1;
}

// The directory the process is in, which the list must show.
std::string ProcessDir() {
    char full[kPathSize], drive[kDriveSize] = "", dir[kPathSize] = "";
    full[0] = '\0';
    ResolvePath(full, drive, dir, nullptr, nullptr);
    return std::string(drive) + dir;
}

int Fail() {
    FreeDirList();
    Detach();
    return 1;
}

}  // namespace

int RunDirScreen() {
    Attach();
    DirList.pagePos = 1;
    DirList.page = 0;
    DirList.cursor = 1;
    DirList.keepName[0] = '\0';
    std::string leftName;  // the entry under the light bar when the list was freed
    while (IsSet(DirScreen) && !IsSet(FileListMode) && !IsSet(Quit)) {
        if (IsSet(DirChanged) && HistoryPush(CurrentPath.drive, CurrentPath.dir, leftName.c_str()) != 0) return Fail();
        const int read = ReadDirList();
        if (read == 2) {
            FreeDirList();
            if (LeaveUnreadableDir() != 0) return Fail();
            continue;
        }
        if (read != 0) return Fail();
        const std::string shown = std::string(CurrentPath.drive) + CurrentPath.dir;
        do {
            SetColumns(Settings.DirColumns);
            ResetCurrentPath();
            ResolvePath(CurrentPath.fullPath, CurrentPath.drive, CurrentPath.dir, CurrentPath.fname,
                        CurrentPath.ext);
            RefreshPathAbbreviations();
            DrawDirFrame();
            DrawDirPage();
            MoveLightBar();
            ReadRestInBackground();
            ClearBit(DirChanged);
            ClearBit(HistoryJump);
            ClearBit(DirModified);
            DirKeyLoop();
            // A command that ended up in another directory than the one
            // listed (a failed return to a directory that vanished) reads
            // where it is, so the row and the list never disagree.
            if (KeepsList() && ProcessDir() != shown) SetBit(DirChanged);
        } while (KeepsList());
        leftName = CursorEntryName();
        // A re-read of the same directory keeps the light bar on its entry
        // by name; where the name is gone, on the entry now in its place.
        const bool sameDir = IsSet(DirModified) && !IsSet(DirChanged) && !IsSet(HistoryJump);
        if (sameDir && !DirList.keepName[0]) KeepName(leftName.c_str());
        FreeDirList();
    }
    Detach();
    return 0;
}
