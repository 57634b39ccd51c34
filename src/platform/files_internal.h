// Helpers shared by the file-system services (find, path information, copy,
// move, delete, reading): host path lookup, stamps, attributes and the
// fd-based tree walks. Only the files of src/platform include this.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/os2types.h"

namespace fsimpl {

// A descriptor closed when it goes out of scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

// ---- paths -----------------------------------------------------------------

// Host path of a KALVO path, made absolute. ERROR_INVALID_DRIVE when the
// drive is unmapped, ERROR_INVALID_PARAMETER for a null path.
APIRET HostPathOf(const char* kalvoPath, std::string* host, std::string* kalvoAbs = nullptr);
// The longest path KALVO holds, in characters.
constexpr size_t kMaxKalvoPath = 255;
// HostPathOf for a path a command is about to act on: one whose absolute
// KALVO form is longer than kMaxKalvoPath is refused
// (ERROR_FILENAME_EXCED_RANGE), so that nothing is done to a name KALVO
// could not show or reach again.
APIRET ActionHostPath(const char* kalvoPath, std::string* host, std::string* kalvoAbs = nullptr);
// True when a KALVO or host path ends in "\" or "/": it names a directory.
bool EndsInSeparator(const char* path);
// Last component of an absolute KALVO or host path ("" for a root).
std::string LastComponent(const std::string& path);
// Directory part of an absolute host path ("/" for "/x").
std::string HostParent(const std::string& host);
// True for a name that starts with "." and is not "." or "..".
bool IsDotName(const char* name);

// ENOENT becomes ERROR_PATH_NOT_FOUND when the parent directory of hostPath
// is missing and ERROR_FILE_NOT_FOUND when only the last component is;
// everything else goes through ErrnoToRc.
APIRET ErrnoToRcPath(int err, const std::string& hostPath);

// Canonical (symbolic links resolved) form of a host path whose last
// component may not exist yet. False when even its parent cannot be resolved.
bool CanonicalPath(const std::string& host, std::string* out);
// True when path equals dir or lies below it (both canonical).
bool IsSameOrInside(const std::string& dir, const std::string& path);

// ---- stamps and attributes ----------------------------------------------

// Local time; before 1980 gives 1980-01-01 00:00:00, after 2107 the last
// stamp the 7-bit year holds.
void TimeToStamp(time_t t, FDATE* date, FTIME* time);
// False when a field is out of range (month 13, day 32, hour 24, ...).
bool StampToTime(FDATE date, FTIME time, time_t* t);
bool StampIsZero(FDATE date, FTIME time);

// Attribute bits kept in the extended attribute user.DOSATTRIB.
constexpr uint32_t kXattrBits = FILE_HIDDEN | FILE_SYSTEM | FILE_ARCHIVED;
constexpr const char* kDosAttribName = "user.DOSATTRIB";

// Bits of user.DOSATTRIB at a host path (following links), 0 when none is
// stored. *unsupported is set when the file system keeps no such attribute.
uint32_t ReadDosAttrib(const char* hostPath, bool* unsupported = nullptr);
// Parses the stored value: a hex number "0x21" (Samba writes the same text
// first in its own records), optionally NUL-terminated. Unknown form: 0.
uint32_t ParseDosAttrib(const char* value, size_t length);
// Writes the bits (removes the attribute when bits is 0). 0 or a return code;
// ERROR_NOT_SUPPORTED where the file system keeps no user attributes.
APIRET WriteDosAttrib(const char* hostPath, uint32_t bits);

// The attribute word of an entry: st is the stat result (of the link's target
// for a link that resolves), name the entry name, dosBits the stored bits.
uint32_t AttributeWord(const struct stat& st, const char* name, uint32_t dosBits);
// Fills the stamps and sizes shared by FILEFINDBUF3 and FILESTATUS3.
void FillStatus(const struct stat& st, FILESTATUS3* out);

// ---- copying and removing trees -----------------------------------------

struct CopyCtx {
    bool replace = true;          // existing targets are replaced
    bool durable = false;         // fsync files and directories (a move follows)
    bool checkRemovable = false;  // fail early when the source cannot be removed later
    const CopyProgress* progress = nullptr;  // the caller's hook, or none
    CopyStatus* status = nullptr;            // what the hook is told (with progress)
    uint32_t* changed = nullptr;             // counts files whose size changed while copied
    std::vector<std::string>* failed = nullptr;  // go on past failures, named here
    std::string where;                           // the directory being copied, below the tree
};

// Asks the caller's hook whether to go on (true without one).
bool GoOn(const CopyCtx& ctx);

// Moves src to dst (host paths, dst free) between file systems: a durable
// copy of the whole entry, then the source removed. A failed or stopped copy
// removes what it made and leaves the source as it was.
APIRET MoveAcross(const std::string& src, const std::string& dst, const CopyProgress* progress);

// Copies the open regular file srcFd (stat st) to dstName in dstDirFd through
// a temporary name beside it, renamed over the target only when complete.
APIRET CopyRegularAt(int srcFd, const struct stat& st, int dstDirFd, const char* dstName,
                     const CopyCtx& ctx);
// Copies one entry of srcDirFd (never following a link: links are copied as
// links, directories as whole trees) to dstName in dstDirFd. *createdDir
// tells whether a directory dstName was made (and so may be removed again).
// listedInode (not 0): the inode the directory listing gave the name; any
// other entry under it now gives ERROR_ENTRY_CHANGED and is left alone.
APIRET CopyEntryAt(int srcDirFd, const char* name, int dstDirFd, const char* dstName,
                   const CopyCtx& ctx, bool* createdDir = nullptr, uint64_t listedInode = 0);
// Copies every entry of the directory srcDirFd into dstDirFd (merging).
APIRET CopyDirContents(int srcDirFd, int dstDirFd, const CopyCtx& ctx);
// Removes name in dirFd with everything below it, never following a link.
APIRET RemoveTreeAt(int dirFd, const char* name);
// A replacing copy's temporary fd takes the owner and group of old, the
// file it replaces; ERROR_ACCESS_DENIED when we may not give it them.
APIRET TakeOwnerOf(int fd, const struct stat& old);
// Writes the first length bytes of fromFd over name in dirFd, the file old
// (hard-linked elsewhere), in place, cut to length and flushed. *target is
// the file's fd when it was opened (the caller closes it), *begun whether
// its content was touched.
APIRET WriteOverLinked(int fromFd, off_t length, int dirFd, const char* name, const struct stat& old,
                       int* target, bool* begun);
// Writes the whole of srcFd to the character device deviceFd, as it reads.
APIRET CopyToDevice(int srcFd, int deviceFd, const CopyCtx& ctx);
// Sets mode and stamps of a copied directory from its source's stat.
void FinishCopiedDir(int dirFd, const struct stat& srcSt, const CopyCtx& ctx);

// What a file of this mode is.
FileKind KindOf(mode_t mode);
// Opens host for reading when it is a regular file (checked before and
// after the open, which never blocks); otherwise ERROR_ACCESS_DENIED with
// *kind saying what it is. *st is the open file's status.
APIRET OpenRegular(const std::string& host, int* fd, struct stat* st, FileKind* kind);

}  // namespace fsimpl
