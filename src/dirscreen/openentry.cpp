// OpenEntry, the Enter command: a drive or a directory becomes current and
// is read next; a file is shown on the file screen.
#include <cctype>
#include <cstring>
#include <string>

#include "core/runstate.h"
#include "core/screens.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/entryinfo.h"
#include "dirmodel/entrytype.h"
#include "dirmodel/location.h"
#include "dirmodel/paths.h"
#include "dirmodel/pathtext.h"
#include "dirscreen/cursor.h"
#include "dirscreen/dirscreen.h"
#include "screen/message.h"

namespace {

// False when the path is longer than KALVO holds: cut to fit, it would name
// another file (file1 in a long directory read as fi).
bool CompleteCurrentPath() {
    const bool fits =
        ResolvePath(CurrentPath.fullPath, CurrentPath.drive, CurrentPath.dir, CurrentPath.fname, CurrentPath.ext);
    RefreshPathAbbreviations();
    return fits;
}

// CurrentPath from the process's current drive and directory alone.
void CurrentPathFromDirectory() {
    ResetCurrentPath();
    CompleteCurrentPath();
}

// A host directory may be named like a drive ("a:b"); such a name is made
// plainly relative so that it is not read as one.
std::string DirectoryArgument(const char* name) {
    if (name[0] != '\0' && name[1] == ':') return std::string(".\\") + name;
    return name;
}

int Failed() {
    ShowMessage(MessageText, 0, Center | AutoClear | ClearText);
    return 1;
}

}  // namespace

int OpenParent() {
    const std::string dir = CurrentPath.dir;
    const size_t cut = dir.find_last_of('\\');
    if (dir.size() <= 1 || cut == std::string::npos) {
        Beep();
        return 1;
    }
    MessageSet("Reading .., please wait...");
    if (ChangeDir("..") != 0) return Failed();
    SetBit(DirChanged);
    CurrentPathFromDirectory();
    KeepName(dir.c_str() + cut + 1);
    ShowMessage(MessageText, 0, Center | ClearText);
    return 0;
}

int OpenEntry() {
    DirEntry* e = CurrentEntry();
    if (!e) return 1;
    if (IsDirectoryEntry(e) && std::strcmp(e->name, "..") == 0) return OpenParent();
    SettleEntry(e);
    char base[kPathSize], ext[kPathSize];
    SplitExt(e->name, base, ext, nullptr, true);
    char longName[kLongPathSize];
    AbbreviatePath(e->name, nullptr, longName);
    MessageSet("Reading %s, please wait...", longName);

    if (IsDriveEntry(e) || IsDirectoryEntry(e)) {
        if (IsDriveEntry(e)) {
            const char drive[3] = {static_cast<char>(std::toupper(static_cast<unsigned char>(e->name[0]))), ':',
                                   '\0'};
            if (ChangeDrive(drive) != 0) return Failed();
        } else if (ChangeDir(DirectoryArgument(e->name).c_str()) != 0) {
            return Failed();
        }
        SetBit(DirChanged);
        CurrentPathFromDirectory();
        ShowMessage(MessageText, 0, Center | ClearText);
        return 0;
    }

    // A pipe, socket or device is no file to page through: opening a pipe
    // would wait for a writer, so the user is told what it is instead, in
    // the words the file screen's open has for it.
    if (const char* words = SpecialFileWords(TypeOf(e))) {
        MessageSet("Unable to open file %s, it %s", longName, words);
        return Failed();
    }

    CopyText(CurrentPath.fname, sizeof CurrentPath.fname, base);
    CopyText(CurrentPath.ext, sizeof CurrentPath.ext, ext);
    CurrentPath.fullPath[0] = '\0';
    if (!CompleteCurrentPath()) {
        char shortName[kShortPathSize];
        AbbreviatePath(e->name, shortName, nullptr);
        MessageSet("Unable to open file %s, ", shortName);
        OsErrorText(ERROR_FILENAME_EXCED_RANGE, MessageText, "DosOpen", 2);
        CurrentPathFromDirectory();
        return Failed();
    }
    ShowMessage(MessageText, 0, Center | ClearText);
    const int rc = ViewFile();
    if (rc != 0) {
        // The directory stays on show, so CurrentPath names it again.
        CurrentPathFromDirectory();
        return Failed();
    }
    return 0;
}
