// The dialogue pieces shared by the entry operations.
#include "fileops/opdialog.h"

#include <cctype>
#include <cstring>

#include "core/geometry.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/paths.h"
#include "dirmodel/pathtext.h"
#include "screen/message.h"

bool IsRefusedEntry(const DirEntry* entry) {
    std::string unused;
    // CallName serves only as a test here; the name it composes for the file calls is dropped.
    return std::strcmp(entry->name, "..") == 0 || IsDriveEntry(entry) ||
           !CallName(entry->name, &unused);
}

std::string Short(const char* name) {
    char shortName[kShortPathSize];
    AbbreviatePath(name, shortName, nullptr);
    return shortName;
}

bool AskText(const std::string& question, char* answer, uint16_t maxLength) {
    const uint16_t row = static_cast<uint16_t>(ScreenGeometry.MessageRow + 1);
    if (PromptLine(question.c_str(), answer, row, maxLength, 1) != 0) return false;
    // Enter alone leaves the answer empty and counts as a cancel; a question that accepts it has
    // to call PromptLine itself, as touch's does.
    return answer[0] != '\0';
}

bool AskYes(const std::string& question) {
    char answer[2] = "";
    const uint16_t row = static_cast<uint16_t>(ScreenGeometry.MessageRow + 1);
    if (PromptLine(question.c_str(), answer, row, 1, 0) != 0) return false;
    return std::toupper(static_cast<unsigned char>(answer[0])) == 'Y';
}

void ShowText(const char* text, uint32_t pause, uint16_t flags) {
    // ShowMessage works on a copy, so clearing the text after showing it cannot reach the caller's
    // constant. A text that does not fit is cut, and strncpy then writes no terminator, so it is
    // set by hand.
    char copy[kMessageSize];
    std::strncpy(copy, text, sizeof copy - 1);
    copy[sizeof copy - 1] = '\0';
    ShowMessage(copy, pause, flags);
}

void ShowSuccess(const char* text) { ShowText(text, 1, Center); }

void ReportFailure(bool batch) {
    if (batch)
        ShowMessage(MessageText, 3, Center | ClearText);
    else
        ShowMessage(MessageText, 0, Center | AutoClear | ClearText);
}

// Adds to what MessageText already holds, so the caller first composes the opening words, ending
// in a comma, with MessageSet.
void AppendWords(APIRET rc, const char* callName) { OsErrorText(rc, MessageText, callName, 2); }

bool AbsoluteTarget(const char* answer, std::string* out) {
    char drive[kDriveSize] = "";
    char dir[kPathSize] = "";
    out->clear();
    // Testing answer[0] first keeps an empty answer from being read past its terminator. "d:notes"
    // splits into the drive "d:" and the directory "notes"; without a colon in second place the
    // drive stays empty.
    const bool hasDrive = answer[0] && answer[1] == ':';
    if (hasDrive) CopyText(drive, sizeof drive, std::string_view(answer, 2));
    // A directory part that does not fit ends here with *out still empty, which
    // MakeDirectoryAction relies on to fall back to the text as typed.
    if (!CopyText(dir, sizeof dir, hasDrive ? answer + 2 : answer)) return false;
    // When the absolute form does not fit, the relative one still names the
    // same place.
    AbsoluteDir(drive, dir);
    *out = std::string(drive) + dir;
    return true;
}

bool CallName(const char* name, std::string* out) {
    if (std::strchr(name, '\\')) return false;
    const bool driveLike = name[0] && name[1] == ':';
    *out = driveLike ? std::string(".\\") + name : std::string(name);
    return true;
}
