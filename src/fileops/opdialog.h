// The dialogue pieces every entry operation shares: the entries refused,
// names in their short form, questions on the prompt line, the ways results
// and failures are shown, and typed target directories made absolute.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/os2types.h"

struct DirEntry;

// The entries that copy, move, rename, delete and attributes refuse before
// asking anything: "..", drives, and names that cannot be reached (CallName).
bool IsRefusedEntry(const DirEntry* entry);
// A name in its 19-character abbreviation.
std::string Short(const char* name);

// Answers of up to 256 characters and the terminator.
constexpr size_t kAnswerSize = 257;
// Asks on the prompt line (row MessageRow + 1); Enter required. True when the
// answer is not empty (Esc and Enter alone give false).
bool AskText(const std::string& question, char* answer, uint16_t maxLength);
// One-key question: true only for y or Y.
bool AskYes(const std::string& question);

// Shows a fixed text (MessageText is left alone).
void ShowText(const char* text, uint32_t pause, uint16_t flags);
// The success message of an interactive form: half a second, centred.
void ShowSuccess(const char* text);
// Shows the failure composed in MessageText and empties it: at once and timed
// in the interactive form, held for a second and a half in a batch.
void ReportFailure(bool batch);
// Appends the words for rc (naming callName when it has none) to MessageText.
void AppendWords(APIRET rc, const char* callName);
// A typed drive and directory ("X:" in front names the drive) made absolute
// against that drive's current directory. False when it is too long for a
// path (*out is then empty).
bool AbsoluteTarget(const char* answer, std::string* out);

// The name of an entry of the current directory as the file calls must be
// given it. A host name with a colon second ("c:notes") is read as that
// drive's current directory, so it goes as ".\c:notes". False for a name
// holding a backslash: KALVO's paths read it as a path to another entry
// ("..\notes" names a file of the parent), so it cannot be reached.
bool CallName(const char* name, std::string* out);
