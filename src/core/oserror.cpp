// The words that end most error messages: what a return code means, or the
// failing call and the bare code when the code has no words of its own.
#include <cstdio>

#include "core/messagetext.h"

namespace {

struct CodeWords {
    APIRET rc;
    const char* words;
};

constexpr CodeWords kWords[] = {
    {2, "file/dir not found"},
    {3, "directory not found"},
    {4, "too many open files"},
    {5, "access denied"},
    {6, "invalid handle"},
    {8, "not enough memory"},
    {15, "drive not found"},
    {16, "directory is current in another session"},
    {17, "not same device"},
    {19, "read-only file system"},
    {21, "device not ready"},
    {32, "sharing violation"},
    {50, "not supported"},
    {80, "file exists"},
    {87, "invalid parameter"},
    {99, "device in use"},
    {110, "open failed"},
    {111, "buffer overflow"},
    {112, "disk full"},
    {145, "directory not empty"},
    {206, "name too long"},
    {251, "file/dir is in use by another process"},
    {267, "directory error"},
    // The codes of our own for what Linux reports.
    {ERROR_NOT_A_DIRECTORY, "not a directory"},
    {ERROR_NO_PRINT_COMMAND, "no lpr or lp to print with"},
    {ERROR_SOURCE_CHANGED, "changed while copied"},
    {ERROR_LINK_LOOP, "too many levels of symbolic links"},
    {ERROR_ENTRY_CHANGED, "replaced while in use"},
};

}  // namespace

void OsErrorText(APIRET rc, char* text, const char* callName, int mode) {
    if (mode != 1 && mode != 2) return;
    if (mode == 1) text[0] = '\0';
    for (const CodeWords& w : kWords) {
        if (w.rc == rc) {
            AppendCut(text, kMessageSize, w.words);
            return;
        }
    }
    if (callName && *callName) {
        AppendCut(text, kMessageSize, callName);
        AppendCut(text, kMessageSize, " error,");
    }
    char code[32];
    std::snprintf(code, sizeof code, " rc=%li", static_cast<long>(rc));
    AppendCut(text, kMessageSize, code);
}
