// Text helpers for paths and names: bounded copies into the fixed path
// buffers, the abbreviations shown in messages, and the split of a name into
// base name and extension.
#pragma once

#include <cstddef>
#include <string_view>

// Copies src into dst of cap bytes, cut to fit; false when it was cut.
bool CopyText(char* dst, size_t cap, std::string_view src);

// Up to 18 cells: the text whole in both. Otherwise shortOut is "..." and
// the end of at most 16 cells, longOut the text when it takes at most 50
// cells, else "..." and its end of at most 48; a character is never cut.
// Either output may be null; shortOut holds kShortPathSize bytes, longOut
// kLongPathSize.
void AbbreviatePath(const char* text, char* shortOut, char* longOut);

// Splits a name at its last ".": base before it, ext from it (with the dot),
// extNoDot after it. A name without "." is all base. For the current entry of
// the directory screen (currentEntry) a "." in the first position does not
// count, so ".profile" is all base. Outputs may be null and hold 256 bytes.
void SplitExt(const char* name, char* base, char* ext, char* extNoDot, bool currentEntry = false);
