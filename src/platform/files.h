// File-system services over POSIX: directory searches, path information,
// copy, move, delete, create, reading, drives and the current directory.
// Every path here is a KALVO path (drive letter, backslashes); the calls map
// it onto the host through the drive table of drives.h. Each call returns 0
// or an OS/2 return code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os2types.h"

// ---- directory searches -------------------------------------------------

// pattern: a KALVO path whose last component may hold "*" and "?".
// attr: FILE_HIDDEN and FILE_SYSTEM include such entries, FILE_DIRECTORY
// includes directories. *phdir: HDIR_SYSTEM (1) reuses the one system search,
// HDIR_CREATE makes a new handle, written back. *count is set to 0 or 1.
APIRET DosFindFirst(const char* pattern, HDIR* phdir, uint32_t attr, FILEFINDBUF3* buf,
                    uint32_t bufLength, uint32_t* count, uint32_t level);
APIRET DosFindNext(HDIR hdir, FILEFINDBUF3* buf, uint32_t bufLength, uint32_t* count);
APIRET DosFindClose(HDIR hdir);

// ---- path information ---------------------------------------------------

// level FIL_STANDARD: buf is a FILESTATUS3. level FIL_QUERYFULLNAME: buf is a
// char buffer of bufLength bytes that receives the absolute KALVO name.
APIRET DosQueryPathInfo(const char* path, uint32_t level, void* buf, uint32_t bufLength);
// Writes attributes and the last-write stamp (level FIL_STANDARD).
APIRET DosSetPathInfo(const char* path, uint32_t level, const FILESTATUS3* buf, uint32_t bufLength,
                      uint32_t flags);

// ---- changing the file system -------------------------------------------

// How far a copy has come, as its progress hook is told.
struct CopyStatus {
    uint64_t fileDone = 0;   // bytes of the file being copied so far
    uint64_t fileSize = 0;   // that file's size
    uint64_t bytesDone = 0;  // bytes of every file so far, this one's included
    uint32_t filesDone = 0;  // files, links and special files complete
    uint32_t failures = 0;   // entries of a tree that could not be copied
    bool tree = false;       // the source is a directory
};
// The caller's say in a long copy: step is called before each block of a file
// (at most 1 MiB) and before each entry of a tree, on the calling thread;
// false stops the copy, which then returns ERROR_INTERRUPT. A stopped copy
// never leaves its temporary file, never touches the file being replaced and
// never changes the source; in a tree, what was complete before the stop
// stays. A stopped move across file systems is undone whole.
// With failed given, a tree copy goes on past an entry that cannot be
// copied (or a directory replaced while the copy runs, which it leaves
// alone), naming each there by its place below the tree ("sub\x"); it
// then returns the first failure's code. With source given, the copy reads
// the source only while it is still that entry (the one the user chose
// before being asked for the target), else ERROR_ENTRY_CHANGED and nothing
// is written.
struct FileIdentity;
struct CopyProgress {
    bool (*step)(void* context, const CopyStatus& status) = nullptr;
    void* context = nullptr;
    std::vector<std::string>* failed = nullptr;
    const FileIdentity* source = nullptr;
};

APIRET DosCopy(const char* source, const char* target, uint32_t option, const CopyProgress* progress = nullptr);
// Removes the temporary file a copy is writing, if any. Async-signal-safe:
// the handlers of the signals that end the process call it.
void RemoveCopyTemporary();
// progress is asked only where the move copies (across file systems).
APIRET DosMove(const char* oldName, const char* newName, const CopyProgress* progress = nullptr);
APIRET DosDelete(const char* name);
APIRET DosDeleteDir(const char* name);
// True when the last component of path is a symbolic link (to anything). A
// search shows a link to a directory as a directory; a recursive delete asks
// this first so that it removes the link and never walks into its target.
bool IsSymbolicLink(const char* path);
APIRET DosCreateDir(const char* name, void* eaop);

// ---- reading files --------------------------------------------------------

enum : uint32_t { FILE_BEGIN = 0, FILE_CURRENT = 1, FILE_END = 2 };
// What a name is; only a regular file opens for reading.
enum class FileKind : uint8_t { Regular, Directory, NamedPipe, Socket, Device, Other };
// Opens an existing regular file read-only, never blocking on the open.
// Anything else gives ERROR_ACCESS_DENIED, with what it is in *kind.
APIRET DosOpenRead(const char* name, HFILE* handle, uint64_t* size, FileKind* kind = nullptr);
// A second handle on the same open file with a position of its own.
APIRET DosReopenRead(HFILE handle, HFILE* other);
// Creates a new file for writing; an existing name (whatever it is) gives
// ERROR_FILE_EXISTS and is left alone.
APIRET DosOpenWriteNew(const char* name, HFILE* handle);
// Which file a handle is, so that only that file is removed later.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
};
APIRET DosQueryFileIdentity(HFILE handle, FileIdentity* id);
// Deletes name only while it is still the regular file id; anything else
// there gives ERROR_ACCESS_DENIED.
APIRET DosDeleteIfSame(const char* name, const FileIdentity& id);
// True for an existing directory in which files can be created.
bool DirectoryWritable(const char* name);
APIRET DosRead(HFILE handle, void* buffer, uint32_t length, uint32_t* actual);
// Reads at offset without moving the handle's position; *actual is short
// only at the end of the file.
APIRET DosReadAt(HFILE handle, uint64_t offset, void* buffer, uint32_t length, uint32_t* actual);
// The first stretch of data at or after offset: [*dataStart, *dataEnd).
// What lies between offset and *dataStart is a hole of a sparse file (it
// reads as zeros). No data after offset gives kNoData in both; a file
// system that cannot tell gives [offset, kNoData). May move the position.
constexpr uint64_t kNoData = ~uint64_t{0};
APIRET DosQueryDataRange(HFILE handle, uint64_t offset, uint64_t* dataStart, uint64_t* dataEnd);
APIRET DosSetFilePtr(HFILE handle, int64_t offset, uint32_t method, uint64_t* newPos);
APIRET DosClose(HFILE handle);

// ---- drives and the current directory ------------------------------------

// *disk: 1 = A; *logical: bit 0 = A for every drive that exists.
APIRET DosQueryCurrentDisk(uint32_t* disk, uint32_t* logical);
APIRET DosSetDefaultDisk(uint32_t disk);
APIRET DosSetCurrentDir(const char* dir);
// Current directory of a drive (0 = the current one), from the root without
// drive and without leading backslash, as OS/2 reports it.
APIRET DosQueryCurrentDir(uint32_t disk, char* buffer, uint32_t* length);
// Makes a KALVO path absolute ("." and ".." resolved, relative parts against
// the current directory of the named or current drive). 0 or a return code.
APIRET FullPath(const char* path, char* out, uint32_t outLength);

// level 1: FSALLOCATE of the drive (disk 1 = A).
APIRET DosQueryFSInfo(uint32_t disk, uint32_t level, FSALLOCATE* buf, uint32_t bufLength);
// The file-system name of a drive "X:": "FAT" for msdos and vfat, else the
// host's own name for it (for example "ext4"). name holds nameLength bytes.
APIRET DosQueryFSAttach(const char* drive, char* name, uint32_t nameLength);

// Maps a host errno value onto an OS/2 return code.
APIRET ErrnoToRc(int err);
