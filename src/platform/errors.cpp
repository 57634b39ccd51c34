// Host error numbers become the OS/2 return codes whose words the program's
// messages know, so that "Unable delete x, access denied" reads right.
#include <sys/stat.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/files_internal.h"

// errno                         -> return code
// 0                             -> 0
// ENOENT                        -> 2  file not found (3 via ErrnoToRcPath when a
//                                     directory on the way is missing)
// ENOTDIR, ESTALE               -> 3  path not found
// ELOOP                         -> 1921 too many levels of symbolic links
// EMFILE, ENFILE                -> 4  too many open files
// EACCES, EPERM, EISDIR, EMLINK -> 5  access denied
// ENOTEMPTY                     -> 145 directory not empty (DosDeleteDir gives 5)
// EBADF                         -> 6  invalid handle
// ENOMEM                        -> 8  not enough memory
// ENODEV, ENXIO                 -> 15 invalid drive
// EXDEV                         -> 17 not same device
// EROFS                         -> 19 write protect
// ENOMEDIUM, EIO, ETIMEDOUT     -> 21 not ready (no medium, device or server failing)
// EBUSY, ETXTBSY, EAGAIN        -> 32 sharing violation (in use)
// ENOTSUP/EOPNOTSUPP            -> 50 not supported
// EEXIST                        -> 80 file exists
// EINVAL, EFAULT, EOVERFLOW     -> 87 invalid parameter
// ERANGE                        -> 111 buffer overflow
// ENOSPC, EDQUOT, EFBIG         -> 112 disk full (EFBIG: larger than the file system takes)
// ENAMETOOLONG                  -> 206 file name too long
// anything else                 -> 1  invalid function ("<call> error, rc=1")
APIRET ErrnoToRc(int err) {
    switch (err) {
    case 0: return NO_ERROR;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ESTALE: return ERROR_PATH_NOT_FOUND;
    case ELOOP: return ERROR_LINK_LOOP;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EMLINK: return ERROR_ACCESS_DENIED;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENODEV:
    case ENXIO: return ERROR_INVALID_DRIVE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EROFS: return ERROR_WRITE_PROTECT;
    case ENOMEDIUM:
    case EIO:
    case ETIMEDOUT: return ERROR_NOT_READY;
    case EBUSY:
    case ETXTBSY:
    case EAGAIN: return ERROR_SHARING_VIOLATION;
    case ENOTSUP: return ERROR_NOT_SUPPORTED;
#if EOPNOTSUPP != ENOTSUP
    case EOPNOTSUPP: return ERROR_NOT_SUPPORTED;
#endif
    case EEXIST: return ERROR_FILE_EXISTS;
    case EINVAL:
    case EFAULT:
    case EOVERFLOW: return ERROR_INVALID_PARAMETER;
    case ERANGE: return ERROR_BUFFER_OVERFLOW;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    default: return ERROR_INVALID_FUNCTION;
    }
}

namespace fsimpl {

APIRET ErrnoToRcPath(int err, const std::string& hostPath) {
    if (err != ENOENT) return ErrnoToRc(err);
    struct stat st;
    std::string parent = HostParent(hostPath);
    if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
    return ERROR_FILE_NOT_FOUND;
}

}  // namespace fsimpl
