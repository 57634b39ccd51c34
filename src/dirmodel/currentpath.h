// CurrentPath: the location KALVO shows (drive, directory, and the file the
// file screen views) with its full path and the two abbreviations of it.
#pragma once

#include <cstddef>

constexpr size_t kPathSize = 256;   // a path of up to 255 characters and its NUL
constexpr size_t kDriveSize = 3;    // "C:" and its NUL
// The abbreviations count cells (19 and 51 at most); the buffers hold the
// bytes of that many UTF-8 characters.
constexpr size_t kShortPathSize = 80;
constexpr size_t kLongPathSize = 208;

struct CurrentPathRecord {
    char drive[kDriveSize] = "";
    char dir[kPathSize] = "";        // from the root: "\" or "\DOCS\OLD"
    char fname[kPathSize] = "";      // empty while a directory is shown
    char ext[kPathSize] = "";        // with its dot, empty when none
    char fullPath[kPathSize] = "";
    char shortPath[kShortPathSize] = "";
    char longPath[kLongPathSize] = "";
};

extern CurrentPathRecord CurrentPath;

// Every field emptied.
void ResetCurrentPath();
// shortPath and longPath again from fullPath.
void RefreshPathAbbreviations();
