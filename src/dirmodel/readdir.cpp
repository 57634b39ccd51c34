// ReadDirectory: the names of the directory in one scan, "." never listed
// and ".." not in a drive's root, the drive letters at the end. The find
// fields of a small directory are read before the list is handed over; a
// large one is handed over with its names and kinds, and its fields follow
// (entryinfo.h).
#include "dirmodel/readdir.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "core/geometry.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/diskspace.h"
#include "dirmodel/entryinfo.h"
#include "dirmodel/findentry.h"
#include "dirmodel/location.h"
#include "dirmodel/pathtext.h"
#include "platform/dirscan.h"
#include "platform/files.h"

int32_t DeferInfoFrom = kDeferInfoDefault;

namespace {

bool g_readBefore = false;

void SetFind(DirEntry* e, const ScanStatus& st) {
    SetEntryFind(e, st);
    e->kind = (st.attrFile & FILE_DIRECTORY) ? EntryDir : EntryFile;
    e->infoState = InfoDone;
}

struct Reading {
    DirScan* scan = nullptr;
    bool failed = false;  // no block for an entry
};

// An entry of the directory with its fields read now; a vanished one is
// left out, as a search leaves it out.
bool AddRead(Reading& r, const char* name, size_t length) {
    ScanStatus st;
    if (!DirScanStatus(r.scan, name, length, &st)) return true;
    DirEntry* e = NewDirEntry(name, length, EntryFile);
    if (!e) return false;
    SetFind(e, st);
    AppendEntry(e);
    return true;
}

// The kind the directory gives is enough to list and sort by names; a link
// or an unknown kind is looked up at once.
bool AddName(void* context, const char* name, size_t length, ScanKind kind) {
    Reading& r = *static_cast<Reading*>(context);
    // ".." is the way up, never a dot entry.
    if (!Settings.DotEntries && length > 0 && name[0] == '.' && !(length == 2 && name[1] == '.')) {
        ++DirList.hiddenCount;
        return true;
    }
    if (kind == ScanNeedsStatus) {
        r.failed = !AddRead(r, name, length);
        return !r.failed;
    }
    DirEntry* e = NewDirEntry(name, length, kind == ScanDir ? EntryDir : EntryFile);
    if (!e) {
        r.failed = true;
        return false;
    }
    e->infoState = InfoPending;
    AppendEntry(e);
    return true;
}

// The fields of every entry still to be read, vanished entries taken out.
void ReadAllFields(DirScan* scan) {
    bool gone = false;
    for (DirEntry* e = DirList.head; e;) {
        DirEntry* next = e->next;
        if (e->infoState == InfoPending) {
            ScanStatus st;
            if (DirScanStatus(scan, e->name, e->cchName, &st)) {
                SetFind(e, st);
            } else {
                UnlinkEntry(e);
                gone = true;
            }
        }
        e = next;
    }
    if (gone) RenumberEntries();
}

// Reads the files and directories; 0, or the code ReadDirectory returns.
int ReadEntries(const std::string& spec, const std::string& dir) {
    Reading r;
    const APIRET open = DirScanOpen(dir.c_str(), &r.scan);
    if (open == ERROR_INTERRUPT) {
        char shortPath[kShortPathSize];
        AbbreviatePath(dir.c_str(), shortPath, nullptr);
        MessageSet("Reading %s stopped; the directory is not shown", shortPath);
        return 2;
    }
    if (open != NO_ERROR) {
        FindFirstFailed(spec.c_str(), open);
        return 2;
    }
    if (!DirScanAtRoot(r.scan) && !AddRead(r, "..", 2)) r.failed = true;
    const APIRET rc = r.failed ? NO_ERROR : DirScanNames(r.scan, AddName, &r);
    if (r.failed) {
        DirScanClose(r.scan);
        return 1;
    }
    // A failing search only ends the list early; its message waits for the page.
    if (rc != NO_ERROR) FindNextFailed(rc);
    if (DirList.count < DeferInfoFrom) {
        ReadAllFields(r.scan);
        DirScanClose(r.scan);
    } else {
        AdoptEntryScan(r.scan);
    }
    return 0;
}

bool AppendDrives() {
    uint32_t disk = 0, map = 0;
    if (CurrentDisk(&disk, &map) != NO_ERROR) return false;
    for (int i = 0; i < 26; ++i) {
        if (!(map & (1u << i))) continue;
        const char name[2] = {static_cast<char>('A' + i), ':'};
        DirEntry* e = NewDirEntry(name, 2, EntryDrive);
        if (!e) return false;
        AppendEntry(e);
    }
    return true;
}

void SetPaging() {
    DirListRecord& d = DirList;
    if (d.cursor > d.count) d.cursor = d.count;
    if (d.cursor < 1) d.cursor = 1;
    d.page = d.cursor / d.perPage;
    d.pagePos = d.cursor % d.perPage;
    if (d.pagePos == 0) {
        d.pagePos = d.perPage;
        --d.page;
    }
    d.prevPagePos = d.pagePos;
    const int64_t topIndex = static_cast<int64_t>(d.page) * d.perPage + 1;
    DirEntry* e = d.head;
    while (e && e->index < topIndex) e = e->next;
    d.pageTop = e ? e : d.head;
}

}  // namespace

int ReadDirectory(DirReadNotes* notes) {
    DirListRecord& d = DirList;
    d.count = 0;
    d.markedCount = 0;
    d.hiddenCount = 0;
    d.prevPagePos = 1;
    d.perPage = d.columns * ScreenGeometry.TextRows;
    if (d.perPage < 1) d.perPage = 1;  // a screen without list rows still pages
    d.head = d.tail = d.pageTop = nullptr;

    const std::string dir = std::string(CurrentPath.drive) + CurrentPath.dir;
    const std::string spec = dir + (strlen(CurrentPath.dir) == 1 ? "*.*" : "\\*.*");
    bool assumed = false;
    PutBit(FatDrive, QueryFileSystem(CurrentPath.drive, true, &assumed) == 0);
    if (assumed) {
        CopyText(notes->fileSystem, sizeof notes->fileSystem, MessageText);
        MessageText[0] = '\0';
    }

    const int read = ReadEntries(spec, dir);
    if (read != 0) return read;
    if (!AppendDrives()) return 1;
    d.pageTop = d.head;

    notes->reread = g_readBefore;
    g_readBefore = true;
    SetPaging();
    return 0;
}

void CursorToKeptName() {
    DirListRecord& d = DirList;
    if (!d.keepName[0]) return;
    for (const DirEntry* e = d.head; e; e = e->next) {
        if (std::strcmp(e->name, d.keepName) == 0 && !IsDriveEntry(e)) {
            d.cursor = e->index;
            break;
        }
    }
    d.keepName[0] = '\0';
    SetPaging();
}

void ResetReadDirectory() {
    g_readBefore = false;
    DeferInfoFrom = kDeferInfoDefault;
}
