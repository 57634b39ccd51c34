// ReadDirectory: one find record per entry, each entry its own block; "."
// is never listed and ".." not in the root of a non-FAT drive; the drive
// letters follow at the end.
#include "dirmodel/readdir.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "core/geometry.h"
#include "core/runstate.h"
#include "dirmodel/allocblock.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/diskspace.h"
#include "dirmodel/findentry.h"
#include "dirmodel/location.h"
#include "dirmodel/pathtext.h"
#include "platform/files.h"
namespace {

bool g_readBefore = false;

// The block comes zeroed, which is the start state of every field.
DirEntry* NewEntry() { return static_cast<DirEntry*>(AllocBlock(sizeof(DirEntry))); }

// Copies the used part of a find record: the fixed fields and the name.
void CopyFind(DirEntry* e, const FILEFINDBUF3& buf) {
    size_t len = buf.cchName;
    if (len > sizeof buf.achName - 1) len = sizeof buf.achName - 1;
    memcpy(&e->find, &buf, offsetof(FILEFINDBUF3, achName) + len);
    e->find.achName[len] = '\0';
    // 80 stands for 1980 from here on, as the listing shows two-digit years.
    e->find.fdateLastWrite.year = static_cast<uint16_t>((buf.fdateLastWrite.year + 80) % 128);
}

bool IsName(const FILEFINDBUF3& buf, const char* name) { return strcmp(buf.achName, name) == 0; }

// Reads the files and directories; 0, or the code ReadDirectory returns.
int ReadEntries(const std::string& spec, bool rootOfNonFat) {
    HDIR hdir = HDIR_SYSTEM;
    FILEFINDBUF3 buf;
    APIRET rc = FindFirstEntry(spec.c_str(), &hdir, &buf, FILE_DIRECTORY);
    if (rc == ERROR_NO_MORE_FILES) return 0;
    if (rc != NO_ERROR) return 2;
    if (IsName(buf, ".")) rc = FindNextEntry(hdir, &buf);
    if (rc == NO_ERROR && rootOfNonFat && IsName(buf, "..")) rc = FindNextEntry(hdir, &buf);
    while (rc == NO_ERROR) {
        DirEntry* e = NewEntry();
        if (!e) {
            DosFindClose(hdir);
            return 1;
        }
        CopyFind(e, buf);
        AppendEntry(e);
        rc = FindNextEntry(hdir, &buf);
    }
    // A failing search only ends the list early; its message waits for the page.
    DosFindClose(hdir);
    return 0;
}

bool AppendDrives() {
    uint32_t disk = 0, map = 0;
    if (CurrentDisk(&disk, &map) != NO_ERROR) return false;
    for (int i = 0; i < 26; ++i) {
        if (!(map & (1u << i))) continue;
        DirEntry* e = NewEntry();
        if (!e) return false;
        e->find.achName[0] = static_cast<char>('A' + i);
        e->find.achName[1] = ':';
        e->find.cchName = 2;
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
    d.prevPagePos = 1;
    d.perPage = d.columns * ScreenGeometry.TextRows;
    if (d.perPage < 1) d.perPage = 1;  // a screen without list rows still pages
    d.head = d.tail = d.pageTop = nullptr;

    std::string spec = std::string(CurrentPath.drive) + CurrentPath.dir;
    spec += strlen(CurrentPath.dir) == 1 ? "*.*" : "\\*.*";
    bool rootOfNonFat = false;
    bool assumed = false;
    if (QueryFileSystem(CurrentPath.drive, true, &assumed) == 0) {
        SetBit(FatDrive);
    } else {
        ClearBit(FatDrive);
        rootOfNonFat = spec.compare(1, std::string::npos, ":\\*.*") == 0;
    }
    if (assumed) {
        CopyText(notes->fileSystem, sizeof notes->fileSystem, MessageText);
        MessageText[0] = '\0';
    }

    const int read = ReadEntries(spec, rootOfNonFat);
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

void ResetReadDirectory() { g_readBefore = false; }
