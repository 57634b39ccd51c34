// Disk space and file-system kind of a drive.
//
// Space is that of the file system holding the drive's root (a drive is one
// file system, as on OS/2). The kind is that of the file system holding the
// drive's current directory, which is the directory on show, so that a vfat
// stick mounted below C: shows as FAT there; the root stands in when the
// current directory cannot be reached.
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/files_internal.h"

namespace {

struct FsName {
    unsigned long magic;
    const char* name;
};

// The host's names for the common file systems; anything else is "IFS".
constexpr FsName kFsNames[] = {
    {0x4d44, "FAT"},           {0xEF53, "ext4"},         {0x01021994, "tmpfs"},
    {0x58465342, "xfs"},       {0x9123683E, "btrfs"},    {0x2011BAB0, "exfat"},
    {0x5346544e, "ntfs"},      {0x7366746e, "ntfs3"},    {0x6969, "nfs"},
    {0xFF534D42, "cifs"},      {0xFE534D42, "smb2"},     {0x65735546, "fuse"},
    {0x794c7630, "overlay"},   {0x2fc12fc1, "zfs"},      {0x9660, "iso9660"},
    {0x15013346, "udf"},       {0x73717368, "squashfs"}, {0x858458f6, "ramfs"},
    {0x3153464a, "jfs"},       {0x52654973, "reiserfs"}, {0xF2F52010, "f2fs"},
    {0x01021997, "9p"},        {0x9fa0, "proc"},         {0x62656572, "sysfs"},
};

const char* FsTypeName(unsigned long magic) {
    for (const auto& f : kFsNames)
        if (f.magic == magic) return f.name;
    return "IFS";
}

}  // namespace

APIRET DosQueryFSInfo(uint32_t disk, uint32_t level, FSALLOCATE* buf, uint32_t /*bufLength*/) {
    if (!buf || level != 1) return ERROR_INVALID_PARAMETER;
    if (disk > 26) return ERROR_INVALID_DRIVE;
    char letter = disk == 0 ? CurrentDriveLetter() : static_cast<char>('A' + disk - 1);
    std::string root = DriveRoot(letter);
    if (root.empty()) return ERROR_INVALID_DRIVE;
    struct statvfs vfs;
    if (statvfs(root.c_str(), &vfs) != 0) return errno == ENOENT ? ERROR_NOT_READY : ErrnoToRc(errno);
    uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    buf->idFileSystem = static_cast<uint32_t>(vfs.f_fsid);
    if (unit % 512 == 0 && unit >= 512) {
        buf->cbSector = 512;
        buf->cSectorUnit = unit / 512;
    } else {
        buf->cbSector = unit;
        buf->cSectorUnit = 1;
    }
    buf->cUnit = vfs.f_blocks;
    buf->cUnitAvail = vfs.f_bavail;
    return NO_ERROR;
}

APIRET DosQueryFSAttach(const char* drive, char* name, uint32_t nameLength) {
    if (!drive || !name) return ERROR_INVALID_PARAMETER;
    if (!isalpha(static_cast<unsigned char>(drive[0])) || drive[1] != ':') return ERROR_INVALID_DRIVE;
    char letter = static_cast<char>(toupper(static_cast<unsigned char>(drive[0])));
    std::string root = DriveRoot(letter);
    if (root.empty()) return ERROR_INVALID_DRIVE;
    std::string current;
    struct statfs fs;
    if (!KalvoToHost(std::string{letter, ':'}, &current) || statfs(current.c_str(), &fs) != 0) {
        if (statfs(root.c_str(), &fs) != 0) return errno == ENOENT ? ERROR_NOT_READY : ErrnoToRc(errno);
    }
    const char* kind = FsTypeName(static_cast<unsigned long>(fs.f_type));
    size_t len = strlen(kind) + 1;
    if (len > nameLength) return ERROR_BUFFER_OVERFLOW;
    memcpy(name, kind, len);
    return NO_ERROR;
}
