// DosOpenView. The whole open, its checks and the read into memory run on
// the reader; what it opened is closed there if the caller stopped waiting.
#include "platform/viewopen.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "platform/files_internal.h"

namespace {

// File systems whose files are made as they are read: the size they report
// (0 or a page) says nothing of what a read gives.
bool PseudoFileSystem(int fd) {
    struct statfs fs;
    if (fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case SECURITYFS_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
            return true;
        default:
            return false;
    }
}

struct Opening {
    ViewOpen result;
    APIRET rc = NO_ERROR;
    int fd = -1;
};

// Reads fd to its end (or cap) into a memory file. Reads ask a whole buffer
// each time: some files answer only reads of their own unit (8 bytes for
// pagemap), so the cap is found by keeping less, never by asking less.
void ReadWhole(Opening& o, uint64_t cap) {
    const int mem = memfd_create("kalvo-view", MFD_CLOEXEC);
    if (mem < 0) {
        o.rc = ErrnoToRc(errno);
        return;
    }
    static constexpr size_t kBuffer = 65536;
    std::unique_ptr<char[]> buffer(new char[kBuffer]);
    uint64_t total = 0;
    for (;;) {
        int fault = 0;
        const uint64_t room = ReadFaultRoom(total, kBuffer, &fault);
        if (fault != 0) {
            o.result.readError = ErrnoToRc(fault);
            break;
        }
        const ssize_t got = read(o.fd, buffer.get(), room);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            o.result.readError = ErrnoToRc(errno);
            break;
        }
        if (got == 0) break;
        uint64_t keep = static_cast<uint64_t>(got);
        if (keep > cap - total) {
            keep = cap - total;
            o.result.capped = true;
        }
        for (uint64_t done = 0; done < keep;) {
            const ssize_t put = write(mem, buffer.get() + done, keep - done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                o.rc = ErrnoToRc(put < 0 ? errno : ENOSPC);
                close(mem);
                return;
            }
            done += static_cast<uint64_t>(put);
        }
        total += keep;
        if (o.result.capped) break;
    }
    // Nothing read before the error: the file cannot be read at all (the
    // error stays in readError too, to say it was the read that failed).
    if (total == 0 && o.result.readError != NO_ERROR) {
        o.rc = o.result.readError;
        close(mem);
        return;
    }
    lseek(mem, 0, SEEK_SET);
    close(o.fd);
    o.fd = mem;
    o.result.size = total;
    o.result.whole = true;
}

}  // namespace

APIRET DosOpenView(const char* name, uint64_t cap, ViewOpen* out, const ReadWait* wait) {
    *out = ViewOpen{};
    std::string host;
    const APIRET pathRc = fsimpl::HostPathOf(name, &host);
    if (pathRc != NO_ERROR) return pathRc;
    auto o = std::make_shared<Opening>();
    const bool finished = RunWithWait(
        [o, host, cap] {
            TestHangIfNamed(host.c_str());
            struct stat st;
            o->rc = fsimpl::OpenRegular(host, &o->fd, &st, &o->result.kind);
            if (o->rc != NO_ERROR) return;
            o->result.size = static_cast<uint64_t>(st.st_size);
            if (st.st_size == 0 || PseudoFileSystem(o->fd)) ReadWhole(*o, cap);
            if (o->rc != NO_ERROR && o->fd >= 0) {
                close(o->fd);
                o->fd = -1;
            }
        },
        [o] {
            if (o->fd >= 0) close(o->fd);
            o->fd = -1;
        },
        wait);
    if (!finished) return ERROR_INTERRUPT;
    *out = o->result;
    if (o->rc != NO_ERROR) return o->rc;
    out->handle = o->fd;
    o->fd = -1;
    return NO_ERROR;
}
