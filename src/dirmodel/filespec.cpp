// OpenFilespec and OpenFileList.
#include "dirmodel/filespec.h"

#include <cstring>
#include <string>

#include "core/messagetext.h"
#include "core/runstate.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/location.h"
#include "dirmodel/matchlist.h"
#include "dirmodel/paths.h"
#include "dirmodel/pathtext.h"
#include "platform/files.h"

namespace {

// A path that does not fit KALVO's path buffers cannot be shown or entered.
int TooLong(const char* spec) {
    char shortPath[kShortPathSize];
    AbbreviatePath(spec, shortPath, nullptr);
    MessageSet("Unable to get info for %s, ", shortPath);
    OsErrorText(ERROR_FILENAME_EXCED_RANGE, MessageText, "DosQueryPathInfo", 2);
    return 2;
}

}  // namespace

int OpenFilespec(const char* spec) {
    ClearBit(DirScreen);
    ClearBit(FileListMode);
    char full[kPathSize], drive[kDriveSize] = "", dir[kPathSize] = "", fname[kPathSize] = "", ext[kPathSize] = "";
    if (!CopyText(full, sizeof full, spec ? spec : "")) return TooLong(spec);
    if (!ResolvePath(full, drive, dir, fname, ext)) return TooLong(spec);

    std::string path = std::string(drive) + dir;
    std::string pattern = std::string(fname) + ext;
    if (pattern.find_first_of("*?") != std::string::npos || (!pattern.empty() && pattern.back() == '.')) {
        SetBit(FileListMode);
        fname[0] = ext[0] = '\0';
    } else if (!pattern.empty()) {
        if (path.empty() || path.back() != '\\') path += '\\';
        path += pattern;
    }
    if (path.size() >= kPathSize) return TooLong(spec);

    const int kind = QueryPathKind(path.c_str(), nullptr);
    if (kind == PathError) {
        MessageSet("File/directory %s not found", path.c_str());
        return 2;
    }
    if (kind == PathIsDir) {
        SetBit(DirScreen);
        SetBit(DirChanged);
    }
    if (ChangeDrive(drive) != 0 || ChangeDir(dir) != 0) return 2;

    ResetCurrentPath();
    CopyText(CurrentPath.drive, sizeof CurrentPath.drive, drive);
    CopyText(CurrentPath.dir, sizeof CurrentPath.dir, dir);
    CopyText(CurrentPath.fname, sizeof CurrentPath.fname, fname);
    CopyText(CurrentPath.ext, sizeof CurrentPath.ext, ext);
    ResolvePath(CurrentPath.fullPath, CurrentPath.drive, CurrentPath.dir, CurrentPath.fname, CurrentPath.ext);
    RefreshPathAbbreviations();

    if (IsSet(FileListMode) && BuildMatchList(pattern.c_str()) != 0) return 1;
    return 0;
}

int OpenFileList(const std::vector<std::string>& files) {
    if (files.size() < 2) return OpenFilespec(files.empty() ? "" : files.front().c_str());
    // Made absolute before any directory changes, so that a name given
    // relative to the start directory is looked for there in its turn.
    std::vector<std::string> full;
    for (const std::string& name : files) {
        char absolute[kPathSize];
        full.emplace_back(FullPath(name.c_str(), absolute, sizeof absolute) == NO_ERROR ? absolute : name);
    }
    // The first file that exists gives the directory; one that does not is
    // reported in its turn, so its words are not left pending here.
    char pending[kMessageSize];
    CopyText(pending, sizeof pending, MessageText);
    int r = 2;
    for (const std::string& name : full) {
        r = OpenFilespec(name.c_str());
        if (r == 0) break;
    }
    if (r != 0) r = OpenFilespec("");
    CopyText(MessageText, kMessageSize, pending);
    if (r != 0) return r;
    if (SetMatchList(full) != 0) return 2;
    CurrentPath.fname[0] = CurrentPath.ext[0] = '\0';
    ResolvePath(CurrentPath.fullPath, CurrentPath.drive, CurrentPath.dir, CurrentPath.fname, CurrentPath.ext);
    RefreshPathAbbreviations();
    SetBit(FileListMode);
    SetBit(DirScreen);
    SetBit(DirChanged);
    return 0;
}
