// ViewFile, one file on the file screen, and ViewFileList, the files of a
// wildcard pattern one after another.
#include <cctype>
#include <cstring>

#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/screens.h"
#include "core/screenup.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/matchlist.h"
#include "dirmodel/paths.h"
#include "dirmodel/pathtext.h"
#include "platform/console.h"
#include "screen/message.h"
#include "screen/toggles.h"
#include "viewer/draw.h"
#include "viewer/fileview.h"
#include "viewer/keywork.h"
#include "viewer/linecount.h"
#include "viewer/openfile.h"
#include "viewer/rows.h"
#include "viewer/search.h"
#include "viewer/viewer.h"
#include "viewer/viewer_state.h"
#include "viewer/window.h"

const char* const HexExtensions[20] = {
    ".EXE", ".COM", ".DLL", ".OBJ", ".LIB", ".DRV", ".SYS", ".BIN", ".FNT", ".BMP",
    ".GIF", ".ARC", ".ARJ", ".LZH", ".RAM", ".ZIP", ".ZOO", ".INI", ".IFS", ".TAR",
};

namespace {

void Upper(const char* from, char* to, size_t size) {
    size_t i = 0;
    for (; from[i] && i + 1 < size; ++i) to[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(from[i])));
    to[i] = '\0';
}

// Line wrap goes on: back to column 1, and to the top line's first row.
void ResetLeftColumn() {
    FileView.LeftColumn = 0;
    ForgetTopRow();
}

// What the layers below reach while this screen is up.
ScreenRecord fileScreen{RedrawTextView,     DrawViewerFrame,    FileTextClick, ResetLeftColumn,
                        nullptr,            RedrawViewerScreen, &FileKeys};

// The first page, whose work Esc may stop (a dense line of gigabytes cut
// with wrap off); false when it did.
bool DrawFirstPage() {
    ArmKeyWork();
    try {
        DrawTextView();
    } catch (const KeyWorkStopped&) {
        DisarmKeyWork();
        return false;
    }
    DisarmKeyWork();
    return true;
}

// A count that cannot start ends the file screen at its next key.
void StartCountWhenIdle() {
    if (LetLineCountRead()) return;
    MessageSet("_beginthread failure for CountLinesThread");
    CloseViewFile();
    ViewerState.readFailed = true;
}

}  // namespace

bool StartsInHex() {
    char fname[kPathSize];
    char ext[kPathSize];
    Upper(CurrentPath.fname, fname, sizeof fname);
    Upper(CurrentPath.ext, ext, sizeof ext);
    bool hex = false;
    for (const char* e : HexExtensions) hex = hex || std::strcmp(ext, e) == 0;
    if (hex && std::strcmp(fname, "CONFIG") == 0 && std::strcmp(ext, ".SYS") == 0) hex = false;
    return hex;
}

int ViewFile() {
    ViewerState.readFailed = false;
    ViewerState.newSpecTaken = false;
    PutScreenUp(&fileScreen);
    SetBit(FileScreen);
    SetBit(ViewStatusRedraw);
    ClearBit(HexMode);
    ClearBit(HexAlign);
    if (StartsInHex()) SetBit(HexMode);
    // The last hit's line number belongs to the file it was found in.
    ForgetLastHit();

    int result = 0;
    if (OpenViewFile() != 0) {
        result = 1;
    } else if (ReadFirst() != 0) {
        result = 1;
    } else {
        try {
            DrawViewerFrame();
            if (!DrawFirstPage()) {
                // Esc while the first page was worked out: the file is left
                // as Esc leaves it.
                CloseViewFile();
                ClearBit(FileListMode);
                SetBit(DirScreen);
                ForgetHitMarks();
                ClearBit(FileScreen);
                TakeScreenDown(&fileScreen);
                return 0;
            }
            RedrawMessageBox();
            // The page goes to the terminal, and a key typed while it came
            // is answered, before the count takes the processor and the disk.
            ConsoleFlush();
            SetIdleStart(StartCountWhenIdle);
            ViewerKeyLoop();
            CloseViewFile();
        } catch (const ViewReadFailure&) {
            ViewerState.readFailed = true;
        }
        // A file left before its screen was idle: its count never started.
        SetIdleStart(nullptr);
        if (ViewerState.readFailed) result = 1;
    }
    ForgetHitMarks();
    ClearBit(FileScreen);
    TakeScreenDown(&fileScreen);
    return result;
}

bool ViewFileReadFailed() { return ViewerState.readFailed; }

int ViewFileList() {
    for (MatchEntry* e = MatchList.first; e && IsSet(FileListMode) && !IsSet(Quit); e = e->next) {
        CurrentPathRecord& cp = CurrentPath;
        if (std::strchr(e->name, '\\')) {
            // A file named on the command line: its own directory.
            ResetCurrentPath();
            CopyText(cp.fullPath, sizeof cp.fullPath, e->name);
        } else {
            SplitExt(e->name, cp.fname, cp.ext, nullptr);
            cp.drive[0] = cp.dir[0] = cp.fullPath[0] = '\0';
        }
        const bool fits = ResolvePath(cp.fullPath, cp.drive, cp.dir, cp.fname, cp.ext);
        RefreshPathAbbreviations();
        if (!fits) {
            // Cut to fit, the path would name another file.
            char shortName[kShortPathSize];
            AbbreviatePath(e->name, shortName, nullptr);
            MessageSet("Unable to open file %s, ", shortName);
            OsErrorText(ERROR_FILENAME_EXCED_RANGE, MessageText, "DosOpen", 2);
            ShowMessage(MessageText, 2, Center | ClearText);
            continue;
        }
        ClearBit(FileListReread);
        if (ViewFile() != 0) {
            // A file that fails while it is shown ends the program.
            if (ViewFileReadFailed()) return 1;
            ShowMessage(MessageText, 2, Center | ClearText);
        }
        // A new pattern has its own list now (this one is gone).
        if (IsSet(FileListReread)) return 0;
        // A new file or directory: CurrentPath and the screen bits are its own.
        if (ViewerState.newSpecTaken) {
            FreeMatchList();
            return 0;
        }
    }
    ClearBit(FileListMode);
    FreeMatchList();
    CurrentPath.fname[0] = CurrentPath.ext[0] = CurrentPath.fullPath[0] = '\0';
    ResolvePath(CurrentPath.fullPath, CurrentPath.drive, CurrentPath.dir, CurrentPath.fname, CurrentPath.ext);
    RefreshPathAbbreviations();
    return 0;
}
