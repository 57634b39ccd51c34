// ChangeAttributes: archive, hidden, system and read-only set by upper-case
// letters and cleared by lower-case ones; a directory takes only hidden.
#include <cctype>
#include <string>

#include "core/runstate.h"
#include "dirmodel/dirlist.h"
#include "fileops/entryops.h"
#include "fileops/opdialog.h"
#include "screen/message.h"

namespace {

uint32_t LetterBit(char upper) {
    switch (upper) {
    case 'A': return FILE_ARCHIVED;
    case 'H': return FILE_HIDDEN;
    case 'S': return FILE_SYSTEM;
    case 'R': return FILE_READONLY;
    default: return 0;
    }
}

int Change(const char* name, const char* letters, uint32_t attr, bool batch) {
    std::string path;
    if (!CallName(name, &path)) {
        RefuseEntry("Current entry's attributes cannot be changed", batch);
        return OpFailed;
    }
    const bool directory = (attr & FILE_DIRECTORY) != 0;
    uint32_t setMask = 0, clearMask = 0;
    for (int i = 0; i < 4 && letters[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(letters[i]);
        const uint32_t bit = LetterBit(static_cast<char>(std::toupper(c)));
        if (bit == 0) {
            ShowText("Invalid attribute entered", 0, Center | AutoClear);
            return OpFailed;
        }
        if (directory && bit != FILE_HIDDEN) continue;
        (std::isupper(c) ? setMask : clearMask) |= bit;
    }
    if (setMask != 0 && SetAttributeBits(path.c_str(), setMask, true) != 0) {
        ReportFailure(batch);
        return OpFailed;
    }
    if (clearMask != 0 && SetAttributeBits(path.c_str(), clearMask, false) != 0) {
        ReportFailure(batch);
        return OpFailed;
    }
    if (!batch) ShowSuccess("Attribute change successful");
    SetBit(DirModified);
    return OpDone;
}

}  // namespace

int ChangeAttributes(DirEntry* entry) {
    if (!entry) return OpFailed;
    if (IsRefusedEntry(entry)) {
        ShowText("Current entry's attributes cannot be changed", 0, Center | AutoClear);
        return OpFailed;
    }
    const char* name = entry->name;
    char letters[kAnswerSize];
    if (!AskText("Change " + Short(name) + " attributes (Arch Hid Sys Read lowcase=off,upcase=on)>", letters, 4))
        return OpFailed;
    return Change(name, letters, entry->find.attrFile, false);
}

int ChangeAttributes(const char* name, const char* attributes, uint32_t attr) {
    return Change(name, attributes, attr, true);
}
