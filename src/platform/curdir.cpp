// The current drive and the current directory of every drive, as the OS/2
// calls report and change them; the process's working directory follows the
// current drive's directory so that programs started from KALVO begin there.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/files_internal.h"

APIRET DosQueryCurrentDisk(uint32_t* disk, uint32_t* logical) {
    if (!disk || !logical) return ERROR_INVALID_PARAMETER;
    *disk = static_cast<uint32_t>(CurrentDriveLetter() - 'A' + 1);
    *logical = DriveMap();
    return NO_ERROR;
}

// The drive becomes current even when its directory cannot be entered (as
// OS/2 does for a drive without medium): the callers prove a drive readable
// with a search. A current directory that vanished falls back to its nearest
// ancestor that can still be entered.
APIRET DosSetDefaultDisk(uint32_t disk) {
    if (disk < 1 || disk > 26) return ERROR_INVALID_DRIVE;
    char letter = static_cast<char>('A' + disk - 1);
    if (!SetCurrentDriveLetter(letter)) return ERROR_INVALID_DRIVE;
    std::string host;
    if (KalvoToHost(std::string{letter, ':'}, &host) && chdir(host.c_str()) != 0) {
        std::string dir = DriveCurrentDir(letter);
        for (;;) {
            const size_t cut = dir.find_last_of('\\');
            dir.resize(cut == std::string::npos || cut == 0 ? 1 : cut);
            if (dir.size() <= 1) dir = "\\";
            if (KalvoToHost(std::string{letter, ':'} + dir, &host) && chdir(host.c_str()) == 0) {
                SetDriveCurrentDir(letter, dir);
                break;
            }
            if (dir == "\\") break;
        }
    }
    return NO_ERROR;
}

APIRET DosSetCurrentDir(const char* dir) {
    if (!dir) return ERROR_INVALID_PARAMETER;
    std::string kalvo, host;
    if (!KalvoAbsolute(dir, &kalvo) || !KalvoToHost(kalvo, &host)) return ERROR_INVALID_DRIVE;
    struct stat st;
    if (stat(host.c_str(), &st) != 0)
        return errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoToRc(errno);
    if (!S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
    char letter = kalvo[0];
    if (letter == CurrentDriveLetter()) {
        if (chdir(host.c_str()) != 0) return ErrnoToRc(errno);
    } else if (access(host.c_str(), X_OK) != 0) {
        return ErrnoToRc(errno);
    }
    SetDriveCurrentDir(letter, kalvo.substr(2));
    return NO_ERROR;
}

APIRET DosQueryCurrentDir(uint32_t disk, char* buffer, uint32_t* length) {
    if (!length || disk > 26) return disk > 26 ? ERROR_INVALID_DRIVE : ERROR_INVALID_PARAMETER;
    char letter = disk == 0 ? CurrentDriveLetter() : static_cast<char>('A' + disk - 1);
    if (DriveRoot(letter).empty()) return ERROR_INVALID_DRIVE;
    std::string dir = DriveCurrentDir(letter).substr(1);  // without the leading backslash
    uint32_t need = static_cast<uint32_t>(dir.size() + 1);
    if (!buffer || *length < need) {
        *length = need;
        return ERROR_BUFFER_OVERFLOW;
    }
    memcpy(buffer, dir.c_str(), need);
    *length = need;
    return NO_ERROR;
}

APIRET FullPath(const char* path, char* out, uint32_t outLength) {
    if (!path || !out) return ERROR_INVALID_PARAMETER;
    std::string full;
    if (!KalvoAbsolute(path, &full)) return ERROR_INVALID_DRIVE;
    if (full.size() + 1 > outLength) return ERROR_BUFFER_OVERFLOW;
    memcpy(out, full.c_str(), full.size() + 1);
    return NO_ERROR;
}
