// The seven comparisons of the directory sort, one per key letter. Each
// gives the sign of the plain comparison of a with b times dir (+1 ascending,
// -1 descending); a positive result puts a after b.
#pragma once

#include <string_view>

#include "dirmodel/dirlist.h"

using CompareFn = int (*)(const DirEntry* a, const DirEntry* b, int dir);

int CompareKind(const DirEntry* a, const DirEntry* b, int dir);   // k: directories first
int CompareFname(const DirEntry* a, const DirEntry* b, int dir);  // f: base name, any case
int CompareExt(const DirEntry* a, const DirEntry* b, int dir);    // e: extension, any case
int CompareSize(const DirEntry* a, const DirEntry* b, int dir);   // s
int CompareDate(const DirEntry* a, const DirEntry* b, int dir);   // d: last-write date
int CompareTime(const DirEntry* a, const DirEntry* b, int dir);   // t: hours and minutes
int CompareAttr(const DirEntry* a, const DirEntry* b, int dir);   // a: without the directory bit

// The characters a key string may hold.
constexpr std::string_view kSortKeyLetters = "kKfFeEsSdDtTaA";

// The comparison of a key letter and its direction (lower case +1, upper
// case -1); null for any other character.
CompareFn KeyComparison(char key, int* dir);

// The sort's view of a name: a trailing "." is dropped (README. is README
// with no extension), a "." in the first position starts no extension
// (.profile), otherwise the extension follows the last "." without it.
// Inline: the comparisons run in the sort's innermost loop.
inline std::string_view SortBaseName(std::string_view name) {
    const char* n = name.data();
    const size_t len = name.size();
    if (len > 0 && n[len - 1] == '.') return std::string_view(n, len - 1);
    for (size_t i = len; i-- > 1;)
        if (n[i] == '.') return std::string_view(n, i);
    return name;
}

inline std::string_view SortExtension(std::string_view name) {
    const char* n = name.data();
    const size_t len = name.size();
    if (len > 0 && n[len - 1] == '.') return std::string_view();
    for (size_t i = len; i-- > 1;)
        if (n[i] == '.') return std::string_view(n + i + 1, len - i - 1);
    return std::string_view();
}
