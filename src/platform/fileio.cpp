// Reading files (the viewer and the line counter, each with its own handle)
// and creating (and removing again) the archive list file. Handles are host descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files.h"
#include "platform/files_internal.h"

namespace fsimpl {

FileKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Directory;
    if (S_ISFIFO(mode)) return FileKind::NamedPipe;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
    return FileKind::Other;
}

// Its type is looked at before it is opened: opening a device may act (a
// tape rewinds, a terminal becomes ours), a socket cannot be opened at all.
// The descriptor's own type is checked again, in case the name changed
// between the two.
APIRET OpenRegular(const std::string& host, int* fd, struct stat* st, FileKind* kind) {
    *kind = FileKind::Regular;
    if (stat(host.c_str(), st) != 0) return ErrnoToRcPath(errno, host);
    *kind = KindOf(st->st_mode);
    if (*kind != FileKind::Regular) return ERROR_ACCESS_DENIED;
    const int f = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (f < 0) return ErrnoToRcPath(errno, host);
    if (fstat(f, st) != 0) {
        const int err = errno;
        close(f);
        return ErrnoToRc(err);
    }
    *kind = KindOf(st->st_mode);
    if (*kind != FileKind::Regular) {
        close(f);
        return ERROR_ACCESS_DENIED;
    }
    // Reads of a regular file wait for the disk only; the reader thread
    // waits for them.
    fcntl(f, F_SETFL, fcntl(f, F_GETFL) & ~O_NONBLOCK);
    *fd = f;
    return NO_ERROR;
}

}  // namespace fsimpl

// Only regular files open; anything else gives ERROR_ACCESS_DENIED and says
// in *kind what it is.
APIRET DosOpenRead(const char* name, HFILE* handle, uint64_t* size, FileKind* kind) {
    if (!handle) return ERROR_INVALID_PARAMETER;
    std::string host;
    APIRET rc = fsimpl::HostPathOf(name, &host);
    if (rc != NO_ERROR) return rc;
    struct stat st;
    FileKind found = FileKind::Regular;
    int fd = -1;
    rc = fsimpl::OpenRegular(host, &fd, &st, &found);
    if (kind) *kind = found;
    if (rc != NO_ERROR) return rc;
    *handle = fd;
    if (size) *size = static_cast<uint64_t>(st.st_size);
    return NO_ERROR;
}

APIRET DosReopenRead(HFILE handle, HFILE* other) {
    char name[64];
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", handle);
    const int fd = open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ErrnoToRc(errno);
    *other = fd;
    return NO_ERROR;
}

// Always a new file: an existing name of any kind (a user's file, a link,
// an earlier listing) gives ERROR_FILE_EXISTS and stays untouched. New files
// are private to the user.
APIRET DosOpenWriteNew(const char* name, HFILE* handle) {
    if (!handle) return ERROR_INVALID_PARAMETER;
    std::string host;
    APIRET rc = fsimpl::HostPathOf(name, &host);
    if (rc != NO_ERROR) return rc;
    int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        int err = errno;
        if (err == EEXIST) return ERROR_FILE_EXISTS;
        if (err == ELOOP || err == EISDIR) return ERROR_ACCESS_DENIED;
        return fsimpl::ErrnoToRcPath(err, host);
    }
    *handle = fd;
    return NO_ERROR;
}

APIRET DosQueryFileIdentity(HFILE handle, FileIdentity* id) {
    struct stat st;
    if (!id || fstat(handle, &st) != 0) return ERROR_INVALID_HANDLE;
    id->device = static_cast<uint64_t>(st.st_dev);
    id->inode = static_cast<uint64_t>(st.st_ino);
    return NO_ERROR;
}

// Whatever took the name since (a file someone else put there) is not ours.
APIRET DosDeleteIfSame(const char* name, const FileIdentity& id) {
    std::string host;
    APIRET rc = fsimpl::HostPathOf(name, &host);
    if (rc != NO_ERROR) return rc;
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return fsimpl::ErrnoToRcPath(errno, host);
    if (!S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_dev) != id.device ||
        static_cast<uint64_t>(st.st_ino) != id.inode) {
        return ERROR_ACCESS_DENIED;
    }
    return unlink(host.c_str()) == 0 ? NO_ERROR : fsimpl::ErrnoToRcPath(errno, host);
}

bool DirectoryWritable(const char* name) {
    std::string host;
    if (fsimpl::HostPathOf(name, &host) != NO_ERROR) return false;
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(host.c_str(), W_OK | X_OK) == 0;
}

APIRET DosRead(HFILE handle, void* buffer, uint32_t length, uint32_t* actual) {
    if (!buffer || !actual) return ERROR_INVALID_PARAMETER;
    *actual = 0;
    auto* p = static_cast<char*>(buffer);
    while (*actual < length) {
        ssize_t n = read(handle, p + *actual, length - *actual);
        if (n < 0) {
            if (errno == EINTR) continue;
            return *actual ? NO_ERROR : ErrnoToRc(errno);
        }
        if (n == 0) break;
        *actual += static_cast<uint32_t>(n);
    }
    return NO_ERROR;
}

APIRET DosReadAt(HFILE handle, uint64_t offset, void* buffer, uint32_t length, uint32_t* actual) {
    if (!buffer || !actual) return ERROR_INVALID_PARAMETER;
    *actual = 0;
    auto* p = static_cast<char*>(buffer);
    while (*actual < length) {
        const ssize_t n = pread(handle, p + *actual, length - *actual, static_cast<off_t>(offset + *actual));
        if (n < 0) {
            if (errno == EINTR) continue;
            return *actual ? NO_ERROR : ErrnoToRc(errno);
        }
        if (n == 0) break;
        *actual += static_cast<uint32_t>(n);
    }
    return NO_ERROR;
}

APIRET DosQueryDataRange(HFILE handle, uint64_t offset, uint64_t* dataStart, uint64_t* dataEnd) {
    *dataStart = offset;
    *dataEnd = kNoData;
    const off_t data = lseek(handle, static_cast<off_t>(offset), SEEK_DATA);
    if (data < 0) {
        // ENXIO: nothing but a hole up to the end. Anything else: the file
        // system keeps no holes, so take it all as data.
        if (errno == ENXIO) *dataStart = *dataEnd = kNoData;
        return NO_ERROR;
    }
    *dataStart = static_cast<uint64_t>(data);
    const off_t hole = lseek(handle, data, SEEK_HOLE);
    if (hole >= 0) *dataEnd = static_cast<uint64_t>(hole);
    return NO_ERROR;
}

APIRET DosSetFilePtr(HFILE handle, int64_t offset, uint32_t method, uint64_t* newPos) {
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR
               : method == FILE_END   ? SEEK_END
                                      : -1;
    if (whence < 0) return ERROR_INVALID_PARAMETER;
    off_t r = lseek(handle, static_cast<off_t>(offset), whence);
    if (r < 0) return errno == EINVAL ? ERROR_INVALID_PARAMETER : ErrnoToRc(errno);
    if (newPos) *newPos = static_cast<uint64_t>(r);
    return NO_ERROR;
}

APIRET DosClose(HFILE handle) {
    if (close(handle) != 0 && errno == EBADF) return ERROR_INVALID_HANDLE;
    return NO_ERROR;
}
