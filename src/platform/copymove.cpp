// DosCopy and DosMove: files and whole trees, replacing (copy) or refusing
// (move) existing targets, and moves between file systems done as copy and
// remove.
//
// Return codes beyond the error table:
//   ERROR_INVALID_PARAMETER  a directory copied or moved into itself or its own
//                            subtree, a file copied onto itself; nothing written
//   ERROR_ACCESS_DENIED      a directory as the target of a file, a file as the
//                            target of a directory, a special file (FIFO,
//                            device) as source or target (a character device
//                            is written to as a target), a move onto an
//                            existing name, a file replaced that the user may
//                            not write or whose owner and group the copy
//                            cannot give its replacement
//   ERROR_NOT_A_DIRECTORY    a target ending in a separator that is no
//                            existing directory; nothing written
//   ERROR_FILENAME_EXCED_RANGE  a path longer than KALVO holds; nothing done
//   ERROR_NO_PRINT_COMMAND   a printer device (LPT1-LPT3, PRN) without lpr or
//                            lp on PATH
//   ERROR_NOT_READY          the print command failed
//   ERROR_SOURCE_CHANGED     the copy was made from what the source held, but
//                            the size of a source file changed meanwhile; a
//                            move across file systems is then undone
//   ERROR_INTERRUPT          the caller's progress hook stopped the copy
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/files.h"
#include "platform/files_internal.h"

namespace {

using fsimpl::Fd;

bool IsPrinterName(std::string name) {
    if (!name.empty() && name.back() == ':') name.pop_back();
    for (char& c : name) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return name == "PRN" || name == "LPT1" || name == "LPT2" || name == "LPT3";
}

std::string FindOnPath(const char* program) {
    const char* path = getenv("PATH");
    std::string p = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t i = 0;
    while (i <= p.size()) {
        size_t j = p.find(':', i);
        if (j == std::string::npos) j = p.size();
        std::string dir = j > i ? p.substr(i, j - i) : ".";
        std::string full = dir + "/" + program;
        struct stat st;
        if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(full.c_str(), X_OK) == 0)
            return full;
        i = j + 1;
    }
    return {};
}

// Hands the file to lpr (or lp) as one argument word, with no shell; the
// command's own output would spoil the screen and goes to /dev/null.
APIRET PrintFile(const std::string& host) {
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return fsimpl::ErrnoToRcPath(errno, host);
    if (!S_ISREG(st.st_mode)) return ERROR_ACCESS_DENIED;
    std::string cmd = FindOnPath("lpr");
    if (cmd.empty()) cmd = FindOnPath("lp");
    if (cmd.empty()) return ERROR_NO_PRINT_COMMAND;
    const char* argv[] = {cmd.c_str(), host.c_str(), nullptr};
    pid_t pid = fork();
    if (pid < 0) return ErrnoToRc(errno);
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return ErrnoToRc(errno);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? NO_ERROR : ERROR_NOT_READY;
}

// Opens the directory that holds host, and names its last component.
APIRET OpenParent(const std::string& host, Fd* parent, std::string* name) {
    std::string dir = fsimpl::HostParent(host);
    *name = fsimpl::LastComponent(host);
    parent->fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent->fd < 0) return errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoToRc(errno);
    return NO_ERROR;
}

// A target written with a separator at its end names a directory: one that
// is not there (or is something else) is refused, where the host would drop
// the separator and write a file of that name.
APIRET RefuseUnlessDirectory(const char* kalvoTarget, const std::string& host) {
    if (!fsimpl::EndsInSeparator(kalvoTarget)) return NO_ERROR;
    struct stat st;
    if (stat(host.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? NO_ERROR : ERROR_NOT_A_DIRECTORY;
    return errno == ENOENT || errno == ENOTDIR ? ERROR_NOT_A_DIRECTORY : ErrnoToRc(errno);
}

bool SameIdentity(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// ERROR_INVALID_PARAMETER when the target lies in the source directory's
// own tree, by whatever path it was named (a link on the way, a bind mount,
// a second mount of the same file system): the directory that would hold
// the target (the target itself when targetItself and it is a directory
// already; a move that changes only the case of the name leaves it out) and
// each directory above it up to the root are compared with the source by
// device and inode, before anything is written.
APIRET RefuseIntoItself(const std::string& srcHost, const std::string& dstHost, bool targetItself) {
    struct stat src;
    if (lstat(srcHost.c_str(), &src) != 0 || (S_ISLNK(src.st_mode) && stat(srcHost.c_str(), &src) != 0))
        return fsimpl::ErrnoToRcPath(errno, srcHost);
    std::string at = targetItself ? dstHost : fsimpl::HostParent(dstHost);
    Fd dir(open(at.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A target still to be made lands in the nearest directory that is.
    while (dir.fd < 0 && (errno == ENOENT || errno == ENOTDIR) && at != "/") {
        at = fsimpl::HostParent(at);
        dir.fd = open(at.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (dir.fd < 0) return ErrnoToRc(errno);
    struct stat here;
    if (fstat(dir.fd, &here) != 0) return ErrnoToRc(errno);
    for (;;) {
        if (SameIdentity(here, src)) return ERROR_INVALID_PARAMETER;
        Fd up(openat(dir.fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat above;
        if (up.fd < 0 || fstat(up.fd, &above) != 0) return ErrnoToRc(errno);
        if (SameIdentity(above, here)) return NO_ERROR;  // the root is its own parent
        std::swap(dir.fd, up.fd);
        here = above;
    }
}

APIRET CopyTree(const std::string& src, const std::string& dst, const struct stat& seen, const fsimpl::CopyCtx& ctx) {
    APIRET rc = RefuseIntoItself(src, dst, true);
    if (rc != NO_ERROR) return rc;
    Fd srcDir(open(src.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (srcDir.fd < 0) return ErrnoToRc(errno);
    struct stat srcSt;
    if (fstat(srcDir.fd, &srcSt) != 0) return ErrnoToRc(errno);
    // The tree read is the one looked at, and the one checked above.
    if (!SameIdentity(srcSt, seen)) return ERROR_ENTRY_CHANGED;
    bool created = mkdir(dst.c_str(), 0700) == 0;
    if (!created && errno != EEXIST) return fsimpl::ErrnoToRcPath(errno, dst);
    Fd dstDir(open(dst.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dstDir.fd < 0) return errno == ENOTDIR ? ERROR_ACCESS_DENIED : ErrnoToRc(errno);
    rc = fsimpl::CopyDirContents(srcDir.fd, dstDir.fd, ctx);
    if (created) fsimpl::FinishCopiedDir(dstDir.fd, srcSt, ctx);
    return rc;
}

// Writes the file to a character device as it reads (cp does the same):
// /dev/null, a terminal.
APIRET CopyToDeviceAt(const std::string& src, const std::string& dst, const fsimpl::CopyCtx& ctx) {
    Fd in(open(src.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.fd < 0) return ErrnoToRc(errno);
    struct stat now;
    if (fstat(in.fd, &now) != 0) return ErrnoToRc(errno);
    if (!S_ISREG(now.st_mode)) return ERROR_ACCESS_DENIED;
    Fd out(open(dst.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (out.fd < 0) return ErrnoToRc(errno);
    struct stat dev;
    if (fstat(out.fd, &dev) != 0) return ErrnoToRc(errno);
    if (!S_ISCHR(dev.st_mode)) return ERROR_ACCESS_DENIED;  // replaced meanwhile
    if (ctx.progress) ctx.status->fileSize = static_cast<uint64_t>(now.st_size);
    return fsimpl::CopyToDevice(in.fd, out.fd, ctx);
}

APIRET CopyFile(const std::string& src, std::string dst, const struct stat& srcSt, const fsimpl::CopyCtx& ctx) {
    if (!S_ISREG(srcSt.st_mode)) return ERROR_ACCESS_DENIED;
    struct stat dstSt;
    if (lstat(dst.c_str(), &dstSt) == 0) {
        struct stat target = dstSt;
        if (S_ISLNK(dstSt.st_mode) && stat(dst.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
            // A link to a file stays a link: the file it points to is
            // replaced, beside itself, as cp writes through the link. A
            // link that leads nowhere is replaced.
            char real[PATH_MAX];
            if (!realpath(dst.c_str(), real)) return ErrnoToRc(errno);
            dst = real;
        }
        if (target.st_dev == srcSt.st_dev && target.st_ino == srcSt.st_ino)
            return ERROR_INVALID_PARAMETER;
        if (S_ISDIR(target.st_mode)) return ERROR_ACCESS_DENIED;
        if (S_ISCHR(target.st_mode)) return CopyToDeviceAt(src, dst, ctx);
        if (!S_ISREG(target.st_mode) && !S_ISLNK(dstSt.st_mode)) return ERROR_ACCESS_DENIED;
    }
    Fd parent(-1);
    std::string name;
    APIRET rc = OpenParent(dst, &parent, &name);
    if (rc != NO_ERROR) return rc;
    Fd in(open(src.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.fd < 0) return ErrnoToRc(errno);
    struct stat now;
    if (fstat(in.fd, &now) != 0) return ErrnoToRc(errno);
    if (!S_ISREG(now.st_mode)) return ERROR_ACCESS_DENIED;
    return fsimpl::CopyRegularAt(in.fd, now, parent.fd, name.c_str(), ctx);
}

}  // namespace

// A safe copy of the whole entry (links stay links), made durable, then the
// source removed.
APIRET fsimpl::MoveAcross(const std::string& src, const std::string& dst, const CopyProgress* progress) {
    Fd srcParent(-1), dstParent(-1);
    std::string srcName, dstName;
    APIRET rc = OpenParent(src, &srcParent, &srcName);
    if (rc == NO_ERROR) rc = OpenParent(dst, &dstParent, &dstName);
    if (rc != NO_ERROR) return rc;
    struct stat st;
    if (fstatat(srcParent.fd, srcName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return ErrnoToRc(errno);
    fsimpl::CopyCtx ctx;
    ctx.replace = false;
    ctx.durable = true;
    ctx.checkRemovable = true;
    uint32_t changed = 0;
    ctx.changed = &changed;
    CopyStatus status;
    status.tree = S_ISDIR(st.st_mode);
    if (progress && progress->step) {
        ctx.progress = progress;
        ctx.status = &status;
    }
    bool created = false;
    rc = fsimpl::CopyEntryAt(srcParent.fd, srcName.c_str(), dstParent.fd, dstName.c_str(), ctx,
                             &created);
    bool placed = rc == NO_ERROR;
    // A source that changed meanwhile is not removed: the copy may lack what
    // was written to it.
    if (placed && changed) rc = ERROR_SOURCE_CHANGED;
    if (rc == NO_ERROR && fsync(dstParent.fd) != 0) rc = ErrnoToRc(errno);
    if (rc != NO_ERROR) {
        // A file's copy appears under its name only when complete; a tree we
        // made is removed whole.
        if (created || placed) fsimpl::RemoveTreeAt(dstParent.fd, dstName.c_str());
        return rc;
    }
    rc = fsimpl::RemoveTreeAt(srcParent.fd, srcName.c_str());
    if (rc != NO_ERROR && !S_ISDIR(st.st_mode)) {
        // A file that cannot be removed stays where it was, and its copy goes.
        unlinkat(dstParent.fd, dstName.c_str(), 0);
    }
    return rc;
}

APIRET DosCopy(const char* source, const char* target, uint32_t option, const CopyProgress* progress) {
    std::string src, dst, dstKalvo;
    APIRET rc = fsimpl::ActionHostPath(source, &src);
    if (rc == NO_ERROR) rc = fsimpl::ActionHostPath(target, &dst, &dstKalvo);
    if (rc != NO_ERROR) return rc;
    rc = RefuseUnlessDirectory(target, dst);
    if (rc != NO_ERROR) return rc;
    if (IsPrinterName(fsimpl::LastComponent(dstKalvo))) return PrintFile(src);
    struct stat st;
    if (stat(src.c_str(), &st) != 0) {
        int err = errno;
        // A dangling link is copied as the link it is.
        if (err == ENOENT && lstat(src.c_str(), &st) == 0) {
            Fd parent(-1), dstParent(-1);
            std::string name, dstName;
            rc = OpenParent(src, &parent, &name);
            if (rc == NO_ERROR) rc = OpenParent(dst, &dstParent, &dstName);
            if (rc != NO_ERROR) return rc;
            fsimpl::CopyCtx ctx;
            ctx.replace = (option & DCPY_EXISTING) != 0;
            return fsimpl::CopyEntryAt(parent.fd, name.c_str(), dstParent.fd, dstName.c_str(), ctx);
        }
        return fsimpl::ErrnoToRcPath(err, src);
    }
    if (progress && progress->source &&
        (static_cast<uint64_t>(st.st_dev) != progress->source->device ||
         static_cast<uint64_t>(st.st_ino) != progress->source->inode))
        return ERROR_ENTRY_CHANGED;
    fsimpl::CopyCtx ctx;
    ctx.replace = (option & DCPY_EXISTING) != 0;
    uint32_t changed = 0;
    ctx.changed = &changed;
    CopyStatus status;
    status.tree = S_ISDIR(st.st_mode);
    if (progress && progress->step) {
        ctx.progress = progress;
        ctx.status = &status;
    }
    if (progress) ctx.failed = progress->failed;
    if (S_ISDIR(st.st_mode)) {
        struct stat dstSt;
        if (stat(dst.c_str(), &dstSt) == 0 && !S_ISDIR(dstSt.st_mode)) return ERROR_ACCESS_DENIED;
        rc = CopyTree(src, dst, st, ctx);
    } else {
        rc = CopyFile(src, dst, st, ctx);
    }
    return rc == NO_ERROR && changed ? ERROR_SOURCE_CHANGED : rc;
}

APIRET DosMove(const char* oldName, const char* newName, const CopyProgress* progress) {
    std::string src, dst;
    APIRET rc = fsimpl::ActionHostPath(oldName, &src);
    if (rc == NO_ERROR) rc = fsimpl::ActionHostPath(newName, &dst);
    if (rc == NO_ERROR) rc = RefuseUnlessDirectory(newName, dst);
    if (rc != NO_ERROR) return rc;
    struct stat st;
    if (lstat(src.c_str(), &st) != 0) return fsimpl::ErrnoToRcPath(errno, src);
    if (S_ISDIR(st.st_mode)) {
        // Only a change of case of the source's own name may name the
        // source itself as the target (below).
        struct stat existing;
        const bool caseOnly = lstat(dst.c_str(), &existing) == 0 && SameIdentity(existing, st) &&
                              strcasecmp(fsimpl::LastComponent(src).c_str(), fsimpl::LastComponent(dst).c_str()) == 0 &&
                              fsimpl::LastComponent(src) != fsimpl::LastComponent(dst);
        rc = RefuseIntoItself(src, dst, !caseOnly);
        if (rc != NO_ERROR) return rc;
    }
    struct stat existing;
    if (lstat(dst.c_str(), &existing) == 0) {
        // Only a change of case on a file system that ignores case names the
        // same entry; everything else already there is kept.
        bool sameEntry = existing.st_dev == st.st_dev && existing.st_ino == st.st_ino &&
                         strcasecmp(fsimpl::LastComponent(src).c_str(),
                                    fsimpl::LastComponent(dst).c_str()) == 0;
        if (!sameEntry) return ERROR_ACCESS_DENIED;
        return rename(src.c_str(), dst.c_str()) == 0 ? NO_ERROR : ErrnoToRc(errno);
    }
    if (renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0)
        return NO_ERROR;
    int err = errno;
    if (err == EINVAL || err == ENOSYS) {
        // File systems without the flag: the name was free a moment ago.
        if (rename(src.c_str(), dst.c_str()) == 0) return NO_ERROR;
        err = errno;
    }
    if (err == EEXIST) return ERROR_ACCESS_DENIED;
    if (err == EXDEV) return fsimpl::MoveAcross(src, dst, progress);
    return fsimpl::ErrnoToRcPath(err, dst);
}
