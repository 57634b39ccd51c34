// AllocBlock over the platform's DosAllocMem.
#include "dirmodel/allocblock.h"

#include "core/messagetext.h"
#include "platform/sync.h"

// Gets a block from DosAllocMem; on failure MessageSet replaces any older message and mode 2
// appends the reason behind it.
void* AllocBlock(size_t size) {
    void* block = nullptr;
    APIRET rc = DosAllocMem(&block, size);
    if (rc != NO_ERROR) {
        MessageSet("DosAllocMem error, ");
        OsErrorText(rc, MessageText, "DosAllocMem", 2);
        return nullptr;
    }
    return block;
}
