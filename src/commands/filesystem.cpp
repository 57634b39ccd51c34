// CheckFileSystem.
#include "commands/filesystem.h"

#include "dirmodel/diskspace.h"
#include "screen/message.h"

int CheckFileSystem(const char* drive, bool assumeNotFat) {
    bool assumed = false;
    const int kind = QueryFileSystem(drive, assumeNotFat, &assumed);
    // The flag starts false, so the box appears only when QueryFileSystem sets it; the result is
    // the same either way.
    if (assumed) ShowMessage(MessageText, 2, Center | ClearText);
    return kind;
}
