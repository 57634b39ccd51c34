// DirScanOpen, DirScanNames, DirScanStatus: a directory read in bulk. The
// names come from one readdir pass; each entry's status is asked relative
// to the directory's descriptor (statat, and the DOS attribute through
// getxattrat where the kernel has it, so no call walks the whole path
// again), so several threads can fill a large listing at once.
#include "platform/dirscan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/files_internal.h"
#include "platform/readwait.h"

struct DirScan {
    DIR* dir = nullptr;
    int fd = -1;
    std::string hostDir;  // with a trailing "/", for attribute reads by path
    bool atRoot = false;
    std::atomic<bool> xattrOff{false};  // the file system keeps no user attributes
    std::string names;                  // every name, each ended by a NUL
    std::vector<ScanKind> kinds;        // the kind of each name, in order
    APIRET openRc = NO_ERROR;
    APIRET namesRc = NO_ERROR;  // a read that failed part way: the names before it stay

    void Close() {
        if (dir) closedir(dir);
        dir = nullptr;
        fd = -1;
    }
};

namespace {

// getxattrat (Linux 6.13) has one number on every architecture that came
// after the unified table; older kernels answer ENOSYS and the path is used.
#if defined(__NR_getxattrat)
constexpr long kGetxattrat = __NR_getxattrat;
#elif defined(__x86_64__) || defined(__aarch64__) || defined(__riscv)
constexpr long kGetxattrat = 464;
#else
constexpr long kGetxattrat = -1;
#endif

struct XattrArgs {
    uint64_t value;
    uint32_t size;
    uint32_t flags;
};

std::atomic<bool> g_noGetxattrat{kGetxattrat < 0};

bool Unsupported(int err) { return err == ENOTSUP || err == EOPNOTSUPP; }

// The stored DOS bits of name in the scanned directory, following a link.
uint32_t DosBits(DirScan* s, const char* name, size_t length) {
    if (s->xattrOff.load(std::memory_order_relaxed)) return 0;
    char value[128];
    ssize_t n = -1;
    if (!g_noGetxattrat.load(std::memory_order_relaxed)) {
        XattrArgs args{reinterpret_cast<uintptr_t>(value), sizeof value, 0};
        n = syscall(kGetxattrat, s->fd, name, 0, fsimpl::kDosAttribName, &args, sizeof args);
        if (n < 0 && errno == ENOSYS) g_noGetxattrat.store(true, std::memory_order_relaxed);
    }
    if (g_noGetxattrat.load(std::memory_order_relaxed)) {
        std::string path = s->hostDir;
        path.append(name, length);
        n = getxattr(path.c_str(), fsimpl::kDosAttribName, value, sizeof value);
    }
    if (n < 0) {
        if (Unsupported(errno)) s->xattrOff.store(true, std::memory_order_relaxed);
        return 0;
    }
    return fsimpl::ParseDosAttrib(value, static_cast<size_t>(n));
}

// Files made in one go share their second; the local-time conversion, which
// takes the time-zone lock, runs once per second met in a row.
void Stamp(time_t t, FDATE* date, FTIME* time) {
    thread_local time_t lastTime = -1;
    thread_local FDATE lastDate{};
    thread_local FTIME lastStamp{};
    if (t != lastTime) {
        fsimpl::TimeToStamp(t, &lastDate, &lastStamp);
        lastTime = t;
    }
    *date = lastDate;
    *time = lastStamp;
}

}  // namespace

// The open and the names are read on the reader, with the default wait
// (the screens' Esc), so a file system that does not answer leaves the
// listing instead of holding the screen; the names wait in one buffer.
APIRET DirScanOpen(const char* kalvoDir, DirScan** scan) {
    *scan = nullptr;
    std::string kalvo, host;
    if (!KalvoAbsolute(kalvoDir, &kalvo) || !KalvoToHost(kalvo, &host)) return ERROR_INVALID_DRIVE;
    auto s = std::make_shared<DirScan>();
    s->hostDir = host;
    const bool finished = RunWithWait(
        [s, host] {
            TestHangIfNamed(host.c_str());
            const int fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0) {
                s->openRc = errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoToRc(errno);
                return;
            }
            DIR* dir = fdopendir(fd);
            if (!dir) {
                s->openRc = ErrnoToRc(errno);
                close(fd);
                return;
            }
            s->dir = dir;
            s->fd = fd;
            for (;;) {
                errno = 0;
                const struct dirent* d = readdir(dir);
                if (!d) {
                    s->namesRc = errno ? ErrnoToRc(errno) : NO_ERROR;
                    break;
                }
                const char* name = d->d_name;
                if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
                ScanKind kind = ScanFile;
                if (d->d_type == DT_DIR) kind = ScanDir;
                else if (d->d_type == DT_LNK || d->d_type == DT_UNKNOWN) kind = ScanNeedsStatus;
                s->kinds.push_back(kind);
                s->names.append(name);
                s->names.push_back('\0');
            }
        },
        [s] { s->Close(); }, DefaultReadWait());
    if (!finished) return ERROR_INTERRUPT;
    if (s->openRc != NO_ERROR) return s->openRc;
    auto* out = new DirScan;
    out->dir = s->dir;
    out->fd = s->fd;
    s->dir = nullptr;
    s->fd = -1;
    out->names = std::move(s->names);
    out->kinds = std::move(s->kinds);
    out->namesRc = s->namesRc;
    out->hostDir = host;
    if (out->hostDir.empty() || out->hostDir.back() != '/') out->hostDir += '/';
    out->atRoot = kalvo.size() == 3;  // "X:\"
    *scan = out;
    return NO_ERROR;
}

bool DirScanAtRoot(const DirScan* scan) { return scan->atRoot; }

APIRET DirScanNames(DirScan* scan, bool (*each)(void* context, const char* name, size_t length, ScanKind kind),
                    void* context) {
    const char* name = scan->names.data();
    for (ScanKind kind : scan->kinds) {
        const size_t length = std::strlen(name);
        if (!each(context, name, length, kind)) return NO_ERROR;
        name += length + 1;
    }
    return scan->namesRc;
}

bool DirScanStatus(DirScan* scan, const char* name, size_t length, ScanStatus* out) {
    // One statx of the entry itself with only the fields the listing keeps;
    // a link costs a second one, of its target's type and mode alone. The
    // attribute word is the target's, as a search gives it (a dangling link
    // its own, without stored bits); ".." has no stored bits either.
    constexpr unsigned kOwn = STATX_TYPE | STATX_MODE | STATX_UID | STATX_GID | STATX_SIZE | STATX_MTIME;
    struct statx sx;
    if (statx(scan->fd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kOwn, &sx) != 0) return false;
    struct stat st{};
    st.st_mode = sx.stx_mode;
    st.st_size = static_cast<off_t>(sx.stx_size);
    out->mode = sx.stx_mode;
    out->uid = sx.stx_uid;
    out->gid = sx.stx_gid;
    out->link = NotLink;
    bool own = false;
    struct stat attrOf = st;
    if (S_ISLNK(sx.stx_mode)) {
        struct statx target;
        if (statx(scan->fd, name, AT_NO_AUTOMOUNT, STATX_TYPE | STATX_MODE, &target) == 0) {
            attrOf.st_mode = target.stx_mode;
            out->link = S_ISDIR(target.stx_mode) ? LinkToDir : LinkToFile;
        } else {
            out->link = LinkDangles;
            own = true;
        }
    }
    const bool parent = std::strcmp(name, "..") == 0;
    const uint32_t dosBits = own || parent ? 0 : DosBits(scan, name, length);
    out->attrFile = fsimpl::AttributeWord(attrOf, name, dosBits);
    out->cbFile = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(sx.stx_size);
    Stamp(static_cast<time_t>(sx.stx_mtime.tv_sec), &out->fdateLastWrite, &out->ftimeLastWrite);
    return true;
}

void DirScanClose(DirScan* scan) {
    if (!scan) return;
    scan->Close();
    delete scan;
}

bool ReadLinkText(const char* kalvoDir, const char* name, char* out, size_t size) {
    std::string kalvo, host;
    if (size == 0 || !KalvoAbsolute(kalvoDir, &kalvo) || !KalvoToHost(kalvo, &host)) return false;
    if (host.empty() || host.back() != '/') host += '/';
    host += name;
    const ssize_t n = readlink(host.c_str(), out, size - 1);
    if (n < 0) return false;
    out[n] = '\0';
    return true;
}
