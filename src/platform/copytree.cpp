// Safe copying and removing of files and trees, walked through directory
// descriptors so that no symbolic link inside a tree is ever followed.
//
// Every file, link or special file is written under a temporary name beside
// its target (".kalvo-XXXXXX") and renamed over the target only when
// complete (and flushed where it replaces something or a move will remove
// the source); on failure the temporary name is removed and the old target
// stays as it was.
//
// A caller that gives a progress hook is asked before each block of a file
// and each entry of a tree; when it says stop, the copy ends there the same
// way as on a failure (ERROR_INTERRUPT).
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/files_internal.h"

namespace fsimpl {

namespace {

// The temporary file being written, for the signal handlers: a copy killed
// half-way must not leave hundreds of megabytes beside its target. Copies run
// on one thread, one file at a time.
struct PendingTemporary {
    std::atomic<int> dirFd{-1};
    char name[16] = "";
};
PendingTemporary g_pending;

void NoteTemporary(int dirFd, const char* name) {
    memcpy(g_pending.name, name, sizeof g_pending.name);
    g_pending.dirFd.store(dirFd);
}

// Called once the name is gone (renamed into place or removed).
void ForgetTemporary() { g_pending.dirFd.store(-1); }

void TempName(char* out) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char rnd[6];
    if (getrandom(rnd, sizeof rnd, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof rnd)) {
        static unsigned counter;
        unsigned v = static_cast<unsigned>(getpid()) * 2654435761u + ++counter * 40503u;
        for (unsigned char& c : rnd) c = static_cast<unsigned char>(v >>= 5);
    }
    memcpy(out, ".kalvo-", 7);
    for (int i = 0; i < 6; ++i) out[7 + i] = kChars[rnd[i] % (sizeof kChars - 1)];
    out[13] = '\0';
}

// Error to return code inside the copy: an existing target that may not be
// replaced reads "access denied", as OS/2 reports it.
APIRET CopyRc(int err) { return err == EEXIST ? ERROR_ACCESS_DENIED : ErrnoToRc(err); }

// Renames tmp over dst, or onto a free name only when replace is off.
int RenameInto(int dirFd, const char* tmp, const char* dst, bool replace) {
    if (replace) return renameat(dirFd, tmp, dirFd, dst);
    if (renameat2(dirFd, tmp, dirFd, dst, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // File systems without the flag: a hard link fails on an existing name.
    if (linkat(dirFd, tmp, dirFd, dst, 0) == 0) return unlinkat(dirFd, tmp, 0);
    if (errno == EEXIST) return -1;
    struct stat st;
    if (fstatat(dirFd, dst, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return renameat(dirFd, tmp, dirFd, dst);
}

// A block between two questions to the caller's hook: small enough that a
// stop answers at once even on a slow disk, large enough to cost nothing.
constexpr off_t kBlock = 1024 * 1024;

// Milliseconds to wait after each block, from KALVO_TEST_COPY_DELAY_MS: the
// real-terminal tests slow a copy down this way so that it can be watched
// and stopped. Unset (always, outside those tests) it is 0.
unsigned TestDelayMs() {
    static const unsigned delay = [] {
        const char* text = getenv("KALVO_TEST_COPY_DELAY_MS");
        return text ? static_cast<unsigned>(strtoul(text, nullptr, 10)) : 0u;
    }();
    return delay;
}

// A copy that must be on disk before it counts (one that replaces a file,
// or a move's) is flushed as it goes. Left to the end, the flush of a large
// file came after the progress had reached 100%, as long as the whole write
// took on a slow disk, with no way to stop it.
// Written data may lag this far behind the copy in the page cache...
constexpr off_t kFlushLag = 8 * 1024 * 1024;
// ...and this far in the caches below it (a disk's own, a virtual machine's
// host), which only a data sync empties.
constexpr off_t kSyncEvery = 32 * 1024 * 1024;

struct WriteBehind {
    bool ranges = true;  // sync_file_range works on this file
    off_t started = 0;   // writing begun up to here
    off_t waited = 0;    // written up to here
    off_t synced = 0;    // synced up to here
};

// Keeps the disk within the bounds above of a copy that has reached upTo,
// so that the copy goes at the disk's pace and the last wait is short. The
// kernel reports a write error to one flush only, so an error seen here
// fails the copy: a later fsync might not see it again.
APIRET WriteBehindTo(int fd, off_t upTo, WriteBehind* w) {
    if (w->ranges && upTo > w->started) {
        if (sync_file_range(fd, w->started, upTo - w->started, SYNC_FILE_RANGE_WRITE) == 0) {
            w->started = upTo;
        } else if (errno == EINVAL || errno == ENOSYS || errno == ESPIPE || errno == EOPNOTSUPP) {
            w->ranges = false;  // the data syncs alone bound the lag
        } else {
            return CopyRc(errno);
        }
    }
    const off_t due = upTo - kFlushLag;
    if (w->ranges && due > w->waited) {
        if (sync_file_range(fd, w->waited, due - w->waited,
                            SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0)
            return CopyRc(errno);
        w->waited = due;
    }
    if (upTo - w->synced >= kSyncEvery) {
        if (fdatasync(fd) != 0) return CopyRc(errno);
        w->synced = upTo;
    }
    return NO_ERROR;
}

// Tells the hook where the file stands; false when it says stop.
bool BlockGoOn(const CopyCtx& ctx, off_t pos) {
    if (!ctx.progress) return true;
    const uint64_t before = ctx.status->bytesDone - ctx.status->fileDone;
    ctx.status->fileDone = static_cast<uint64_t>(pos);
    ctx.status->bytesDone = before + ctx.status->fileDone;
    return GoOn(ctx);
}

// Copies the source's data as far as it reaches, at most size bytes (its
// size when the copy began), and makes the target that long: never longer
// than what the source holds when it is read, so a file cut short meanwhile
// (a log truncated as it is copied) gives the data that was there, with no
// zeros after it. *length is the target's length, *changed whether the
// source's size was not what it was at the start.
APIRET CopyData(int in, int out, off_t size, const CopyCtx& ctx, bool flushing, off_t* length,
                bool* changed) {
    std::vector<char> buffer;
    bool useRange = true;
    off_t pos = 0;
    off_t dataEnd = 0;   // the end of the data written
    off_t endSeen = -1;  // where a read met the end of the file, when it came early
    WriteBehind behind;
    const unsigned delayMs = TestDelayMs();
    while (pos < size && endSeen < 0) {
        off_t data = lseek(in, pos, SEEK_DATA);
        off_t end;
        if (data < 0) {
            if (errno == ENXIO) break;  // a hole up to the end, or the end itself
            data = pos;
            end = size;
        } else {
            end = lseek(in, data, SEEK_HOLE);
            if (end < 0 || end > size) end = size;
        }
        if (data >= size) break;
        off_t inOff = data, outOff = data;
        while (inOff < end) {
            // Both offsets move together: what lies before inOff is written.
            if (flushing) {
                const APIRET rc = WriteBehindTo(out, inOff, &behind);
                if (rc != NO_ERROR) return rc;
            }
            if (!BlockGoOn(ctx, inOff)) return ERROR_INTERRUPT;
            if (delayMs) usleep(delayMs * 1000);
            size_t want = static_cast<size_t>(std::min(end - inOff, kBlock));
            if (useRange) {
                ssize_t n = copy_file_range(in, &inOff, out, &outOff, want, 0);
                if (n > 0) {
                    dataEnd = std::max(dataEnd, outOff);
                    continue;
                }
                if (n == 0) {
                    endSeen = inOff;
                    break;
                }
                if (errno == EINTR) continue;
                if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP &&
                    errno != EBADF && errno != ETXTBSY)
                    return CopyRc(errno);
                useRange = false;
            }
            if (buffer.empty()) buffer.resize(256 * 1024);
            ssize_t n = pread(in, buffer.data(), std::min(want, buffer.size()), inOff);
            if (n < 0) {
                if (errno == EINTR) continue;
                return CopyRc(errno);
            }
            if (n == 0) {
                endSeen = inOff;
                break;
            }
            for (ssize_t done = 0; done < n;) {
                ssize_t w = pwrite(out, buffer.data() + done, static_cast<size_t>(n - done), outOff);
                if (w < 0) {
                    if (errno == EINTR) continue;
                    return CopyRc(errno);
                }
                done += w;
                outOff += w;
            }
            inOff += n;
            dataEnd = std::max(dataEnd, outOff);
        }
        pos = end;
    }
    struct stat now;
    if (fstat(in, &now) != 0) return CopyRc(errno);
    // A hole at the end is the source's own content as far as the source
    // still reaches; data already written stays, being what was read.
    *length = endSeen >= 0 ? endSeen : std::max(dataEnd, std::min(size, now.st_size));
    *changed = now.st_size != size || *length != size;
    if (ftruncate(out, *length) != 0) return CopyRc(errno);
    return NO_ERROR;
}

void CopyDosAttribFd(int srcFd, int dstFd) {
    char value[128];
    ssize_t n = fgetxattr(srcFd, kDosAttribName, value, sizeof value);
    if (n > 0) fsetxattr(dstFd, kDosAttribName, value, static_cast<size_t>(n), 0);
}

// Refuses early what a later removal of the source would refuse: a directory
// whose entries we may not remove.
APIRET CheckRemovable(int dirFd, const struct stat& dirSt, const struct stat& entrySt) {
    if (faccessat(dirFd, ".", W_OK | X_OK, AT_EACCESS) != 0) return ErrnoToRc(errno);
    uid_t me = geteuid();
    if ((dirSt.st_mode & S_ISVTX) && me != 0 && me != dirSt.st_uid && me != entrySt.st_uid)
        return ERROR_ACCESS_DENIED;
    return NO_ERROR;
}

// A file whose read-only attribute is set (no write permission for its
// owner) is not replaced, by anyone: OS/2's copy refused it too.
bool ReadOnlyTarget(int dirFd, const char* name) {
    struct stat st;
    return fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR);
}

// Creates a special file or a link under a temporary name and renames it in.
template <typename Make>
APIRET PlaceNew(int dstDirFd, const char* dstName, const CopyCtx& ctx, Make make) {
    if (ctx.replace && ReadOnlyTarget(dstDirFd, dstName)) return ERROR_ACCESS_DENIED;
    char tmp[16];
    for (int tries = 0;; ++tries) {
        TempName(tmp);
        if (make(tmp) == 0) break;
        if (errno != EEXIST || tries > 100) return CopyRc(errno);
    }
    NoteTemporary(dstDirFd, tmp);
    if (RenameInto(dstDirFd, tmp, dstName, ctx.replace) != 0) {
        int err = errno;
        unlinkat(dstDirFd, tmp, 0);
        ForgetTemporary();
        return CopyRc(err);
    }
    ForgetTemporary();
    return NO_ERROR;
}

// True while the open fd is still the entry that st described.
bool SameEntry(int fd, const struct stat& st) {
    struct stat now;
    return fstat(fd, &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
}

// Counts an entry that is not a directory as complete.
void EntryDone(const CopyCtx& ctx, uint64_t size) {
    if (!ctx.progress) return;
    CopyStatus& s = *ctx.status;
    s.bytesDone = s.bytesDone - s.fileDone + size;
    s.fileDone = 0;
    s.fileSize = 0;
    ++s.filesDone;
}

}  // namespace

bool GoOn(const CopyCtx& ctx) { return !ctx.progress || ctx.progress->step(ctx.progress->context, *ctx.status); }

APIRET CopyRegularAt(int srcFd, const struct stat& st, int dstDirFd, const char* dstName,
                     const CopyCtx& ctx) {
    struct stat old;
    bool replacing = fstatat(dstDirFd, dstName, &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (replacing) {
        if (!ctx.replace) return ERROR_ACCESS_DENIED;
        if (S_ISDIR(old.st_mode)) return ERROR_ACCESS_DENIED;
        if (old.st_dev == st.st_dev && old.st_ino == st.st_ino) return ERROR_INVALID_PARAMETER;
        if (S_ISREG(old.st_mode) && !(old.st_mode & S_IWUSR)) return ERROR_ACCESS_DENIED;
        // Whoever may not write the file may not replace it either, though
        // the directory would let the rename through (cp refuses it too).
        if (S_ISREG(old.st_mode) && faccessat(dstDirFd, dstName, W_OK, AT_EACCESS) != 0) return CopyRc(errno);
    }
    // A replaced file keeps what its user had: its owner, group and mode
    // (the new file takes them over), or, when other names link to it, the
    // file itself, written in place once the new content is safe beside it.
    const bool keepOld = replacing && S_ISREG(old.st_mode);
    const bool inPlace = keepOld && old.st_nlink > 1;
    char tmp[16];
    int out = -1;
    for (int tries = 0; out < 0; ++tries) {
        TempName(tmp);
        out = openat(dstDirFd, tmp, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (out < 0 && (errno != EEXIST || tries > 100)) return CopyRc(errno);
    }
    NoteTemporary(dstDirFd, tmp);
    APIRET rc = NO_ERROR;
    if (keepOld && !inPlace) rc = TakeOwnerOf(out, old);
    if (ctx.progress) {
        ctx.status->fileSize = static_cast<uint64_t>(st.st_size);
        ctx.status->fileDone = 0;
    }
    const bool flushing = replacing || ctx.durable;
    off_t length = 0;
    bool changed = false;
    if (rc == NO_ERROR) rc = CopyData(srcFd, out, st.st_size, ctx, flushing, &length, &changed);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (rc == NO_ERROR) {
        CopyDosAttribFd(srcFd, out);
        // Set-id bits are never carried over, as a write to a file clears them.
        fchmod(out, (keepOld ? old.st_mode : st.st_mode) & 01777);
        futimens(out, times);
        if (flushing && fsync(out) != 0) rc = CopyRc(errno);
    }
    if (rc == NO_ERROR && inPlace) {
        int target = -1;
        bool begun = false;
        rc = WriteOverLinked(out, length, dstDirFd, dstName, old, &target, &begun);
        if (rc == NO_ERROR) {
            CopyDosAttribFd(srcFd, target);
            futimens(target, times);
        }
        if (target >= 0) close(target);
        // A file written in part: its name at least gets the whole new
        // content, which is safe in the temporary.
        if (rc != NO_ERROR && begun && RenameInto(dstDirFd, tmp, dstName, true) == 0) {
            ForgetTemporary();
            close(out);
            return rc;
        }
    }
    if (close(out) != 0 && rc == NO_ERROR) rc = CopyRc(errno);
    if (rc == NO_ERROR && !inPlace && RenameInto(dstDirFd, tmp, dstName, ctx.replace) != 0) rc = CopyRc(errno);
    if (rc != NO_ERROR || inPlace) unlinkat(dstDirFd, tmp, 0);
    ForgetTemporary();
    if (rc == NO_ERROR) {
        EntryDone(ctx, static_cast<uint64_t>(length));
        if (changed && ctx.changed) ++*ctx.changed;
    }
    return rc;
}

void FinishCopiedDir(int dirFd, const struct stat& srcSt, const CopyCtx& ctx) {
    fchmod(dirFd, srcSt.st_mode & 01777);
    struct timespec times[2] = {srcSt.st_atim, srcSt.st_mtim};
    futimens(dirFd, times);
    if (ctx.durable) fsync(dirFd);
}

APIRET CopyEntryAt(int srcDirFd, const char* name, int dstDirFd, const char* dstName,
                   const CopyCtx& ctx, bool* createdDir, uint64_t listedInode) {
    if (createdDir) *createdDir = false;
    struct stat st;
    if (fstatat(srcDirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return CopyRc(errno);
    if (listedInode != 0 && st.st_ino != listedInode) {
        // Another entry took the name since it was listed; only a mount
        // point shows another inode than its listing.
        struct stat dirSt;
        if (fstat(srcDirFd, &dirSt) != 0 || dirSt.st_dev == st.st_dev) return ERROR_ENTRY_CHANGED;
    }
    if (ctx.checkRemovable) {
        struct stat dirSt;
        if (fstat(srcDirFd, &dirSt) != 0) return CopyRc(errno);
        APIRET rc = CheckRemovable(srcDirFd, dirSt, st);
        if (rc != NO_ERROR) return rc;
    }
    if (S_ISDIR(st.st_mode)) {
        // Opened, and checked to be the directory just looked at, before
        // anything is made for it: one renamed in meanwhile is not copied.
        Fd src(openat(srcDirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (src.fd < 0) return errno == ELOOP || errno == ENOTDIR ? ERROR_ENTRY_CHANGED : CopyRc(errno);
        if (!SameEntry(src.fd, st)) return ERROR_ENTRY_CHANGED;
        bool created = mkdirat(dstDirFd, dstName, 0700) == 0;
        if (createdDir) *createdDir = created;
        if (!created) {
            struct stat dst;
            if (errno != EEXIST || !ctx.replace) return CopyRc(errno);
            if (fstatat(dstDirFd, dstName, &dst, AT_SYMLINK_NOFOLLOW) != 0) return CopyRc(errno);
            if (!S_ISDIR(dst.st_mode)) return ERROR_ACCESS_DENIED;
        }
        Fd dst(openat(dstDirFd, dstName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (dst.fd < 0) return CopyRc(errno);
        CopyCtx inner = ctx;
        inner.where = ctx.where.empty() ? name : ctx.where + "\\" + name;
        APIRET rc = CopyDirContents(src.fd, dst.fd, inner);
        if (created) {
            CopyDosAttribFd(src.fd, dst.fd);
            FinishCopiedDir(dst.fd, st, ctx);
        }
        return rc;
    }
    if (S_ISREG(st.st_mode)) {
        Fd src(openat(srcDirFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        if (src.fd < 0) return CopyRc(errno);
        struct stat now;
        if (fstat(src.fd, &now) != 0) return CopyRc(errno);
        if (!S_ISREG(now.st_mode)) return ERROR_ACCESS_DENIED;  // replaced meanwhile
        if (!SameEntry(src.fd, st)) return ERROR_ENTRY_CHANGED;
        return CopyRegularAt(src.fd, now, dstDirFd, dstName, ctx);
    }
    if (S_ISLNK(st.st_mode)) {
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
        ssize_t n;
        while ((n = readlinkat(srcDirFd, name, target.data(), target.size())) >=
               static_cast<ssize_t>(target.size()))
            target.resize(target.size() * 2);
        if (n < 0) return CopyRc(errno);
        target[static_cast<size_t>(n)] = '\0';
        APIRET rc = PlaceNew(dstDirFd, dstName, ctx,
                             [&](const char* tmp) { return symlinkat(target.data(), dstDirFd, tmp); });
        if (rc == NO_ERROR) {
            struct timespec times[2] = {st.st_atim, st.st_mtim};
            utimensat(dstDirFd, dstName, times, AT_SYMLINK_NOFOLLOW);
            EntryDone(ctx, 0);
        }
        return rc;
    }
    // FIFOs, sockets and devices are made anew (devices only where allowed).
    APIRET rc = PlaceNew(dstDirFd, dstName, ctx, [&](const char* tmp) {
        return mknodat(dstDirFd, tmp, st.st_mode & (S_IFMT | 01777), st.st_rdev);
    });
    if (rc == NO_ERROR) EntryDone(ctx, 0);
    return rc;
}

APIRET CopyDirContents(int srcDirFd, int dstDirFd, const CopyCtx& ctx) {
    int fd = openat(srcDirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return CopyRc(errno);
    DIR* dir = fdopendir(fd);
    if (!dir) {
        int err = errno;
        close(fd);
        return CopyRc(err);
    }
    APIRET rc = NO_ERROR;
    for (;;) {
        errno = 0;
        struct dirent* d = readdir(dir);
        if (!d) {
            if (errno) rc = CopyRc(errno);
            break;
        }
        const char* n = d->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
        if (!GoOn(ctx)) {
            rc = ERROR_INTERRUPT;
            break;
        }
        const size_t listed = ctx.failed ? ctx.failed->size() : 0;
        const APIRET entryRc = CopyEntryAt(srcDirFd, n, dstDirFd, n, ctx, nullptr, d->d_ino);
        if (entryRc == NO_ERROR) continue;
        if (rc == NO_ERROR || entryRc == ERROR_INTERRUPT) rc = entryRc;
        if (!ctx.failed || entryRc == ERROR_INTERRUPT) break;
        // A subdirectory that failed inside named its own entries.
        if (ctx.failed->size() == listed) {
            ctx.failed->push_back(ctx.where.empty() ? std::string(n) : ctx.where + "\\" + n);
            if (ctx.status) ++ctx.status->failures;
        }
    }
    closedir(dir);
    if (rc == NO_ERROR && ctx.durable && fsync(dstDirFd) != 0) rc = CopyRc(errno);
    return rc;
}

APIRET RemoveTreeAt(int dirFd, const char* name) {
    struct stat st;
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return ErrnoToRc(errno);
    if (!S_ISDIR(st.st_mode)) return unlinkat(dirFd, name, 0) == 0 ? NO_ERROR : ErrnoToRc(errno);
    int fd = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ELOOP || errno == ENOTDIR ? ERROR_ENTRY_CHANGED : ErrnoToRc(errno);
    // Only the directory looked at is emptied, never one renamed in since.
    if (!SameEntry(fd, st)) {
        close(fd);
        return ERROR_ENTRY_CHANGED;
    }
    DIR* dir = fdopendir(fd);
    if (!dir) {
        int err = errno;
        close(fd);
        return ErrnoToRc(err);
    }
    APIRET rc = NO_ERROR;
    std::vector<std::string> names;
    while (struct dirent* d = readdir(dir)) {
        const char* n = d->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
        names.emplace_back(n);
    }
    for (const auto& n : names) {
        APIRET r = RemoveTreeAt(fd, n.c_str());
        if (rc == NO_ERROR) rc = r;
    }
    closedir(dir);
    if (unlinkat(dirFd, name, AT_REMOVEDIR) != 0 && rc == NO_ERROR) rc = ErrnoToRc(errno);
    return rc;
}

}  // namespace fsimpl

void RemoveCopyTemporary() {
    const int dirFd = fsimpl::g_pending.dirFd.exchange(-1);
    if (dirFd >= 0) unlinkat(dirFd, fsimpl::g_pending.name, 0);
}
