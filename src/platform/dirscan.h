// Directory scans for large listings: the names of a directory in the file
// system's order in one pass, and each entry's find fields asked for later,
// from any thread, relative to the directory's own descriptor. The fields
// are exactly those DosFindFirst/DosFindNext give for the same entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/os2types.h"

struct DirScan;

// What the directory entry itself says of its kind; a link or an unknown
// kind needs the entry's status to tell a directory from a file.
enum ScanKind : uint8_t { ScanFile, ScanDir, ScanNeedsStatus };

// What a link leads to: its target's kind decides whether the entry opens as
// a directory; a dangling link leads nowhere.
enum ScanLink : uint8_t { NotLink, LinkToFile, LinkToDir, LinkDangles };

// The find fields the listing keeps of one entry, and what a Linux user
// reads of it: the entry's own mode (type and permission bits), owner and
// group. Size and stamp are the entry's own, a link's too; the attribute
// word follows a link, so a link to a directory carries FILE_DIRECTORY.
struct ScanStatus {
    uint64_t cbFile = 0;
    uint32_t attrFile = 0;
    FDATE fdateLastWrite{};
    FTIME ftimeLastWrite{};
    uint32_t mode = 0;
    uint32_t uid = 0;
    uint32_t gid = 0;
    ScanLink link = NotLink;
};

// Opens the directory of a KALVO path for a scan and reads its names, on
// the reader with the default wait (readwait.h). 0, the return code
// DosFindFirst gives for the same directory (path not found, access denied,
// invalid drive), or ERROR_INTERRUPT when the wait was stopped.
APIRET DirScanOpen(const char* kalvoDir, DirScan** scan);
// True when the directory is a drive's root (no "." or ".." is listed there).
bool DirScanAtRoot(const DirScan* scan);
// Every name but "." and "..", in the file system's order, handed to each
// with its kind; each returns false to stop the scan early. 0, or the return
// code of a failing read (the names before it were handed over).
APIRET DirScanNames(DirScan* scan, bool (*each)(void* context, const char* name, size_t length, ScanKind kind),
                    void* context);
// The find fields of one entry of the directory (".." included); false when
// it is gone. Safe to call from several threads at once.
bool DirScanStatus(DirScan* scan, const char* name, size_t length, ScanStatus* out);
void DirScanClose(DirScan* scan);
// The text of a link of the directory of a KALVO path (name as listed),
// cut to size - 1 bytes; false when it is no link or cannot be read.
bool ReadLinkText(const char* kalvoDir, const char* name, char* out, size_t size);
