// Attribute words of host entries: directory and read-only from the mode,
// hidden from a leading dot, and system, archive and hidden on other names
// from the extended attribute user.DOSATTRIB.
//
// Stored form: the bits as a hex number text, "0x21" (archive + system). Samba
// starts its own user.DOSATTRIB records with the same text, so files shared
// by a Samba server show the bits it keeps. Only 0x02, 0x04 and 0x20 are
// taken from it; read-only and directory always come from the host.
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/files_internal.h"

namespace fsimpl {

namespace {

bool Unsupported(int err) { return err == ENOTSUP || err == EOPNOTSUPP; }

}  // namespace

uint32_t ParseDosAttrib(const char* value, size_t length) {
    if (length < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return 0;
    uint32_t bits = 0;
    for (size_t i = 2; i < length && i < 10; ++i) {
        char c = value[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        bits = bits * 16 + static_cast<uint32_t>(digit);
    }
    return bits;
}

uint32_t ReadDosAttrib(const char* hostPath, bool* unsupported) {
    char value[128];
    ssize_t n = getxattr(hostPath, kDosAttribName, value, sizeof value);
    if (n < 0) {
        if (unsupported && Unsupported(errno)) *unsupported = true;
        return 0;
    }
    return ParseDosAttrib(value, static_cast<size_t>(n));
}

APIRET WriteDosAttrib(const char* hostPath, uint32_t bits) {
    if (bits == 0) {
        if (removexattr(hostPath, kDosAttribName) == 0 || errno == ENODATA || Unsupported(errno))
            return NO_ERROR;
        return ErrnoToRc(errno);
    }
    char value[16];
    int n = snprintf(value, sizeof value, "0x%x", bits);
    if (setxattr(hostPath, kDosAttribName, value, static_cast<size_t>(n), 0) == 0) return NO_ERROR;
    // Symbolic links and special files take no user attributes on Linux.
    if (Unsupported(errno) || errno == EPERM) return ERROR_NOT_SUPPORTED;
    return ErrnoToRc(errno);
}

uint32_t AttributeWord(const struct stat& st, const char* name, uint32_t dosBits) {
    uint32_t attr = dosBits & kXattrBits;
    if (S_ISDIR(st.st_mode)) attr |= FILE_DIRECTORY;
    if (!(st.st_mode & S_IWUSR) && !S_ISLNK(st.st_mode)) attr |= FILE_READONLY;
    if (IsDotName(name)) attr |= FILE_HIDDEN;
    return attr;
}

void FillStatus(const struct stat& st, FILESTATUS3* out) {
    // The host keeps no creation stamp that a plain stat reads; the last
    // write stands in for it.
    TimeToStamp(st.st_mtime, &out->fdateLastWrite, &out->ftimeLastWrite);
    out->fdateCreation = out->fdateLastWrite;
    out->ftimeCreation = out->ftimeLastWrite;
    if (st.st_atime == st.st_mtime) {
        out->fdateLastAccess = out->fdateLastWrite;
        out->ftimeLastAccess = out->ftimeLastWrite;
    } else {
        TimeToStamp(st.st_atime, &out->fdateLastAccess, &out->ftimeLastAccess);
    }
    out->cbFile = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    out->cbFileAlloc = static_cast<uint64_t>(st.st_blocks) * 512;
}

}  // namespace fsimpl
