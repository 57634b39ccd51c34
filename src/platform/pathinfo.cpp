// Path information: DosQueryPathInfo (standard record or the full name) and
// DosSetPathInfo (attributes and the last-write stamp).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/files_internal.h"

namespace {

// stat following links; a broken link, and one whose chain loops, is
// reported with its own data, as the directory search lists it.
APIRET StatPath(const std::string& host, struct stat* st, bool* broken) {
    *broken = false;
    if (stat(host.c_str(), st) == 0) return NO_ERROR;
    int err = errno;
    if ((err == ENOENT || err == ELOOP) && lstat(host.c_str(), st) == 0 && S_ISLNK(st->st_mode)) {
        *broken = true;
        return NO_ERROR;
    }
    return fsimpl::ErrnoToRcPath(err, host);
}

bool SameStamp(FDATE a, FTIME at, FDATE b, FTIME bt) {
    return a.day == b.day && a.month == b.month && a.year == b.year && at.twosecs == bt.twosecs &&
           at.minutes == bt.minutes && at.hours == bt.hours;
}

}  // namespace

// For FIL_STANDARD bufLength is not checked (the record is a FILESTATUS3);
// for FIL_QUERYFULLNAME it is the size of the name buffer. The full name
// does not require the file to exist.
APIRET DosQueryPathInfo(const char* path, uint32_t level, void* buf, uint32_t bufLength) {
    if (!path || !buf) return ERROR_INVALID_PARAMETER;
    if (level == FIL_QUERYFULLNAME) {
        std::string full;
        if (!KalvoAbsolute(path, &full)) return ERROR_INVALID_DRIVE;
        if (full.size() + 1 > bufLength) return ERROR_BUFFER_OVERFLOW;
        memcpy(buf, full.c_str(), full.size() + 1);
        return NO_ERROR;
    }
    if (level != FIL_STANDARD) return ERROR_INVALID_PARAMETER;
    std::string host, kalvo;
    APIRET rc = fsimpl::HostPathOf(path, &host, &kalvo);
    if (rc != NO_ERROR) return rc;
    struct stat st;
    bool broken;
    rc = StatPath(host, &st, &broken);
    if (rc != NO_ERROR) return rc;
    std::string name = fsimpl::LastComponent(kalvo);
    uint32_t dosBits = broken ? 0 : fsimpl::ReadDosAttrib(host.c_str());
    auto* out = static_cast<FILESTATUS3*>(buf);
    fsimpl::FillStatus(st, out);
    out->attrFile = fsimpl::AttributeWord(st, name.c_str(), dosBits);
    return NO_ERROR;
}

// Writes, in this order: the owner's write permission when read-only is
// cleared, the bits kept in user.DOSATTRIB, the last-write stamp, and the
// removal of every write permission when read-only is set (so that a file
// made read-only still takes its other changes). Hidden on a dot-name and the
// directory bit follow the host and are not written. A stamp that equals the
// file's own (same two-second step) leaves the host time as it is, so that
// writing back a record read a moment ago changes nothing; an all-zero stamp
// means "do not change"; an impossible one gives ERROR_INVALID_PARAMETER.
APIRET DosSetPathInfo(const char* path, uint32_t level, const FILESTATUS3* buf,
                      uint32_t /*bufLength*/, uint32_t /*flags*/) {
    if (!path || !buf) return ERROR_INVALID_PARAMETER;
    if (level != FIL_STANDARD) return ERROR_INVALID_PARAMETER;
    std::string host, kalvo;
    APIRET rc = fsimpl::HostPathOf(path, &host, &kalvo);
    if (rc != NO_ERROR) return rc;
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return fsimpl::ErrnoToRcPath(errno, host);
    std::string name = fsimpl::LastComponent(kalvo);
    bool dotName = fsimpl::IsDotName(name.c_str());

    time_t newTime = 0;
    bool setTime = false;
    if (!fsimpl::StampIsZero(buf->fdateLastWrite, buf->ftimeLastWrite)) {
        FDATE curDate;
        FTIME curTime;
        fsimpl::TimeToStamp(st.st_mtime, &curDate, &curTime);
        if (!SameStamp(curDate, curTime, buf->fdateLastWrite, buf->ftimeLastWrite)) {
            if (!fsimpl::StampToTime(buf->fdateLastWrite, buf->ftimeLastWrite, &newTime))
                return ERROR_INVALID_PARAMETER;
            setTime = true;
        }
    }

    uint32_t managed = dotName ? (FILE_SYSTEM | FILE_ARCHIVED) : fsimpl::kXattrBits;
    bool unsupported = false;
    uint32_t stored = fsimpl::ReadDosAttrib(host.c_str(), &unsupported);
    uint32_t wanted = (stored & ~managed) | (buf->attrFile & managed);
    if (wanted != stored && unsupported) return ERROR_NOT_SUPPORTED;  // before anything changed

    bool wantReadOnly = (buf->attrFile & FILE_READONLY) != 0;
    bool isReadOnly = !(st.st_mode & S_IWUSR);
    mode_t mode = st.st_mode & 07777;
    if (!wantReadOnly && isReadOnly && chmod(host.c_str(), mode | S_IWUSR) != 0)
        return ErrnoToRc(errno);

    if (wanted != stored) {
        rc = fsimpl::WriteDosAttrib(host.c_str(), wanted);
        if (rc != NO_ERROR) return rc;
    }

    if (setTime) {
        struct timespec times[2];
        times[0].tv_sec = 0;
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = newTime;
        times[1].tv_nsec = 0;
        if (utimensat(AT_FDCWD, host.c_str(), times, 0) != 0) return ErrnoToRc(errno);
    }

    if (wantReadOnly && !isReadOnly &&
        chmod(host.c_str(), mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)) != 0)
        return ErrnoToRc(errno);
    return NO_ERROR;
}
