// DosDelete, DosDeleteDir and DosCreateDir. A symbolic link is always removed
// as the link itself, whatever it points to.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/files_internal.h"

APIRET DosDelete(const char* name) {
    std::string host;
    APIRET rc = fsimpl::HostPathOf(name, &host);
    if (rc != NO_ERROR) return rc;
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return fsimpl::ErrnoToRcPath(errno, host);
    if (S_ISDIR(st.st_mode)) return ERROR_ACCESS_DENIED;
    if (unlink(host.c_str()) != 0) return fsimpl::ErrnoToRcPath(errno, host);
    return NO_ERROR;
}

// A directory that still holds entries gives ERROR_ACCESS_DENIED, as OS/2
// reports it. A link to a directory is removed as a link.
APIRET DosDeleteDir(const char* name) {
    std::string host;
    APIRET rc = fsimpl::HostPathOf(name, &host);
    if (rc != NO_ERROR) return rc;
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return fsimpl::ErrnoToRcPath(errno, host);
    if (S_ISLNK(st.st_mode)) {
        struct stat target;
        if (stat(host.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) return ERROR_PATH_NOT_FOUND;
        return unlink(host.c_str()) == 0 ? NO_ERROR : ErrnoToRc(errno);
    }
    if (!S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
    if (rmdir(host.c_str()) == 0) return NO_ERROR;
    if (errno == ENOTEMPTY || errno == EEXIST) return ERROR_ACCESS_DENIED;
    return ErrnoToRc(errno);
}

// An existing name gives ERROR_ACCESS_DENIED, as OS/2 reports it.
APIRET DosCreateDir(const char* name, void* /*eaop*/) {
    std::string host;
    APIRET rc = fsimpl::ActionHostPath(name, &host);
    if (rc != NO_ERROR) return rc;
    if (mkdir(host.c_str(), 0777) == 0) return NO_ERROR;
    if (errno == EEXIST) return ERROR_ACCESS_DENIED;
    if (errno == ENOENT) return ERROR_PATH_NOT_FOUND;
    return ErrnoToRc(errno);
}

bool IsSymbolicLink(const char* path) {
    std::string host;
    struct stat st;
    return fsimpl::HostPathOf(path, &host) == NO_ERROR && lstat(host.c_str(), &st) == 0 &&
           S_ISLNK(st.st_mode);
}
