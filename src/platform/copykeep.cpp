// What a copy writes into a file that already exists instead of replacing
// it: a file other names link to (so that each of them sees the new
// content), and a character device (/dev/null, a terminal).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/files.h"
#include "platform/files_internal.h"

namespace fsimpl {

namespace {

constexpr size_t kChunk = 256 * 1024;

// Writes all n bytes at offset (pwrite) or where the file stands (offset < 0).
bool WriteAll(int fd, const char* data, size_t n, off_t offset) {
    for (size_t done = 0; done < n;) {
        const ssize_t w = offset < 0 ? write(fd, data + done, n - done)
                                     : pwrite(fd, data + done, n - done, offset + static_cast<off_t>(done));
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

APIRET TakeOwnerOf(int fd, const struct stat& old) {
    struct stat made;
    if (fstat(fd, &made) != 0) return ErrnoToRc(errno);
    if (made.st_uid == old.st_uid && made.st_gid == old.st_gid) return NO_ERROR;
    return fchown(fd, old.st_uid, old.st_gid) == 0 ? NO_ERROR : ERROR_ACCESS_DENIED;
}

APIRET WriteOverLinked(int fromFd, off_t length, int dirFd, const char* name, const struct stat& old,
                       int* target, bool* begun) {
    *begun = false;
    *target = openat(dirFd, name, O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (*target < 0) return ErrnoToRc(errno);
    struct stat now;
    if (fstat(*target, &now) != 0) return ErrnoToRc(errno);
    // Another file put there meanwhile is not the one the user chose.
    if (now.st_dev != old.st_dev || now.st_ino != old.st_ino) return ERROR_ACCESS_DENIED;
    *begun = true;
    std::vector<char> buffer(kChunk);
    for (off_t pos = 0; pos < length;) {
        const ssize_t n = pread(fromFd, buffer.data(), static_cast<size_t>(std::min<off_t>(length - pos, kChunk)), pos);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ErrnoToRc(errno);
        if (n == 0) return ERROR_INVALID_PARAMETER;  // the temporary is ours and complete
        if (!WriteAll(*target, buffer.data(), static_cast<size_t>(n), pos)) return ErrnoToRc(errno);
        pos += n;
    }
    if (ftruncate(*target, length) != 0 || fsync(*target) != 0) return ErrnoToRc(errno);
    return NO_ERROR;
}

APIRET CopyToDevice(int srcFd, int deviceFd, const CopyCtx& ctx) {
    std::vector<char> buffer(kChunk);
    uint64_t done = 0;
    for (;;) {
        if (ctx.progress) {
            ctx.status->bytesDone = ctx.status->bytesDone - ctx.status->fileDone + done;
            ctx.status->fileDone = done;
        }
        if (!GoOn(ctx)) return ERROR_INTERRUPT;
        const ssize_t n = read(srcFd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ErrnoToRc(errno);
        if (n == 0) return NO_ERROR;
        if (!WriteAll(deviceFd, buffer.data(), static_cast<size_t>(n), -1)) return ErrnoToRc(errno);
        done += static_cast<uint64_t>(n);
    }
}

}  // namespace fsimpl
