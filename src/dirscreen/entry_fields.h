// The texts of one listing entry's fields, shared by the 8.3 and the
// long-name layouts: size, date, time and attributes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/os2types.h"

struct DirEntry;

// Writes s as a field of fieldWidth characters through put(ch): cut at the
// width, padded with blanks after it (before it when rightAlign).
template <class Put>
void PutField(Put&& put, const char* s, int fieldWidth, bool rightAlign) {
    const int shown = std::min(static_cast<int>(std::strlen(s)), fieldWidth);
    const int pad = fieldWidth - shown;
    if (rightAlign)
        for (int i = 0; i < pad; ++i) put(' ');
    for (int i = 0; i < shown; ++i) put(static_cast<uint8_t>(s[i]));
    if (!rightAlign)
        for (int i = 0; i < pad; ++i) put(' ');
}

// Two-digit year shown for a stored (re-based) year field.
unsigned ShownYear(unsigned storedYear);

// Size of a file as at most 7 characters: the byte count up to 9,999,999,
// above it kilobytes with "K" and, where even that needs more than seven
// characters, megabytes "M", gigabytes "G" and so on.
void SizeText(uint64_t bytes, char* out, size_t size);

// "12-31-99" with dashes, else "123199"; the month is blank-padded to 2.
void DateText(FDATE date, bool dashes, char* out, size_t size);
// " 1:05p": a blank, the hour on a 12-hour clock padded to 2, the minutes.
void TimeText(FTIME time, char* out, size_t size);
// "  A_H_": two blanks, then A, S, H, R or "_" for each bit.
void AttrText(uint32_t attr, char* out, size_t size);

// Size as ls -lh shows it: bytes below 1024, above them one decimal under
// ten units ("4.0K") and whole units from ten on ("12M"), rounded up.
void HumanSizeText(uint64_t bytes, char* out, size_t size);
// "2026-12-18 12:05" from a stored (re-based) date and a time.
void LongIsoText(FDATE date, FTIME time, char* out, size_t size);

// The 8.3 split of a name: base up to the last ".", the extension after it;
// a name without "." or beginning with "." is all base. Both are views into
// name, whole: the layout cuts them to their fields' cells.
void ShortNameParts(const char* name, std::string_view* base, std::string_view* ext);

bool IsParentEntry(const DirEntry* e);
