// QueryPathKind, ChangeDir, ChangeDrive and CurrentDisk.
#include "dirmodel/location.h"

#include <cctype>
#include <cstring>
#include <string>

#include "core/messagetext.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/findentry.h"
#include "dirmodel/pathtext.h"
#include "platform/files.h"

// Queries paths and moves the process's current drive and directory, turning failure codes into
// messages. A failure is composed in order: MessageSet writes the opening, then OsErrorText gets
// MessageText and the code. ChangeDir and EnterTreeDir both end in ChangeDirOrSay and differ in
// the length check made first. Relative paths resolve against the current directory, so whatever
// depends on the old one must be worked out before a change.
int QueryPathKind(const char* path, FILESTATUS3* buf) {
    std::string t = path ? path : "";
    if (!t.empty() && t.back() == ':') t += '.';
    FILESTATUS3 status;
    APIRET rc = DosQueryPathInfo(t.c_str(), FIL_STANDARD, &status, sizeof status);
    if (rc != NO_ERROR) {
        char shortPath[kShortPathSize];
        AbbreviatePath(path, shortPath, nullptr);
        MessageSet("Unable to get info for %s, ", shortPath);
        OsErrorText(rc, MessageText, "DosQueryPathInfo", 2);
        return PathError;
    }
    if (buf) *buf = status;
    return (status.attrFile & FILE_DIRECTORY) ? PathIsDir : PathIsFile;
}

namespace {

// rc is the verdict of a check made earlier: a failure there skips DosSetCurrentDir, so nothing
// changes, and is reported with the same message.
int ChangeDirOrSay(const char* dir, APIRET rc) {
    if (rc == NO_ERROR) rc = DosSetCurrentDir(dir);
    if (rc != NO_ERROR) {
        char shortPath[kShortPathSize];
        AbbreviatePath(dir, shortPath, nullptr);
        MessageSet("Unable to change to directory %s, ", shortPath);
        OsErrorText(rc, MessageText, "DosSetCurrentDir", 2);
        return 1;
    }
    return 0;
}

// The absolute KALVO form of a path, however long.
bool AbsoluteOf(const char* path, std::string* out) {
    std::string buffer(8192, '\0');
    if (FullPath(path, buffer.data(), static_cast<uint32_t>(buffer.size())) != NO_ERROR) return false;
    // Cuts at the terminator; otherwise size() would stay 8192 and the callers' length checks
    // would be wrong.
    buffer.resize(std::strlen(buffer.c_str()));
    *out = buffer;
    return true;
}

}  // namespace

int ChangeDir(const char* dir) {
    if (!dir || !*dir) return 0;
    // A directory whose path does not fit KALVO's buffers could not be shown:
    // the screen would list one directory while commands act in another.
    char full[kPathSize];
    // Only an overflow refuses the directory here. Other FullPath failures pass as NO_ERROR, so
    // that DosSetCurrentDir gives its own reason.
    const APIRET fits = FullPath(dir, full, sizeof full) == ERROR_BUFFER_OVERFLOW ? ERROR_FILENAME_EXCED_RANGE
                                                                                  : NO_ERROR;
    return ChangeDirOrSay(dir, fits);
}

int EnterTreeDir(const char* dir) {
    if (!dir || !*dir) return 0;
    return ChangeDirOrSay(dir, NO_ERROR);
}

int LeaveOverlongCurrentDir(char* filespec, size_t size) {
    std::string here;
    // size() leaves out the terminator, so a length equal to kPathSize is already too long.
    if (!AbsoluteOf(".", &here) || here.size() < kPathSize) return 0;
    if (filespec && *filespec) {
        // A relative path given at start meant the directory the program was started in.
        std::string spec;
        // Must come before the climb below, which changes what a relative path means. A result
        // that does not fit leaves filespec as it was.
        if (AbsoluteOf(filespec, &spec) && spec.size() < size) std::memcpy(filespec, spec.c_str(), spec.size() + 1);
    }
    char shortPath[kShortPathSize];
    AbbreviatePath(here.c_str(), shortPath, nullptr);
    std::string up = here;
    for (;;) {
        const size_t cut = up.find_last_of('\\');
        if (cut == std::string::npos || cut < 2) return 0;
        up.resize(cut > 2 ? cut : 3);
        if (up.size() < kPathSize && DosSetCurrentDir(up.c_str()) == NO_ERROR) break;
        if (up.size() == 3) return 0;
    }
    MessageSet("Unable to change to directory %s, ", shortPath);
    OsErrorText(ERROR_FILENAME_EXCED_RANGE, MessageText, "DosSetCurrentDir", 2);
    return 1;
}

APIRET CurrentDisk(uint32_t* disk, uint32_t* logical) {
    uint32_t d = 0, map = 0;
    APIRET rc = DosQueryCurrentDisk(&d, &map);
    if (disk) *disk = d;
    if (logical) *logical = map;
    if (rc != NO_ERROR) {
        MessageSet("Unable to get current disk info, ");
        OsErrorText(rc, MessageText, "DosQueryCurrentDisk", 2);
    }
    return rc;
}

int ChangeDrive(const char* drive) {
    if (!drive || !*drive) return 0;
    uint32_t previous = 0;
    if (CurrentDisk(&previous, nullptr) != NO_ERROR) return 1;
    const unsigned char letter = static_cast<unsigned char>(toupper(static_cast<unsigned char>(drive[0])));
    // Drives count from 1, so "c:" gives 'C' - 'A' + 1 = 3. Anything but a letter fails without a
    // system call.
    APIRET rc = letter >= 'A' && letter <= 'Z' ? DosSetDefaultDisk(letter - 'A' + 1u) : ERROR_INVALID_DRIVE;
    if (rc != NO_ERROR) {
        MessageSet("Unable to change to drive %s, ", drive);
        OsErrorText(rc, MessageText, "DosSetDefaultDisk", 2);
        return 1;
    }
    // The drive must also be readable (a drive without its medium is not).
    HDIR hdir = HDIR_SYSTEM;
    FILEFINDBUF3 buf;
    // The pattern names no drive, so it searches the new drive's current directory and has to
    // follow the switch.
    rc = FindFirstEntry("*.*", &hdir, &buf, FILE_DIRECTORY);
    if (rc == NO_ERROR) DosFindClose(hdir);
    // ERROR_NO_MORE_FILES means an empty but readable directory, which counts as success.
    if (rc != NO_ERROR && rc != ERROR_NO_MORE_FILES) {
        DosSetDefaultDisk(previous);
        return 1;
    }
    return 0;
}
