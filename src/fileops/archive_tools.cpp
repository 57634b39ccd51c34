// The archive-tool table: built-in rows, replacing or adding a row, and the
// lookup by extension.
#include "fileops/archive_tools.h"

#include <cstring>

#include "core/messagetext.h"
#include "platform/sync.h"

// Keeps a doubly linked list of rows, each in its own DosAllocMem block, with ArchiveTools as its
// head. SetArchiveTool is the one way in, for built-in rows as well, and keeps extensions
// upper-case and unique. FindArchiveTool relies on that and compares exactly after upper-casing
// its argument.
ArchiveTool* ArchiveTools = nullptr;

namespace {

struct BuiltinRow {
    const char* extension;
    const char* program;
    const char* options;
};

constexpr BuiltinRow kBuiltinRows[] = {
    {".ARC", "ARC2.EXE", "v"},      {".ARJ", "ARJ2.EXE", "l"},       {".LZH", "LHA2.EXE", "l /v /o"},
    {".RAM", "LOADRAM2.EXE", "/G /Q"}, {".TAR", "TAR.EXE", "-tvf"}, {".ZIP", "PKUNZIP2.EXE", "-vn"},
    {".ZOO", "ZOO2.EXE", "l"},
};

// Only ASCII letters change: names on the host may hold UTF-8 bytes, which
// must stay as they are.
void UpperInPlace(char* text) {
    for (; *text; ++text) {
        if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
    }
}

// Checks no size: the caller must know that the text and its terminator fit.
void CopyField(char* field, const char* text) { std::memcpy(field, text, std::strlen(text) + 1); }

}  // namespace

APIRET SetArchiveTool(char* extension, const char* program, const char* options) {
    // The sizes include the terminator, so a 19-character extension passes and one of 20 is
    // refused. Testing before the upper-casing leaves the caller's text as it was on refusal.
    if (std::strlen(extension) >= kArchiveExtSize || std::strlen(program) >= kArchiveProgramSize ||
        std::strlen(options) >= kArchiveOptionsSize) {
        return ERROR_FILENAME_EXCED_RANGE;
    }
    UpperInPlace(extension);

    // Ends up at the tail when no row matches, so the new row is linked there without a second
    // walk; null means the list is empty.
    ArchiveTool* last = nullptr;
    for (ArchiveTool* row = ArchiveTools; row; row = row->next) {
        if (std::strcmp(row->extension, extension) == 0) {
            CopyField(row->program, program);
            CopyField(row->options, options);
            return NO_ERROR;
        }
        last = row;
    }

    void* block = nullptr;
    const APIRET rc = DosAllocMem(&block, sizeof(ArchiveTool));
    if (rc != NO_ERROR) {
        MessageSet("DosAllocMem error, ");
        OsErrorText(rc, MessageText, "DosAllocMem", 2);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    auto* row = static_cast<ArchiveTool*>(block);
    CopyField(row->extension, extension);
    CopyField(row->program, program);
    CopyField(row->options, options);
    row->previous = last;
    row->next = nullptr;
    if (last) {
        last->next = row;
    } else {
        ArchiveTools = row;
    }
    return NO_ERROR;
}

APIRET EnterBuiltinArchiveTools() {
    for (const BuiltinRow& b : kBuiltinRows) {
        char extension[kArchiveExtSize];
        char program[kArchiveProgramSize];
        // SetArchiveTool writes to its extension argument, so the constant text is copied to a
        // local buffer first.
        CopyField(extension, b.extension);
        CopyField(program, b.program);
        const APIRET rc = SetArchiveTool(extension, program, b.options);
        if (rc != NO_ERROR) return rc;
    }
    return NO_ERROR;
}

// On a miss program and options stay unwritten, but extension has been upper-cased all the same.
int FindArchiveTool(char* extension, char* program, char* options) {
    UpperInPlace(extension);
    for (const ArchiveTool* row = ArchiveTools; row; row = row->next) {
        if (std::strcmp(row->extension, extension) == 0) {
            if (program) CopyField(program, row->program);
            if (options) CopyField(options, row->options);
            return 0;
        }
    }
    return 1;
}

void ResetArchiveTools() {
    ArchiveTool* row = ArchiveTools;
    while (row) {
        // Read before the block is freed, since the link lies inside it.
        ArchiveTool* next = row->next;
        DosFreeMem(row);
        row = next;
    }
    ArchiveTools = nullptr;
}
