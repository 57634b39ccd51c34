// RunDirScreen: reads the current directory, draws it and runs its key loop,
// reading again whenever a command changed the directory or went elsewhere.
#include "core/runstate.h"
#include "core/screens.h"
#include "core/screenup.h"
#include "core/settings.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/history.h"
#include "dirmodel/paths.h"
#include "dirscreen/dirscreen.h"
#include "dirscreen/draw.h"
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
ScreenRecord dirScreen{RedrawPage, DrawDirFrame, DirEntryClick, nullptr, nullptr, RedrawScreen};

void Attach() { PutScreenUp(&dirScreen); }

void Detach() { TakeScreenDown(&dirScreen); }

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
        if (ReadDirList() != 0) return Fail();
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
