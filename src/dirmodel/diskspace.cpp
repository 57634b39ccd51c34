// QueryFileSystem, QueryDiskSpace, BuildSpaceLine and TotalFileBytes.
#include "dirmodel/diskspace.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/messagetext.h"
#include "core/text.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/entryinfo.h"
#include "dirmodel/thousands.h"
#include "platform/files.h"

// Asks the platform about a drive and turns the answers into the figures of the bottom row. Any
// file system name other than exactly "FAT" counts as 1. BuildSpaceLine gets its numbers from
// QueryDiskSpace for CurrentPath.drive, while TotalFileBytes works from the entries of DirList
// instead.
int QueryFileSystem(const char* drive, bool assumeNotFat, bool* assumed) {
    char name[780];
    APIRET rc = DosQueryFSAttach(drive, name, sizeof name);
    *assumed = rc != NO_ERROR;
    if (rc != NO_ERROR) {
        MessageSet("Unable to determine file system for drive %s, assuming %s", drive,
                   assumeNotFat ? "IFS" : "FAT");
        return assumeNotFat ? 1 : 0;
    }
    return strcmp(name, "FAT") == 0 ? 0 : 1;
}

int QueryDiskSpace(const char* drive, uint64_t* total, uint64_t* freeBytes) {
    *total = *freeBytes = 0;
    const int letter = drive && drive[0] ? toupper(static_cast<unsigned char>(drive[0])) : 0;
    if (letter < 'A' || letter > 'Z') return 1;
    FSALLOCATE fsa;
    // Drives are numbered from 1: 'C' is 67, less 64 gives 3.
    if (DosQueryFSInfo(static_cast<uint32_t>(letter - 64), 1, &fsa, 20) != NO_ERROR) return 1;
    *total = fsa.cSectorUnit * fsa.cUnit * fsa.cbSector;
    *freeBytes = fsa.cSectorUnit * fsa.cUnitAvail * fsa.cbSector;
    return 0;
}

void BuildSpaceLine(char* text) {
    uint64_t total = 0, freeBytes = 0;
    // The result can be ignored because a failed query leaves both figures at 0, which the line
    // then shows.
    QueryDiskSpace(CurrentPath.drive, &total, &freeBytes);
    char figure[kThousandsSize];
    FormatThousands(figure, total);
    snprintf(text, kSpaceLineSize, "%s space  total %s", CurrentPath.drive, figure);
    PadRight(text, 33, ' ');
    FormatThousands(figure, freeBytes);
    // Measured after the padding, so the free figure is appended behind it.
    size_t used = strlen(text);
    snprintf(text + used, kSpaceLineSize - used, "free %s", figure);
    PadRight(text, 53, ' ');
}

uint64_t TotalFileBytes() {
    // An entry's size may still be pending in the background fill; summing before it is settled
    // would miss its bytes.
    SettleAllEntries();
    uint64_t sum = 0;
    for (const DirEntry* e = DirList.head; e; e = e->next)
        if (!IsDirectoryEntry(e) && !IsDriveEntry(e)) sum += e->find.cbFile;
    return sum;
}
