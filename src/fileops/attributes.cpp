// AttributesAction: archive, hidden, system and read-only set by upper-case
// letters and cleared by lower-case ones; a directory takes only hidden.
#include <cctype>

#include "fileops/entryops.h"
#include "fileops/opdialog.h"
#include "screen/message.h"

namespace {

// Turns up to four typed letters into two masks, one to set and one to clear, then applies each
// with its own SetAttributeBits call. LetterBit answers 0 for an unknown letter.
uint32_t LetterBit(char upper) {
    switch (upper) {
    case 'A': return FILE_ARCHIVED;
    case 'H': return FILE_HIDDEN;
    case 'S': return FILE_SYSTEM;
    case 'R': return FILE_READONLY;
    default: return 0;
    }
}

}  // namespace

int AttributesAction(const OpCall& call) {
    const char* letters = call.answer->text;
    const bool directory = (call.attr & FILE_DIRECTORY) != 0;
    uint32_t setMask = 0, clearMask = 0;
    // All letters are checked before anything is written, so "Hx" changes nothing.
    for (int i = 0; i < 4 && letters[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(letters[i]);
        const uint32_t bit = LetterBit(static_cast<char>(std::toupper(c)));
        if (bit == 0) {
            ShowText("Invalid attribute entered", 0, Center | AutoClear);
            return OpFailed;
        }
        // For a directory "aH" leaves only hidden to set; the other valid letters are dropped
        // without a message.
        if (directory && bit != FILE_HIDDEN) continue;
        (std::isupper(c) ? setMask : clearMask) |= bit;
    }
    // An empty mask makes no call.
    if (setMask != 0 && SetAttributeBits(call.path, setMask, true) != 0) return OpFailed;
    if (clearMask != 0 && SetAttributeBits(call.path, clearMask, false) != 0) return OpFailed;
    return OpDone;
}
