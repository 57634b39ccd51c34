// ArchiveTools: the archive-listing programs by file extension, seven
// built-in rows that the /C option and the list-archive command can replace
// or add to.
#pragma once

#include <cstddef>

#include "platform/os2types.h"

constexpr size_t kArchiveExtSize = 20;       // 19 characters and the terminator
constexpr size_t kArchiveProgramSize = 256;  // 255 characters and the terminator
constexpr size_t kArchiveOptionsSize = 32;   // 31 characters and the terminator

// One row; every row is its own block, linked in the order it was added.
struct ArchiveTool {
    char extension[kArchiveExtSize];  // with its leading dot, upper case (".ZIP"); may be empty
    char program[kArchiveProgramSize];  // as given: host programs are case-sensitive
    char options[kArchiveOptionsSize];  // put before the archive's name, kept as given
    ArchiveTool* previous;
    ArchiveTool* next;
};

// The first row, or none.
extern ArchiveTool* ArchiveTools;

// Appends the seven built-in rows in their order. 0, or non-zero with the
// reason in MessageText when a row could not be allocated.
APIRET EnterBuiltinArchiveTools();

// Upper-cases extension in place (the program keeps its case: the lookup
// finds it ignoring case only when it does not exist as written), then
// overwrites the row with
// the same extension or appends a new one. 0 when done;
// ERROR_FILENAME_EXCED_RANGE when a text does not fit its field (nothing
// changed, MessageText untouched); ERROR_NOT_ENOUGH_MEMORY with the reason
// in MessageText.
APIRET SetArchiveTool(char* extension, const char* program, const char* options);

// Upper-cases extension in place and looks it up, so the match ignores
// case. 0 found, with the row's program copied into program (at least
// kArchiveProgramSize bytes) and its options into options (at least
// kArchiveOptionsSize bytes); either may be null. 1 not found.
int FindArchiveTool(char* extension, char* program, char* options);

// Frees every row and leaves the table empty (tests).
void ResetArchiveTools();
