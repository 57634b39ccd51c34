// The process-wide CurrentPath.
#include "dirmodel/currentpath.h"

#include "dirmodel/pathtext.h"

// Holds the path record, whose shortPath and longPath follow fullPath only when
// RefreshPathAbbreviations runs.
CurrentPathRecord CurrentPath;

void ResetCurrentPath() { CurrentPath = CurrentPathRecord{}; }

void RefreshPathAbbreviations() {
    AbbreviatePath(CurrentPath.fullPath, CurrentPath.shortPath, CurrentPath.longPath);
}
