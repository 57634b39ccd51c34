// RunDirScreen: reads the current directory, draws it and runs its key loop,
// reading again whenever a command changed the directory or went elsewhere.
#include "app/runstate.h"
#include "app/screens.h"
#include "app/settings.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/paths.h"
#include "dirmodel/readdir.h"
#include "dirscreen/dirscreen.h"
#include "dirscreen/draw.h"
#include "dirscreen/history.h"
#include "input/mouse.h"
#include "screen/redraw.h"

namespace {

void RedrawPage() {
    DrawDirPage();
    MoveLightBar();
}

// The whole screen at the current size: the columns and the page follow a
// size that changed since they were laid out.
void RedrawScreen() {
    SetColumns(Settings.DirColumns);
    RefreshPathAbbreviations();
    DrawDirFrame();
    DrawDirPage();
    MoveLightBar();
}

// What the layers below call back while this screen is up.
void Attach() {
    Redraw.dirPage = RedrawPage;
    Redraw.dirFrame = DrawDirFrame;
    Redraw.page = RedrawScreen;
    AreaClicks.dirEntry = DirEntryClick;
    LinkHistoryToggle();
}

void Detach() {
    Redraw.dirPage = nullptr;
    Redraw.dirFrame = nullptr;
    Redraw.page = nullptr;
    AreaClicks.dirEntry = nullptr;
}

bool KeepsList() {
    return !IsSet(HistoryJump) && !IsSet(DirChanged) && !IsSet(DirModified) && !IsSet(FileListMode) &&
           IsSet(DirScreen) && !IsSet(Quit);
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
    while (IsSet(DirScreen) && !IsSet(FileListMode) && !IsSet(Quit)) {
        if (IsSet(DirChanged) && HistoryPush(CurrentPath.drive, CurrentPath.dir) != 0) return Fail();
        if (ReadDirectory() != 0) return Fail();
        do {
            SetColumns(Settings.DirColumns);
            ResetCurrentPath();
            ResolvePath(CurrentPath.fullPath, CurrentPath.drive, CurrentPath.dir, CurrentPath.fname,
                        CurrentPath.ext);
            RefreshPathAbbreviations();
            DrawDirFrame();
            DrawDirPage();
            MoveLightBar();
            ClearBit(DirChanged);
            ClearBit(HistoryJump);
            ClearBit(DirModified);
            DirKeyLoop();
        } while (KeepsList());
        FreeDirList();
    }
    Detach();
    return 0;
}
