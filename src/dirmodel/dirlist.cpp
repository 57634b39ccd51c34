// The process-wide DirList, the blocks its entries and names live in, its
// release and the column widths.
#include "dirmodel/dirlist.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "core/geometry.h"
#include "core/runstate.h"
#include "dirmodel/allocblock.h"
#include "dirmodel/entryinfo.h"
#include "dirmodel/readdir.h"
#include "platform/sync.h"

// Entries are cut from fixed-length runs and names from byte blocks, and both kinds of memory go
// back together in FreeDirList, so an entry or name pointer is good until then. NewDirEntry only
// makes an entry; AppendEntry links it and gives it its number. UnlinkEntry leaves the numbering
// and count as they were, so RenumberEntries has to follow before anything looks entries up by
// index.
DirListRecord DirList;

// A million entries must fit in 150 bytes each, names and blocks included.
static_assert(sizeof(DirEntry) <= 64, "a directory entry grew");

namespace {

// Entries come in runs of a fixed length, names are packed into blocks:
// one allocation per thousand entries instead of one each.
constexpr size_t kEntriesPerBlock = 1024;
// A name takes at most 256 bytes with its NUL, so a fresh block has room for whatever NewDirEntry
// asks.
constexpr size_t kNameBlockBytes = 64 * 1024;

struct EntryRun {
    DirEntry* entries;
    size_t used;
};

std::vector<EntryRun> g_entryRuns;
std::vector<char*> g_nameBlocks;
size_t g_nameUsed = kNameBlockBytes;  // the last block is full: none yet

// A name never spans two blocks: with 65,500 bytes used, a request for 40 would reach 65,540, over
// 65,536, so a new block is opened and the old remainder stays unused.
char* NameSpace(size_t bytes) {
    if (g_nameUsed + bytes > kNameBlockBytes) {
        char* block = static_cast<char*>(AllocBlock(kNameBlockBytes));
        if (!block) return nullptr;
        g_nameBlocks.push_back(block);
        g_nameUsed = 0;
    }
    char* at = g_nameBlocks.back() + g_nameUsed;
    g_nameUsed += bytes;
    return at;
}

// A run never moves once allocated; only the vector of run records may, so the links between
// entries stay valid as the list grows.
DirEntry* EntrySpace() {
    if (g_entryRuns.empty() || g_entryRuns.back().used == kEntriesPerBlock) {
        auto* block = static_cast<DirEntry*>(AllocBlock(kEntriesPerBlock * sizeof(DirEntry)));
        if (!block) return nullptr;
        g_entryRuns.push_back(EntryRun{block, 0});
    }
    EntryRun& run = g_entryRuns.back();
    return new (&run.entries[run.used++]) DirEntry{};
}

}  // namespace

DirEntry* NewDirEntry(const char* name, size_t length, EntryKind kind) {
    if (length > 255) length = 255;
    char* text = NameSpace(length + 1);
    if (!text) return nullptr;
    DirEntry* e = EntrySpace();
    if (!e) {
        // The name was the last thing cut from the current block, so lowering the offset returns
        // exactly its bytes.
        g_nameUsed -= length + 1;
        return nullptr;
    }
    std::memcpy(text, name, length);
    text[length] = '\0';
    e->name = text;
    e->cchName = static_cast<uint8_t>(length);
    e->kind = kind;
    return e;
}

void AppendEntry(DirEntry* e) {
    DirEntry* last = DirList.tail;
    e->prev = last;
    e->next = nullptr;
    // Numbering continues from the tail: a tail numbered 7 gives 8, an empty list gives 1.
    e->index = last ? last->index + 1 : 1;
    e->marked = 0;
    if (last)
        last->next = e;
    else
        DirList.head = e;
    DirList.tail = e;
    ++DirList.count;
}

void UnlinkEntry(DirEntry* e) {
    if (e->prev)
        e->prev->next = e->next;
    else
        DirList.head = e->next;
    if (e->next)
        e->next->prev = e->prev;
    else
        DirList.tail = e->prev;
    // The page top passes to the following entry, or to the preceding one at the end of the list;
    // it becomes null when e was the only entry.
    if (DirList.pageTop == e) DirList.pageTop = e->next ? e->next : e->prev;
    // The entry's memory stays in its run, so a walk through EntryBlock still meets it.
    e->prev = e->next = nullptr;
}

void RenumberEntries() {
    int32_t n = 0;
    for (DirEntry* e = DirList.head; e; e = e->next) e->index = ++n;
    DirList.count = n;
}

size_t EntryBlockCount() { return g_entryRuns.size(); }

DirEntry* EntryBlock(size_t block, size_t* entries) {
    *entries = g_entryRuns[block].used;
    return g_entryRuns[block].entries;
}

const char* CursorEntryName() {
    for (const DirEntry* e = DirList.head; e; e = e->next) {
        if (e->index == DirList.cursor) return e->name;
    }
    return "";
}

void KeepName(const char* name) {
    const size_t n = std::min(std::strlen(name), sizeof DirList.keepName - 1);
    std::memcpy(DirList.keepName, name, n);
    DirList.keepName[n] = '\0';
}

void KeepCursorName() { KeepName(CursorEntryName()); }

void FreeDirList() {
    // The background threads write into the entries, so they must have ended before the blocks are
    // freed.
    StopEntryInfo();
    for (auto it = g_entryRuns.rbegin(); it != g_entryRuns.rend(); ++it) DosFreeMem(it->entries);
    for (auto it = g_nameBlocks.rbegin(); it != g_nameBlocks.rend(); ++it) DosFreeMem(*it);
    g_entryRuns.clear();
    g_nameBlocks.clear();
    // Marked full again, so the next NameSpace allocates instead of calling back() on an empty
    // vector.
    g_nameUsed = kNameBlockBytes;
    // The count and cursor fields keep their values here; ResetDirList resets those too.
    DirList.head = DirList.tail = DirList.pageTop = nullptr;
}

int32_t ColumnWidth(int32_t columns) {
    switch (columns) {
        case 2: return 40;
        case 3: return 27;
        case 4: return 20;
        case 5: return 16;
        default:
            // LinuxView overrides both other bits. On an 80-column screen the long-name width is
            // 81.
            if (!IsSet(LinuxView) && (IsSet(FatDrive) || IsSet(IfsView))) return 43;
            return ScreenGeometry.Cols + 1;
    }
}

void ResetDirList() {
    FreeDirList();
    DirList = DirListRecord{};
    ResetReadDirectory();
}
