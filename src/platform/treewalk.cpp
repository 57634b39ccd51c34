// The descriptor walk of treewalk.h.
#include "platform/treewalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files_internal.h"

namespace {

// O_NOFOLLOW refuses a link in the last component and O_DIRECTORY refuses whatever is not a
// directory, so a swapped entry shows up as ELOOP or ENOTDIR, the two codes OpenFailure turns into
// ERROR_ENTRY_CHANGED.
constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

FileIdentity IdentityOf(const struct stat& st) {
    return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// Both numbers must match: an inode number is unique only within its own device.
bool Same(const FileIdentity& a, const FileIdentity& b) { return a.device == b.device && a.inode == b.inode; }

// A name that no longer opens as a directory without following a link
// holds something else now.
APIRET OpenFailure(int err) {
    return err == ELOOP || err == ENOTDIR ? ERROR_ENTRY_CHANGED : ErrnoToRc(err);
}

// Opens the directory that holds path, and names the entry in it.
APIRET OpenHolder(const char* path, fsimpl::Fd* holder, std::string* name) {
    std::string host;
    const APIRET rc = fsimpl::HostPathOf(path, &host);
    if (rc != NO_ERROR) return rc;
    *name = fsimpl::LastComponent(host);
    if (name->empty() || *name == "." || *name == "..") return ERROR_INVALID_PARAMETER;
    // No O_NOFOLLOW here: links on the way to the holder are followed, and only the last
    // component, opened later relative to this descriptor, is guarded.
    holder->fd = open(fsimpl::HostParent(host).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (holder->fd < 0) return errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoToRc(errno);
    return NO_ERROR;
}

// Opens name in holderFd as a directory while it is still expected.
APIRET OpenExpected(int holderFd, const char* name, const FileIdentity& expected, TreeDir* dir) {
    const int fd = openat(holderFd, name, kDirFlags);
    if (fd < 0) return OpenFailure(errno);
    // The identity is read from the open descriptor, not from the name, so it belongs to the
    // directory actually opened even if the name is replaced meanwhile. *dir is filled in only
    // after the match; from then on the caller closes it with CloseTreeDir.
    struct stat st;
    if (fstat(fd, &st) != 0) {
        // Saved first, because close may overwrite errno.
        const int err = errno;
        close(fd);
        return ErrnoToRc(err);
    }
    if (!Same(IdentityOf(st), expected)) {
        close(fd);
        return ERROR_ENTRY_CHANGED;
    }
    dir->fd = fd;
    dir->id = expected;
    return NO_ERROR;
}

}  // namespace

APIRET QueryEntryIdentity(const char* path, FileIdentity* id, bool* directory) {
    std::string host;
    const APIRET rc = fsimpl::HostPathOf(path, &host);
    if (rc != NO_ERROR) return rc;
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return fsimpl::ErrnoToRcPath(errno, host);
    *id = IdentityOf(st);
    *directory = S_ISDIR(st.st_mode);
    return NO_ERROR;
}

APIRET QuerySourceIdentity(const char* path, FileIdentity* id) {
    std::string host;
    const APIRET rc = fsimpl::HostPathOf(path, &host);
    if (rc != NO_ERROR) return rc;
    struct stat st;
    // stat follows the link; when that fails, as for a dangling link, lstat identifies the link
    // itself. The error returned is then lstat's.
    if (stat(host.c_str(), &st) != 0 && lstat(host.c_str(), &st) != 0) return fsimpl::ErrnoToRcPath(errno, host);
    *id = IdentityOf(st);
    return NO_ERROR;
}

APIRET OpenTreeTop(const char* path, const FileIdentity& expected, TreeDir* dir) {
    fsimpl::Fd holder(-1);
    std::string name;
    const APIRET rc = OpenHolder(path, &holder, &name);
    if (rc != NO_ERROR) return rc;
    return OpenExpected(holder.fd, name.c_str(), expected, dir);
}

APIRET ListTreeDir(const TreeDir& dir, std::vector<TreeEntry>* entries) {
    // Emptied before anything can fail; after a readdir error the list keeps the entries read up
    // to there.
    entries->clear();
    // A descriptor of its own: closedir closes it, and the walk keeps dir's.
    const int fd = openat(dir.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return ErrnoToRc(errno);
    // Once this succeeds the stream owns fd and closedir is its only close; on failure fd is still
    // ours to close.
    DIR* stream = fdopendir(fd);
    if (!stream) {
        const int err = errno;
        close(fd);
        return ErrnoToRc(err);
    }
    APIRET rc = NO_ERROR;
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It is cleared each round because a failed fstatat below leaves it set.
        errno = 0;
        const struct dirent* d = readdir(stream);
        if (!d) {
            if (errno != 0) rc = ErrnoToRc(errno);
            break;
        }
        const char* n = d->d_name;
        // Only the exact names "." and ".." are skipped; ".a" and "..." are listed.
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
        struct stat st;
        // Gone between the listing and the look: nothing left to remove.
        if (fstatat(dir.fd, n, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        TreeEntry entry;
        entry.name = n;
        entry.id = IdentityOf(st);
        entry.directory = S_ISDIR(st.st_mode);
        entry.ownerWrites = (st.st_mode & S_IWUSR) != 0;
        entries->push_back(std::move(entry));
    }
    closedir(stream);
    return rc;
}

APIRET OpenTreeSub(const TreeDir& parent, const TreeEntry& entry, TreeDir* sub) {
    return OpenExpected(parent.fd, entry.name.c_str(), entry.id, sub);
}

APIRET MakeTreeDirWritable(const TreeDir& dir) {
    struct stat st;
    if (fstat(dir.fd, &st) != 0) return ErrnoToRc(errno);
    if (st.st_mode & S_IWUSR) return NO_ERROR;
    // The mask drops the file type and keeps the permission, set-id and sticky bits: mode 0555
    // becomes 0755.
    return fchmod(dir.fd, (st.st_mode & 07777) | S_IWUSR) == 0 ? NO_ERROR : ErrnoToRc(errno);
}

APIRET RemoveTreeEntry(const TreeDir& parent, const TreeEntry& entry) {
    const char* name = entry.name.c_str();
    if (entry.directory) {
        struct stat st;
        // unlinkat goes by name, so the identity is compared again just before the removal.
        if (fstatat(parent.fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return ErrnoToRc(errno);
        if (!S_ISDIR(st.st_mode) || !Same(IdentityOf(st), entry.id)) return ERROR_ENTRY_CHANGED;
        if (unlinkat(parent.fd, name, AT_REMOVEDIR) == 0) return NO_ERROR;
        // Either code may report a directory that still has entries.
        return errno == ENOTEMPTY || errno == EEXIST ? ERROR_ACCESS_DENIED : ErrnoToRc(errno);
    }
    // A directory put in a file's place is not removed: unlinkat refuses it.
    if (unlinkat(parent.fd, name, 0) == 0) return NO_ERROR;
    return errno == EISDIR ? ERROR_ENTRY_CHANGED : ErrnoToRc(errno);
}

APIRET RemoveTreeTop(const char* path, const FileIdentity& expected) {
    fsimpl::Fd holder(-1);
    std::string name;
    const APIRET rc = OpenHolder(path, &holder, &name);
    if (rc != NO_ERROR) return rc;
    // A hand-made entry lets RemoveTreeEntry do the work; directory = true selects its identity
    // check and AT_REMOVEDIR. parent only borrows holder's descriptor, so it is not passed to
    // CloseTreeDir.
    TreeEntry entry;
    entry.name = name;
    entry.id = expected;
    entry.directory = true;
    TreeDir parent;
    parent.fd = holder.fd;
    return RemoveTreeEntry(parent, entry);
}

void CloseTreeDir(TreeDir* dir) {
    if (dir->fd >= 0) close(dir->fd);
    // With -1 a second call does nothing, rather than closing a number the system may have given
    // to another file.
    dir->fd = -1;
}
